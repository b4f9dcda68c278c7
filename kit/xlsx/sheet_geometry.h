// Where a box of a given pixel size ends, measured over the sheet's own
// column widths and row heights: drawings and comment shapes store both corners.
#pragma once
#include "libxl.h"

namespace kit::xlsx {

struct CellOffset {
    int index;   // column or row
    int offset;  // pixels into it
};

CellOffset columnAfter(const libxl::Sheet& sheet, int col, int offset, int widthPx);
CellOffset rowAfter(const libxl::Sheet& sheet, int row, int offset, int heightPx);

constexpr long long kEmuPerPixel = 9525;

}  // namespace kit::xlsx
