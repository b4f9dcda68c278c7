#include "sheet_geometry.h"

#include "cell_ref.h"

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
    return walk(col, offset, widthPx, kMaxCols, [&](int c) { return sheet.colWidthPx(c); });
}

CellOffset rowAfter(const libxl::Sheet& sheet, int row, int offset, int heightPx) {
    return walk(row, offset, heightPx, kMaxRows, [&](int r) { return sheet.rowHeightPx(r); });
}

}  // namespace kit::xlsx
