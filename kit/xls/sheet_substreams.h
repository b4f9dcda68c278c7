// Where each sheet's substream may run. Every sheet has a substream of its
// own: a file whose sheets share one, or whose substreams overlap, would have
// the same records read once per sheet, so it is refused.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "codec_state.h"

namespace kit::xls {

struct SubstreamBound {
    size_t end = 0;   // where the next sheet's substream starts, or the stream's end
    size_t next = 0;  // index of that next sheet in sheets
};

// The bound of each sheet's substream, in the order of sheets. False with a
// reason naming two sheets whose substreams start at the same offset.
bool substreamBounds(const std::vector<RawSheet>& sheets, size_t streamSize,
                     std::vector<SubstreamBound>& bounds, std::string& error);

// The reason for a substream that ran past the start of the next one.
std::string overlapMessage(const std::vector<RawSheet>& sheets, size_t sheet, const SubstreamBound& bound);

}  // namespace kit::xls
