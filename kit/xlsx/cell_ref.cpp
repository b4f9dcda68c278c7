/*
 * Converts between 0-based row and column numbers and A1 text. The writers build column letters in
 * bijective base 26 and append the row plus one. The parsers accept an optional $ before the
 * letters and before the digits, fold lowercase letters to uppercase, and reject anything past
 * kMaxRows or kMaxCols. parseRangeRef reuses parseCellRef, parseRow and parseColName to try a cell
 * pair first, then whole rows, then whole columns.
 */
#include "cell_ref.h"

#include "xml_writer.h"

namespace kit::xlsx {
namespace {

bool parseRow(std::string_view text, int& row) {
    if (!text.empty() && text[0] == '$') text.remove_prefix(1);
    if (text.empty() || text.size() > 7) return false;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kMaxRows) return false;
    row = static_cast<int>(value - 1);
    return true;
}

}  // namespace

// Works in bijective base 26, so no digit stands for zero. For col 26, c is 27: (27-1)%26 gives
// 'A', then c becomes 1 and gives 'A', so the result is "AA". Letters are collected last-first and
// then reversed.
void appendColName(std::string& out, int col) {
    char buf[4];
    int n = 0;
    for (int c = col + 1; c > 0 && n < 4; c = (c - 1) / 26) buf[n++] = static_cast<char>('A' + (c - 1) % 26);
    while (n > 0) out.push_back(buf[--n]);
}

// With absolute set, a $ goes before both the letters and the row. The row is widened before
// adding one.
void appendCellRef(std::string& out, int row, int col, bool absolute) {
    if (absolute) out.push_back('$');
    appendColName(out, col);
    if (absolute) out.push_back('$');
    appendInt(out, row + 1LL);
}

void appendRangeRef(std::string& out, int rowFirst, int rowLast, int colFirst, int colLast, bool absolute) {
    appendCellRef(out, rowFirst, colFirst, absolute);
    // When both corners are the same cell, it is written without a colon.
    if (rowFirst == rowLast && colFirst == colLast) return;
    out.push_back(':');
    appendCellRef(out, rowLast, colLast, absolute);
}

// Three letters at most. "XFD" is 24*676 + 6*26 + 4 = 16384, which is kMaxCols, so it gives col
// 16383 and anything above fails.
bool parseColName(std::string_view text, int& col) {
    if (!text.empty() && text[0] == '$') text.remove_prefix(1);
    if (text.empty() || text.size() > 3) return false;
    int value = 0;
    for (char c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return false;
        value = value * 26 + (c - 'A' + 1);
    }
    if (value > kMaxCols) return false;
    col = value - 1;
    return true;
}

// One pass: every cell of a worksheet comes through here.
bool parseCellRef(std::string_view ref, int& row, int& col) {
    // Reads the letters, then an optional $, then 1 to 7 digits, all in one scan. "A" alone fails
    // because no digits follow, and "A1B" fails on the B.
    const std::size_t n = ref.size();
    std::size_t i = 0;
    if (i < n && ref[i] == '$') ++i;
    int column = 0, letters = 0;
    for (; i < n; ++i) {
        char c = ref[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') break;
        if (++letters > 3) return false;
        column = column * 26 + (c - 'A' + 1);
    }
    if (letters == 0 || column > kMaxCols) return false;
    if (i < n && ref[i] == '$') ++i;
    // If i == n, no digits were found.
    if (i == n || n - i > 7) return false;
    long value = 0;
    for (; i < n; ++i) {
        if (ref[i] < '0' || ref[i] > '9') return false;
        value = value * 10 + (ref[i] - '0');
    }
    if (value < 1 || value > kMaxRows) return false;
    row = static_cast<int>(value - 1);
    col = column - 1;
    return true;
}

bool parseRangeRef(std::string_view ref, int& rowFirst, int& rowLast, int& colFirst, int& colLast) {
    std::size_t colon = ref.find(':');
    std::string_view a = ref.substr(0, colon);
    // Without a colon, b is the same text as a, so a lone cell gives a one-cell range.
    std::string_view b = colon == std::string_view::npos ? a : ref.substr(colon + 1);
    bool pair = colon != std::string_view::npos;  // whole rows and columns need both ends
    if (parseCellRef(a, rowFirst, colFirst) && parseCellRef(b, rowLast, colLast)) {
    } else if (pair && parseRow(a, rowFirst) && parseRow(b, rowLast)) {
        colFirst = 0;
        colLast = kMaxCols - 1;
    } else if (pair && parseColName(a, colFirst) && parseColName(b, colLast)) {
        rowFirst = 0;
        rowLast = kMaxRows - 1;
    } else {
        return false;
    }
    // Reversed corners such as "C3:A1" parse but are rejected here.
    return rowFirst <= rowLast && colFirst <= colLast;
}

}  // namespace kit::xlsx
