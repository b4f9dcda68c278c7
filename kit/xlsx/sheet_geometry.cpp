#include "sheet_geometry.h"

#include "cell_ref.h"
#include "model/sheet_walk.h"

namespace kit::xlsx {
namespace {

CellOffset offsetIn(model::WalkReach reach) {
    return {reach.index, static_cast<int>(reach.remaining > 0x7FFFFFFF ? 0x7FFFFFFF : reach.remaining)};
}

}  // namespace

// Columns and rows go by runs of one size: a box may cross thousands of
// hidden columns or default rows.
CellOffset columnAfter(const libxl::Sheet& sheet, int col, int offset, int widthPx) {
    return offsetIn(model::walkColumns(
        sheet, col, static_cast<long long>(offset) + (widthPx > 0 ? widthPx : 0), kMaxCols - 1));
}

CellOffset rowAfter(const libxl::Sheet& sheet, int row, int offset, int heightPx) {
    return offsetIn(model::walkRows(
        sheet, row, static_cast<long long>(offset) + (heightPx > 0 ? heightPx : 0), kMaxRows - 1));
}

}  // namespace kit::xlsx
