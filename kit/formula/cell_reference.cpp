/*
 * Scans A1-style references out of formula text and writes them back. scanRange tries a cell or
 * area first (column letters, then row digits, each with an optional $ for absolute), then whole
 * columns and whole rows; every scanner works on a copy of the position and moves the caller's
 * only on success. endsCleanly rejects a match that runs on into a name, call or sheet prefix.
 * RefWriter renders into a caller buffer of kLongestRangeText characters, and quoteSheetName
 * quotes a sheet name whenever it could be read as a reference, an R1C1 reference or a boolean.
 */
#include "cell_reference.h"

#include <cwctype>

namespace kit::formula {
namespace {

bool isAsciiLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}
bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Column letters at pos: 1-3 letters within the text grid.
bool scanColumn(const std::wstring& t, size_t& pos, int& col, bool& relative) {
    size_t p = pos;
    relative = true;
    if (p < t.size() && t[p] == L'$') {
        relative = false;
        ++p;
    }
    int value = 0;
    size_t n = 0;
    // Up to four letters are read so that a fourth is seen and refused by n > 3.
    while (p < t.size() && isAsciiLetter(t[p]) && n < 4) {
        // Bijective base 26: "XFD" is (24*26+6)*26+4 = 16384, the last column, stored as col
        // 16383; "XFE" exceeds kMaxColsText and fails.
        value = value * 26 + ((t[p] & ~0x20) - L'A' + 1);  // an ASCII letter in upper case
        ++p;
        ++n;
    }
    if (n == 0 || n > 3 || value > kMaxColsText) return false;
    col = value - 1;
    pos = p;
    return true;
}

bool scanRow(const std::wstring& t, size_t& pos, int& row, bool& relative) {
    size_t p = pos;
    relative = true;
    if (p < t.size() && t[p] == L'$') {
        relative = false;
        ++p;
    }
    long value = 0;
    size_t n = 0;
    while (p < t.size() && isDigit(t[p])) {
        value = value * 10 + (t[p] - L'0');
        // Checked on every digit so a long run of digits fails before value can overflow:
        // "1048577" fails at its last digit.
        if (value > kMaxRowsText) return false;
        ++p;
        ++n;
    }
    // Text rows start at 1, so "A0" fails; "A1" stores row 0.
    if (n == 0 || value < 1) return false;
    row = static_cast<int>(value - 1);
    pos = p;
    return true;
}

bool scanCell(const std::wstring& t, size_t& pos, CellPos& cell) {
    size_t p = pos;
    if (!scanColumn(t, p, cell.col, cell.colRelative)) return false;
    if (!scanRow(t, p, cell.row, cell.rowRelative)) return false;
    pos = p;
    return true;
}

// A reference must not run on into a longer identifier, a call or a sheet prefix.
bool endsCleanly(const std::wstring& t, size_t pos) {
    if (pos >= t.size()) return true;
    wchar_t c = t[pos];
    return !(isNameChar(c) || c == L'(' || c == L'!' || c == L'$');
}

// Whole columns (A:C) or whole rows (1:3): the other coordinate spans the text grid.
bool scanLines(const std::wstring& t, size_t pos, bool columns, RefRange& range, size_t& end) {
    // Column letters come first in scanRange's order, so "1:3" reaches the row scanner only after
    // the column one fails on the digit.
    auto scanOne = columns ? scanColumn : scanRow;
    int CellPos::*line = columns ? &CellPos::col : &CellPos::row;
    bool CellPos::*relative = columns ? &CellPos::colRelative : &CellPos::rowRelative;
    CellPos a, b;
    size_t p = pos;
    if (!scanOne(t, p, a.*line, a.*relative) || p >= t.size() || t[p] != L':') return false;
    ++p;
    if (!scanOne(t, p, b.*line, b.*relative) || !endsCleanly(t, p)) return false;
    // The spanned coordinate: first to last line of the grid, absolute.
    int CellPos::*across = columns ? &CellPos::row : &CellPos::col;
    bool CellPos::*acrossRelative = columns ? &CellPos::rowRelative : &CellPos::colRelative;
    a.*across = 0;
    // "A:C" spans rows 0 to 1048575 and "1:3" columns 0 to 16383, both ends absolute.
    b.*across = (columns ? kMaxRowsText : kMaxColsText) - 1;
    a.*acrossRelative = b.*acrossRelative = false;
    range.shape = columns ? RefRange::Shape::Columns : RefRange::Shape::Rows;
    range.first = a;
    range.last = b;
    end = p;
    return true;
}

}  // namespace

bool isNameStart(wchar_t c) {
    return std::iswalpha(c) || c == L'_' || c == L'\\' || c > 0x7F;
}

bool isNameChar(wchar_t c) {
    if (c > 0x7F) return true;
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           c == L'.' || c == L'\\' || c == L'?';
}

bool scanRange(const std::wstring& t, size_t pos, RefRange& range, size_t& end, bool cellOnly) {
    size_t p = pos;
    CellPos a;
    if (scanCell(t, p, a)) {
        size_t q = p;
        CellPos b;
        // When the second cell does not scan, "A1:" still yields the single cell A1, since a colon
        // ends a reference cleanly.
        if (!cellOnly && q < t.size() && t[q] == L':' && scanCell(t, ++q, b) && endsCleanly(t, q)) {
            range.shape = RefRange::Shape::Area;
            range.first = a;
            range.last = b;
            end = q;
            return true;
        }
        // "A1B" and "LOG10(" stop here.
        if (!endsCleanly(t, p)) return false;
        range.shape = RefRange::Shape::Cell;
        range.first = range.last = a;
        end = p;
        return true;
    }
    if (cellOnly) return false;
    // Reached only when no cell scans at pos, such as "A:C", where the row after A is missing.
    return scanLines(t, pos, true, range, end) || scanLines(t, pos, false, range, end);
}

namespace {

// Writes references where p points, without a string per piece.
struct RefWriter {
    wchar_t* p;

    // Any int: a column past the grid takes up to seven letters, one before
    // it none, as the decompiler may be handed either.
    void column(bool relative, int col) {
        if (!relative) *p++ = L'$';
        wchar_t letters[8];
        int n = 0;
        // Col 27 gives v = 28: (28-1)%26 = 1 writes B, then v = 1 writes A, so the letters read
        // "AB"; a negative col writes none.
        for (long long v = static_cast<long long>(col) + 1; v > 0; v = (v - 1) / 26)
            letters[n++] = static_cast<wchar_t>(L'A' + (v - 1) % 26);
        while (n > 0) *p++ = letters[--n];
    }
    // As std::to_wstring(row + 1).
    void row(bool relative, int row) {
        if (!relative) *p++ = L'$';
        long long v = static_cast<long long>(row) + 1;
        // A negative row is written with a leading minus, within the room kLongestRangeText
        // allows.
        if (v < 0) {
            *p++ = L'-';
            v = -v;
        }
        p = writeDecimal(static_cast<unsigned long long>(v), p);
    }
    void cell(const CellPos& c) {
        column(c.colRelative, c.col);
        row(c.rowRelative, c.row);
    }
};

}  // namespace

wchar_t* writeDecimal(unsigned long long value, wchar_t* out) {
    wchar_t digits[20];
    int n = 0;
    // A do-while so that zero still writes "0".
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

wchar_t* writeRange(const RefRange& range, wchar_t* out) {
    RefWriter w{out};
    const CellPos& a = range.first;
    const CellPos& b = range.last;
    switch (range.shape) {
        case RefRange::Shape::Cell:
            w.cell(a);
            break;
        case RefRange::Shape::Area:
            w.cell(a);
            *w.p++ = L':';
            w.cell(b);
            break;
        case RefRange::Shape::Columns:
            w.column(a.colRelative, a.col);
            *w.p++ = L':';
            w.column(b.colRelative, b.col);
            break;
        case RefRange::Shape::Rows:
            w.row(a.rowRelative, a.row);
            *w.p++ = L':';
            w.row(b.rowRelative, b.row);
            break;
    }
    return w.p;
}

std::wstring columnLetters(int col) {
    wchar_t buf[kLongestRangeText];
    RefWriter w{buf};
    w.column(true, col);
    return std::wstring(buf, w.p);
}

std::wstring cellText(const CellPos& cell) {
    wchar_t buf[kLongestRangeText];
    RefWriter w{buf};
    w.cell(cell);
    return std::wstring(buf, w.p);
}

std::wstring rangeText(const RefRange& range) {
    wchar_t buf[kLongestRangeText];
    return std::wstring(buf, writeRange(range, buf));
}

std::wstring quoteSheetName(const std::wstring& name) {
    // A name stays plain only when it starts like a name and every character is alphanumeric, '_',
    // '.', or non-ASCII.
    bool plain = !name.empty() && isNameStart(name[0]);
    for (wchar_t c : name) {
        if (!(std::iswalnum(c) || c == L'_' || c == L'.' || c > 0x7F)) plain = false;
    }
    if (plain) {
        // Names that read as a cell reference, a row/column range or a boolean need quotes.
        RefRange r;
        size_t end = 0;
        // A whole name that scans as a reference, such as "A1" or "B2:C3", needs quotes.
        if (scanRange(name, 0, r, end) && end == name.size()) plain = false;
        size_t p = 0;
        while (p < name.size() && isAsciiLetter(name[p])) ++p;
        // One to three letters followed only by digits looks like a reference even past the grid,
        // as with "XFE1", which scanRange refuses.
        if (p > 0 && p <= 3 && p < name.size()) {
            bool digits = true;
            for (size_t i = p; i < name.size(); ++i) digits = digits && isDigit(name[i]);
            if (digits) plain = false;
        }
        // A name of R or C followed only by digits, R and C (as in "R", "C2", "R1C1") reads as an
        // R1C1 reference.
        if ((name[0] == L'R' || name[0] == L'r' || name[0] == L'C' || name[0] == L'c')) {
            bool rc = true;  // R1C1-looking names (R, C, R1, C2, R1C1)
            for (size_t i = 1; i < name.size(); ++i) {
                wchar_t c = name[i];
                rc = rc && (isDigit(c) || c == L'R' || c == L'r' || c == L'C' || c == L'c');
            }
            if (rc) plain = false;
        }
        std::wstring upper;
        for (wchar_t c : name) upper += static_cast<wchar_t>(std::towupper(c));
        if (upper == L"TRUE" || upper == L"FALSE") plain = false;
    }
    if (plain) return name;
    // Quotes inside are doubled: Bob's becomes 'Bob''s'.
    std::wstring q = L"'";
    for (wchar_t c : name) {
        if (c == L'\'') q += L'\'';
        q += c;
    }
    q += L'\'';
    return q;
}

std::wstring sheetPrefix(const std::wstring& first, const std::wstring& last) {
    // An empty last sheet, or one equal to first, gives a single-sheet prefix such as Sheet1!.
    if (last.empty() || last == first) return quoteSheetName(first) + L'!';
    std::wstring a = quoteSheetName(first);
    std::wstring b = quoteSheetName(last);
    // Two plain names join as Sheet1:Sheet3!; if either needs quotes, the whole span is quoted
    // once, as 'My Sheet:Sheet3'!.
    if (a[0] != L'\'' && b[0] != L'\'') return a + L':' + b + L'!';
    return quoteSheetName(first + L':' + last) + L'!';
}

}  // namespace kit::formula
