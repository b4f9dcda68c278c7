// The box sizes of notes, from the shapes of a sheet's legacy drawing (VML),
// taken as the part streams by. The part is read for nothing else, so it is
// never held whole: only the shape being read, and at most kMaxShapeBytes of
// it. VML written by Excel is not always well-formed XML, so it is scanned
// as text.
#pragma once
#include <cstddef>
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
    void shape(std::size_t from, std::size_t to);

    std::string window_;  // the bytes not yet scanned through
    std::map<Cell, Size> sizes_;
};

}  // namespace kit::xlsx
