// A1-style cell references and ranges, 0-based in code, 1-based in files.
#pragma once
#include <string>
#include <string_view>

namespace kit::xlsx {

constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

void appendColName(std::string& out, int col);
void appendCellRef(std::string& out, int row, int col, bool absolute = false);
// "A1" or "A1:C3" (absolute with $ when asked); a single cell when first == last.
void appendRangeRef(std::string& out, int rowFirst, int rowLast, int colFirst, int colLast,
                    bool absolute = false);

// Parses "B7", "$B$7"; false when malformed or outside the sheet.
bool parseCellRef(std::string_view ref, int& row, int& col);
// Column letters only ("AB", "$AB"); false when malformed or outside the sheet.
bool parseColName(std::string_view text, int& col);
// "A1:C3", "A1", "$1:$3" (whole rows), "$A:$C" (whole columns). Whole rows
// give colFirst 0 and colLast kMaxCols - 1, and the like for columns.
bool parseRangeRef(std::string_view ref, int& rowFirst, int& rowLast, int& colFirst, int& colLast);

}  // namespace kit::xlsx
