// A libgsf output that writes straight into a byte vector, so that a
// compound file is assembled once in the caller's buffer instead of in
// libgsf's own growing buffer and then copied.
#pragma once
#include <gsf/gsf-output.h>

#include <cstdint>
#include <vector>

namespace kit::xls {

// A new output writing into out (emptied first), which must outlive it.
// Null when the type cannot be made. The caller unrefs it.
GsfOutput* newVectorOutput(std::vector<uint8_t>& out);

}  // namespace kit::xls
