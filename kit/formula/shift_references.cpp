#include "cell_reference.h"
#include "formula.h"

namespace kit::formula {
namespace {

bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Moves one end of a reference; false when it leaves the sheet.
bool moveCell(CellPos& c, int dRow, int dCol, bool rows, bool cols) {
    if (rows && c.rowRelative) {
        long r = static_cast<long>(c.row) + dRow;
        if (r < 0 || r >= kMaxRowsText) return false;
        c.row = static_cast<int>(r);
    }
    if (cols && c.colRelative) {
        long col = static_cast<long>(c.col) + dCol;
        if (col < 0 || col >= kMaxColsText) return false;
        c.col = static_cast<int>(col);
    }
    return true;
}

}  // namespace

bool shiftReferences(const std::wstring& text, int dRow, int dCol, std::wstring& out) {
    out.clear();
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        wchar_t c = text[i];
        if (c == L'"' || c == L'\'' || c == L'[') {
            // Strings, quoted sheet names and bracketed parts are copied whole.
            wchar_t close = c == L'[' ? L']' : c;
            size_t j = i + 1;
            for (;;) {
                if (j >= n) return false;
                if (text[j] == close) {
                    if (close != L']' && j + 1 < n && text[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.append(text, i, j + 1 - i);
            i = j + 1;
            continue;
        }
        bool tokenStart = i == 0 || !(isNameChar(text[i - 1]) || text[i - 1] == L'$');
        if (tokenStart && c == L'#') {
            // Error literals such as #REF! pass through.
            size_t j = i + 1;
            while (j < n && (isNameChar(text[j]) || text[j] == L'/' || text[j] == L'!')) {
                bool bang = text[j] == L'!';
                ++j;
                if (bang) break;
            }
            out.append(text, i, j - i);
            i = j;
            continue;
        }
        if (tokenStart && (isNameChar(c) || c == L'$')) {
            RefRange r;
            size_t end = 0;
            bool numberStart = isDigit(c) || c == L'.';
            if (scanRange(text, i, r, end) && (end >= n || text[end] != L'(') &&
                !(numberStart && r.shape != RefRange::Shape::Rows)) {
                using Shape = RefRange::Shape;
                bool rows = r.shape != Shape::Columns;
                bool cols = r.shape != Shape::Rows;
                if (moveCell(r.first, dRow, dCol, rows, cols) && moveCell(r.last, dRow, dCol, rows, cols)) {
                    out += rangeText(r);
                } else {
                    out += L"#REF!";
                }
                i = end;
                continue;
            }
            // Anything else (function, name, number, sheet prefix) is copied as one word.
            size_t j = i;
            if (numberStart) {
                while (j < n && (isDigit(text[j]) || text[j] == L'.')) ++j;
                if (j < n && (text[j] == L'E' || text[j] == L'e')) {
                    size_t k = j + 1;
                    if (k < n && (text[k] == L'+' || text[k] == L'-')) ++k;
                    if (k < n && isDigit(text[k])) {
                        j = k;
                        while (j < n && isDigit(text[j])) ++j;
                    }
                }
            }
            while (j < n && (isNameChar(text[j]) || text[j] == L'$')) ++j;
            if (j == i) ++j;
            out.append(text, i, j - i);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return true;
}

}  // namespace kit::formula
