// Pictures placed on a sheet: an anchor cell, offsets and a size in pixels.
#include <cmath>

#include "model/book_impl.h"
#include "model/sheet_impl.h"
#include "model/sheet_walk.h"

namespace kit::model {

void SheetImpl::setPicture(int row, int col, int pictureId, double scale, int offset_x, int offset_y,
                           libxl::Position pos) {
    // The picture is sized from its own size: a 200 x 100 picture at scale 0.5 becomes 100 x 50
    // pixels, rounded with lround, and is then placed through setPicture2.
    if (!checkCell(row, col)) return;
    const PictureEntry* picture = book_->pictureAt(pictureId);
    if (!picture) {
        fail("picture id out of range");
        return;
    }
    // The scale is checked before use, so NaN, zero, negative or over-100 scales never reach the
    // size computation.
    if (!std::isfinite(scale) || scale <= 0 || scale > 100) {
        fail("picture scale must be above 0 and at most 100");
        return;
    }
    int width = static_cast<int>(std::lround(picture->width * scale));
    int height = static_cast<int>(std::lround(picture->height * scale));
    setPicture2(row, col, pictureId, width, height, offset_x, offset_y, pos);
}

void SheetImpl::setPicture2(int row, int col, int pictureId, int width, int height, int offset_x,
                            int offset_y, libxl::Position pos) {
    if (!checkCell(row, col)) return;
    const PictureEntry* picture = book_->pictureAt(pictureId);
    if (!picture) {
        fail("picture id out of range");
        return;
    }
    if (pos < libxl::POSITION_MOVE_AND_SIZE || pos > libxl::POSITION_ABSOLUTE) {
        fail("unknown picture position");
        return;
    }
    // A negative width or height stands for the picture's own size in that direction.
    if (width < 0) width = picture->width;
    if (height < 0) height = picture->height;
    // Size and offsets are limited to 1 << 22 pixels, and offsets may not be negative. A failed
    // check stores nothing.
    constexpr int kMaxPixels = 1 << 22;
    if (width > kMaxPixels || height > kMaxPixels || offset_x < 0 || offset_y < 0 || offset_x > kMaxPixels ||
        offset_y > kMaxPixels) {
        fail("picture size or offset out of range");
        return;
    }
    // Placements are appended, so indexes follow call order and one picture id can be placed any
    // number of times.
    pictures_.push_back(PicturePlacement{pictureId, row, col, width, height, offset_x, offset_y, pos});
    ok();
}

int SheetImpl::pictureSize() const {
    return static_cast<int>(pictures_.size());
}

libxl::Position SheetImpl::picturePosition(int index) const {
    // An invalid index reads as POSITION_MOVE_AND_SIZE, which cannot be told apart from a real
    // placement with that position.
    if (!alive_ || index < 0 || index >= static_cast<int>(pictures_.size()))
        return libxl::POSITION_MOVE_AND_SIZE;
    return pictures_[static_cast<std::size_t>(index)].position;
}

int SheetImpl::getPicture(int index, int* rowTop, int* colLeft, int* rowBottom, int* colRight, int* width,
                          int* height, int* offset_x, int* offset_y) const {
    // Returns the picture id, or -1 for a dead sheet or an index outside 0 to pictureSize() - 1.
    if (!alive_ || index < 0 || index >= static_cast<int>(pictures_.size())) return -1;
    const PicturePlacement& p = pictures_[static_cast<std::size_t>(index)];
    // The bottom-right corner lies in the cell reached by walking the sizes.
    const int col =
        walkColumns(*this, p.col, static_cast<long long>(p.offsetX) + p.width, book_->limits().maxCols - 1)
            .index;
    // Offset plus height is summed in long long, and walkRows is given the book's last row index
    // as its bound, just as the column walk gets the last column index.
    const int row =
        walkRows(*this, p.row, static_cast<long long>(p.offsetY) + p.height, book_->limits().maxRows - 1)
            .index;
    if (rowTop) *rowTop = p.row;
    if (colLeft) *colLeft = p.col;
    if (rowBottom) *rowBottom = row;
    if (colRight) *colRight = col;
    if (width) *width = p.width;
    if (height) *height = p.height;
    if (offset_x) *offset_x = p.offsetX;
    if (offset_y) *offset_y = p.offsetY;
    return p.pictureId;
}

}  // namespace kit::model
