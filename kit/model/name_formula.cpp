/*
 * Reads a defined name's text as a comma-separated list of sheet-qualified areas, and writes one
 * area back as text. parseNameAreas drops a leading "=", then scanArea reads each area in turn.
 * scanSheetPrefix takes the sheet name and formula::scanRange the reference. The corners are then
 * put in order, and whole rows or columns are widened to the limits. areaFormula always quotes the
 * sheet and writes every part with a "$".
 */
#include "model/name_formula.h"

#include <utility>

#include "formula/cell_reference.h"

namespace kit::model {

namespace {

using kit::formula::CellPos;
using kit::formula::RefRange;

// The sheet prefix at text[pos], quoted ('It''s'!) or plain (Data!); pos
// moves past the "!".
bool scanSheetPrefix(const std::wstring& text, std::size_t& pos, std::wstring& sheet) {
    sheet.clear();
    std::size_t p = pos;
    // Inside quotes a doubled apostrophe stands for one, so 'It''s' yields It's; a single
    // apostrophe closes the name.
    if (p < text.size() && text[p] == L'\'') {
        for (++p; p < text.size(); ++p) {
            if (text[p] != L'\'') {
                sheet.push_back(text[p]);
            } else if (p + 1 < text.size() && text[p + 1] == L'\'') {
                sheet.push_back(L'\'');
                ++p;
            } else {
                break;
            }
        }
        // The text ended before a closing quote.
        if (p >= text.size()) return false;
        ++p;  // the closing quote
    } else {
        while (p < text.size() && kit::formula::isNameChar(text[p])) sheet.push_back(text[p++]);
    }
    // An empty name (from '' or a plain name with no name characters) fails, as does a missing
    // "!".
    if (sheet.empty() || p >= text.size() || text[p] != L'!') return false;
    pos = p + 1;
    return true;
}

bool scanArea(const std::wstring& text, std::size_t& pos, const Limits& limits, NameArea& area) {
    if (!scanSheetPrefix(text, pos, area.sheet)) return false;
    RefRange r;
    std::size_t end = 0;
    if (!kit::formula::scanRange(text, pos, r, end)) return false;
    pos = end;
    CellPos a = r.first, b = r.last;
    // Corners may come in either order: $B$2:$A$1 becomes the range A1:B2.
    if (a.row > b.row) std::swap(a.row, b.row);
    if (a.col > b.col) std::swap(a.col, b.col);
    switch (r.shape) {
        case RefRange::Shape::Columns:
            // A column area such as $A:$B spans every row of the limits, and only its column parts
            // decide whether it is absolute.
            a.row = 0;
            b.row = limits.maxRows - 1;
            area.absolute = !a.colRelative && !b.colRelative;
            break;
        case RefRange::Shape::Rows:
            a.col = 0;
            b.col = limits.maxCols - 1;
            area.absolute = !a.rowRelative && !b.rowRelative;
            break;
        default:
            area.absolute = !a.rowRelative && !a.colRelative && !b.rowRelative && !b.colRelative;
            break;
    }
    // Checked after widening, so a reference past the limits, such as row 70000 on an xls sheet,
    // is refused.
    if (b.row >= limits.maxRows || b.col >= limits.maxCols) return false;
    area.range = CellRange{a.row, b.row, a.col, b.col};
    return true;
}

}  // namespace

bool parseNameAreas(std::wstring_view view, const Limits& limits, std::vector<NameArea>& out) {
    out.clear();
    // The "=" is optional: =Data!$A$1 and Data!$A$1 read the same.
    if (!view.empty() && view.front() == L'=') view.remove_prefix(1);
    const std::wstring text(view);
    std::size_t pos = 0;
    while (true) {
        NameArea area;
        if (!scanArea(text, pos, limits, area)) return false;
        out.push_back(std::move(area));
        // The areas must cover the whole text. Anything other than a comma after an area, a space
        // included, fails the parse, and out keeps the areas read so far.
        if (pos == text.size()) return true;
        if (text[pos] != L',') return false;
        ++pos;
    }
}

std::wstring areaFormula(const std::wstring& sheet, const CellRange& range, const Limits& limits) {
    std::wstring out = L"'";
    for (wchar_t c : sheet) {
        // Apostrophes are doubled, the inverse of scanSheetPrefix.
        if (c == L'\'') out.push_back(L'\'');
        out.push_back(c);
    }
    out += L"'!";
    const bool allCols = range.colFirst == 0 && range.colLast == limits.maxCols - 1;
    const bool allRows = range.rowFirst == 0 && range.rowLast == limits.maxRows - 1;
    // A range spanning every column, but not every row, is written as rows: rows 0..2 give $1:$3.
    // A range spanning the whole sheet falls through to a corner-to-corner area.
    if (allCols && !allRows) {
        return out + L'$' + std::to_wstring(range.rowFirst + 1) + L":$" + std::to_wstring(range.rowLast + 1);
    }
    if (allRows && !allCols) {
        return out + L'$' + kit::formula::columnLetters(range.colFirst) + L":$" +
               kit::formula::columnLetters(range.colLast);
    }
    CellPos first{range.rowFirst, range.colFirst, false, false};
    CellPos last{range.rowLast, range.colLast, false, false};
    out += kit::formula::cellText(first);
    // A single cell is written without the ":" part.
    if (!(range.rowFirst == range.rowLast && range.colFirst == range.colLast)) {
        out += L':';
        out += kit::formula::cellText(last);
    }
    return out;
}

}  // namespace kit::model
