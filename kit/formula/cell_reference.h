// A1-style references: scanning, limits and rendering, shared by the parser, the
// decompiler and the reference shifter.
#pragma once
#include <cstddef>
#include <string>

namespace kit::formula {

// The largest grid formula text may address (xlsx); BIFF8's is smaller.
constexpr int kMaxRowsText = 1048576;
constexpr int kMaxColsText = 16384;
constexpr int kMaxRowsBiff8 = 65536;
constexpr int kMaxColsBiff8 = 256;

struct CellPos {
    int row = 0;  // 0-based
    int col = 0;  // 0-based
    bool rowRelative = true;
    bool colRelative = true;
};

// What a reference without its sheet prefix covers.
struct RefRange {
    enum class Shape { Cell, Area, Columns, Rows };
    Shape shape = Shape::Cell;
    CellPos first;
    CellPos last;  // equal to first for Shape::Cell
};

// Scans a cell, area, column range (A:C) or row range (1:3) at text[pos]. On
// success sets end past it. Fails when the text there is no reference or continues
// as an identifier or function call ("A1B", "LOG10("). cellOnly: a single cell only.
bool scanRange(const std::wstring& text, size_t pos, RefRange& range, size_t& end, bool cellOnly = false);

bool isNameChar(wchar_t c);
bool isNameStart(wchar_t c);

std::wstring columnLetters(int col);
// Writes the decimal digits of value at out (room for 20); answers their end.
// As std::to_wstring, without going through swprintf.
wchar_t* writeDecimal(unsigned long long value, wchar_t* out);
// The longest range text of any two CellPos: "$" and seven letters, "$-"
// and ten digits, twice, and ":" (within the grid, "$XFD$1048576:$XFD$1048576").
constexpr std::size_t kLongestRangeText = 41;
// Writes rangeText(range) at out, which has room for kLongestRangeText
// characters; answers the end of what it wrote.
wchar_t* writeRange(const RefRange& range, wchar_t* out);
// "$A$1", "A1"...
std::wstring cellText(const CellPos& cell);
// Renders a range; Columns / Rows shapes print as "A:C" / "1:3".
std::wstring rangeText(const RefRange& range);
// Sheet name as a formula writes it, quoted when needed ("'My Sheet'").
std::wstring quoteSheetName(const std::wstring& name);
// "Sheet1!" or "'Sheet 1:Sheet 3'!" for a 3-D span.
std::wstring sheetPrefix(const std::wstring& first, const std::wstring& last);

}  // namespace kit::formula
