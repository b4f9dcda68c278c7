// Named integer types and the limits each book type imposes.
#pragma once
#include <cstdint>

namespace kit::model {

using RowIndex = int;
using ColIndex = int;
using FormatIndex = std::uint32_t;

// A cell or row/column without a format of its own.
constexpr FormatIndex kNoFormat = 0xFFFFFFFFu;

struct Limits {
    int maxRows;          // rows per sheet
    int maxCols;          // columns per sheet
    int maxStringLength;  // characters in one cell text
    int maxSheetNameLength;
    int maxHeaderFooterLength;
    int maxNameLength;  // defined names
    int maxFontNameLength;
    int maxNumFormatLength;
    // The text lengths above count UTF-16 units, as a file storing UTF-16
    // does: a character past U+FFFF takes two.
    bool lengthsInUtf16Units;
};

constexpr Limits kXlsLimits{65536, 256, 32767, 31, 255, 255, 31, 255, true};
constexpr Limits kXlsxLimits{1048576, 16384, 32767, 31, 255, 255, 31, 255, false};

// First id handed out for a custom number format.
constexpr int kFirstCustomNumFormat = 164;

struct CellRange {
    int rowFirst = 0;
    int rowLast = 0;
    int colFirst = 0;
    int colLast = 0;
    bool contains(int row, int col) const {
        return row >= rowFirst && row <= rowLast && col >= colFirst && col <= colLast;
    }
    bool overlaps(const CellRange& o) const {
        return rowFirst <= o.rowLast && o.rowFirst <= rowLast && colFirst <= o.colLast &&
               o.colFirst <= colLast;
    }
    bool operator==(const CellRange& o) const {
        return rowFirst == o.rowFirst && rowLast == o.rowLast && colFirst == o.colFirst &&
               colLast == o.colLast;
    }
};

}  // namespace kit::model
