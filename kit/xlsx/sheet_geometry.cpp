#include "sheet_geometry.h"

#include "cell_ref.h"
#include "model/column_walk.h"

namespace kit::xlsx {
namespace {

template <class SizeOf>
CellOffset walk(int index, int offset, int length, int limit, SizeOf sizeOf) {
    long long remaining = static_cast<long long>(offset) + (length > 0 ? length : 0);
    while (index < limit - 1) {
        int size = sizeOf(index);
        if (size < 0 || remaining < size) break;
        remaining -= size;
        ++index;
    }
    return {index, static_cast<int>(remaining > 0x7FFFFFFF ? 0x7FFFFFFF : remaining)};
}

}  // namespace

CellOffset columnAfter(const libxl::Sheet& sheet, int col, int offset, int widthPx) {
    // Columns go by runs of one width: a box may cross thousands of hidden ones.
    model::ColumnReach reach = model::walkColumns(
        sheet, col, static_cast<long long>(offset) + (widthPx > 0 ? widthPx : 0), kMaxCols - 1);
    return {reach.col, static_cast<int>(reach.remaining > 0x7FFFFFFF ? 0x7FFFFFFF : reach.remaining)};
}

CellOffset rowAfter(const libxl::Sheet& sheet, int row, int offset, int heightPx) {
    return walk(row, offset, heightPx, kMaxRows, [&](int r) { return sheet.rowHeightPx(r); });
}

}  // namespace kit::xlsx
