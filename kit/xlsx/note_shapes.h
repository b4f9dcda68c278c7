// The box sizes of notes, from the shapes of a sheet's legacy drawing (VML),
// taken as the part streams by. The part is read for nothing else, so it is
// never held whole: only the bytes from the oldest opening still waiting for
// its close, at most kMaxShapeBytes of them (and as many again already done
// with, let go of together). VML written by Excel is not always well-formed
// XML, so it is scanned as text: a shape runs from an opening "<v:shape" to
// the first "</v:shape>" after it, and the openings inside a shape read are
// passed over.
//
// Each byte is looked at a bounded number of times whatever the chunks: the
// openings still waiting for their close are queued, and a close takes the
// oldest one near enough to it, so that a part of countless openings and no
// close is one pass, not a search to the end of the window from each.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace kit::xlsx {

class NoteShapes {
public:
    using Cell = std::pair<int, int>;  // row, column
    using Size = std::pair<int, int>;  // width, height in pixels

    // A shape longer than this is no note's: it is passed over.
    static constexpr std::size_t kMaxShapeBytes = 1u << 20;

    void feed(std::string_view bytes);
    const std::map<Cell, Size>& sizes() const { return sizes_; }

private:
    void close(std::uint64_t at);
    void dropOpeningsBefore(std::uint64_t closeAt);
    void shape(std::size_t from, std::size_t to);

    std::string window_;                  // the bytes from base_ on
    std::uint64_t base_ = 0;              // where window_ starts in the part
    std::size_t scanned_ = 0;             // where in window_ the scan goes on
    std::deque<std::uint64_t> openings_;  // in the part, oldest first, none yet closed
    std::map<Cell, Size> sizes_;
};

}  // namespace kit::xlsx
