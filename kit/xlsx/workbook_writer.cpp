/*
 * Writes the workbook part from a libxl Book: the date system, the active tab, one sheet element
 * per sheet in book order, the defined names and the calculation settings. collectNames merges
 * defined names from two sources. First come print areas and print titles derived from each
 * sheet's print settings, then the book's own defined names, and the first entry for each name and
 * scope pair wins. rangeFormula and appendSheetPrefix build the quoted, absolute references that
 * the derived names need. Both sheetId and r:id follow the sheet's position (rId1 for the first
 * sheet), so the sheet relationships must be numbered the same way.
 */
#include "workbook_writer.h"

#include <set>
#include <utility>
#include <vector>

#include "cell_ref.h"
#include "package_names.h"
#include "style_names.h"
#include "text/utf.h"
#include "xml_writer.h"

namespace kit::xlsx {
namespace {

// The name is always quoted, and each apostrophe inside it is doubled: It's becomes 'It''s'!. A
// null name yields ''!.
void appendSheetPrefix(std::string& out, const wchar_t* sheetName) {
    out.push_back('\'');
    for (const wchar_t* p = sheetName; p && *p; ++p) {
        if (*p == L'\'') out.push_back('\'');
        appendUtf8(out, static_cast<char32_t>(*p));
    }
    out += "'!";
}

// 'Sheet'!$A$1:$B$2, whole rows as $1:$2 and whole columns as $A:$B.
std::string rangeFormula(const wchar_t* sheetName, int r1, int r2, int c1, int c2) {
    std::string out;
    appendSheetPrefix(out, sheetName);
    // Spanning every column is checked first, so a range covering the whole sheet is written as
    // whole rows. For example, rows 0 to 2 give $1:$3.
    if (c1 == 0 && c2 == kMaxCols - 1) {
        out += '$' + std::to_string(r1 + 1) + ":$" + std::to_string(r2 + 1);
    } else if (r1 == 0 && r2 == kMaxRows - 1) {
        out += '$';
        appendColName(out, c1);
        out += ":$";
        appendColName(out, c2);
    } else {
        appendRangeRef(out, r1, r2, c1, c2, true);
    }
    return out;
}

// scope is a sheet index, or -1 for the workbook. formula is already UTF-8 text.
struct DefinedName {
    std::wstring name;
    int scope;  // -1: workbook
    bool hidden;
    std::string formula;
};

std::vector<DefinedName> collectNames(libxl::Book& book) {
    std::vector<DefinedName> names;
    // Keys are name and scope pairs, so the same name may appear once per sheet and once for the
    // workbook.
    std::set<std::pair<std::wstring, int>> seen;
    auto add = [&](DefinedName d) {
        // Only the first entry for a pair is kept. Print names are added before the book's names,
        // so they win over a book name with the same scope.
        if (seen.insert({d.name, d.scope}).second) names.push_back(std::move(d));
    };
    for (int i = 0, n = book.sheetCount(); i < n; ++i) {
        libxl::Sheet* sheet = book.getSheet(i);
        // A null sheet contributes no names, but its index still counts as a scope.
        if (!sheet) continue;
        const wchar_t* sheetName = sheet->name();
        int r1, r2, c1, c2;
        if (sheet->printArea(&r1, &r2, &c1, &c2))
            add({L"_xlnm.Print_Area", i, false, rangeFormula(sheetName, r1, r2, c1, c2)});
        std::string titles;
        // Repeated columns become a whole-column range and repeated rows a whole-row range. With
        // both, they join columns first, as in 'S'!$A:$B,'S'!$1:$2.
        if (sheet->printRepeatCols(&c1, &c2)) titles = rangeFormula(sheetName, 0, kMaxRows - 1, c1, c2);
        if (sheet->printRepeatRows(&r1, &r2)) {
            if (!titles.empty()) titles += ',';
            titles += rangeFormula(sheetName, r1, r2, 0, kMaxCols - 1);
        }
        if (!titles.empty()) add({L"_xlnm.Print_Titles", i, false, titles});
    }
    for (int k = 0, m = book.definedNameSize(), n = book.sheetCount(); k < m; ++k) {
        const wchar_t* formula = nullptr;
        int scope = libxl::SCOPE_WORKBOOK;
        bool hidden = false;
        const wchar_t* name = book.definedName(k, &formula, &scope, &hidden);
        if (!name || !formula) continue;
        // With n sheets, valid scopes are -1 to n-1. Anything else falls back to workbook scope.
        if (scope < -1 || scope >= n) scope = -1;
        add({name, scope, hidden, toUtf8(formula)});
    }
    return names;
}

}  // namespace

void writeWorkbook(libxl::Book& book, bool recalculateOnOpen, std::string& out) {
    XmlWriter w(out);
    w.declaration();
    w.open("workbook");
    w.attr("xmlns", ns::kMain);
    w.attr("xmlns:r", ns::kRelationships);
    w.close();
    w.open("workbookPr");
    if (book.isDate1904()) w.attr("date1904", "1");
    w.closeEmpty();
    w.raw("<bookViews><workbookView");
    int count = book.sheetCount();
    int active = book.activeSheet();
    // Tab 0 is left out, and so is any index outside the sheets.
    if (active > 0 && active < count) w.attr("activeTab", active);
    w.raw("/></bookViews><sheets>");
    for (int i = 0; i < count; ++i) {
        libxl::Sheet* sheet = book.getSheet(i);
        w.open("sheet");
        // A null sheet or a null name is written as Sheet.
        w.attrW("name", sheet && sheet->name() ? sheet->name() : L"Sheet");
        w.attr("sheetId", i + 1);
        int state = sheet ? sheet->hidden() : 0;
        // Only states 1 and 2 are written, named from kSheetStateNames. State 0 and any other
        // value leave the attribute out.
        if (state > 0 && state < 3) w.attr("state", kSheetStateNames[state]);
        // The relationship id follows the sheet position, matching the sheetId above.
        w.attr("r:id", "rId" + std::to_string(i + 1));
        w.closeEmpty();
    }
    w.raw("</sheets>");
    std::vector<DefinedName> names = collectNames(book);
    if (!names.empty()) {
        w.raw("<definedNames>");
        for (const DefinedName& d : names) {
            w.open("definedName");
            w.attrW("name", d.name);
            // localSheetId is written only for names scoped to a sheet. Workbook names carry none.
            if (d.scope >= 0) w.attr("localSheetId", d.scope);
            if (d.hidden) w.attr("hidden", "1");
            w.close();
            w.text(d.formula);
            w.end("definedName");
        }
        w.raw("</definedNames>");
    }
    w.open("calcPr");
    w.attr("calcId", 191029);
    // Without fullCalcOnLoad, readers rely on the cached values written with the cells.
    if (recalculateOnOpen) w.attr("fullCalcOnLoad", "1");
    w.closeEmpty();
    w.end("workbook");
}

}  // namespace kit::xlsx
