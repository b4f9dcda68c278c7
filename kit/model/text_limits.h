// Text lengths measured against a book type's limits. An xls file stores
// UTF-16 and holds at most the limit in units there, so a text that fits in
// characters may still not fit in the file; it is refused rather than cut.
#pragma once
#include <string>
#include <string_view>

#include "model/model_types.h"

namespace kit::model {

// Empty when the text fits within max as the limits count it; otherwise the
// reason, "<what> is longer than <max> characters", which says how characters
// past U+FFFF count when that is what makes the text too long.
std::string lengthReason(std::wstring_view text, const std::string& what, int max, const Limits& limits);

}  // namespace kit::model
