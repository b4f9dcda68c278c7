// Defined names of the book: ranges on sheets and names that stand for any
// other formula. Built-in print names become the print settings of their
// sheet when they fit them.
#include <algorithm>

#include "formula/formula_check.h"
#include "model/book_impl.h"
#include "model/name_formula.h"
#include "model/name_rules.h"
#include "text/utf.h"

namespace kit::model {

namespace {

constexpr std::wstring_view kBuiltinPrefix = L"_xlnm.";
constexpr std::wstring_view kPrintArea = L"_xlnm.Print_Area";
constexpr std::wstring_view kPrintTitles = L"_xlnm.Print_Titles";

// Built-in names ("_xlnm.Print_Area") are the prefix and a valid name.
std::string checkName(std::wstring_view name, const Limits& limits) {
    // A built-in name must have at least one character after the prefix. Its full length, prefix
    // included, is measured against maxNameLength, and only the part after the prefix must pass
    // the ordinary rules. So "_xlnm.Print_Area" is checked as "Print_Area", while a bare "_xlnm."
    // goes through the ordinary rules whole.
    if (name.size() > kBuiltinPrefix.size() &&
        equalNoCase(name.substr(0, kBuiltinPrefix.size()), kBuiltinPrefix)) {
        if (name.size() > static_cast<std::size_t>(limits.maxNameLength))
            return "name is longer than " + std::to_string(limits.maxNameLength) + " characters";
        return checkDefinedName(name.substr(kBuiltinPrefix.size()), limits);
    }
    return checkDefinedName(name, limits);
}

}  // namespace

void BookImpl::putName(DefinedName name) {
    // emplace records the next free place only for a new key. When a name of the same folded text
    // and scope exists, the old place stays and its entry is overwritten there, so "TOTAL"
    // replaced by "Total" keeps its position and takes the new spelling.
    auto placed = namePlaces_.emplace(NameKey{foldedName(name.name), name.scope}, names_.size());
    if (!placed.second) {
        names_[placed.first->second] = std::move(name);
        return;
    }
    names_.push_back(std::move(name));
}

// Renumbers the places of the names from first on, after names before them went.
void BookImpl::placeNamesFrom(std::size_t first) {
    // Only the places of entries that shifted are rewritten, so dropping the last name costs
    // nothing here.
    for (std::size_t i = first; i < names_.size(); ++i)
        namePlaces_[NameKey{foldedName(names_[i].name), names_[i].scope}] = i;
}

void BookImpl::eraseNamesIf(const std::function<bool(DefinedName&)>& erase) {
    names_.erase(std::remove_if(names_.begin(), names_.end(), [&](DefinedName& n) { return erase(n); }),
                 names_.end());
    // remove_if may shift any entry and leaves keys of erased names behind, so the index is
    // rebuilt from empty.
    namePlaces_.clear();
    placeNamesFrom(0);
}

bool BookImpl::dropName(std::wstring_view name, const SheetImpl* scope) {
    auto found = namePlaces_.find(NameKey{foldedName(name), scope});
    if (found == namePlaces_.end()) return false;
    const std::size_t at = found->second;
    // The key goes first; each later entry then moves down by one and gets its new place.
    namePlaces_.erase(found);
    names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(at));
    placeNamesFrom(at);
    return true;
}

void BookImpl::rewriteNameFormulas(const std::function<bool(const std::wstring&, std::wstring&)>& rewrite) {
    std::wstring changed;
    for (DefinedName& n : names_) {
        // Only names kept as formula text are offered; range names keep their sheet pointer and
        // follow changes through eraseNamesIf. One buffer serves every call.
        if (!n.sheet && rewrite(n.formula, changed)) n.formula = changed;
    }
}

bool BookImpl::setPrintName(const std::wstring& name, const std::wstring& formula, SheetImpl* scope) {
    const bool area = equalNoCase(name, kPrintArea);
    if (!area && !equalNoCase(name, kPrintTitles)) return false;
    // A definition that does not fit replaces the setting as text.
    auto keepAsText = [&] {
        if (area) {
            scope->clearPrintArea();
        } else {
            scope->clearPrintRepeats();
        }
        return false;
    };
    std::vector<NameArea> areas;
    // Unparsable text, an area on another sheet, or a shape the setting cannot take all clear the
    // setting and answer false, so the caller stores the name itself instead.
    if (!parseNameAreas(formula, limits_, areas)) return keepAsText();
    for (const NameArea& a : areas) {
        if (!equalNoCase(a.sheet, scope->nameText())) return keepAsText();
    }
    if (area) {
        // A print area is exactly one range; "Sheet1!$A$1:$B$2,Sheet1!$D$1" is kept as text.
        if (areas.size() != 1) return keepAsText();
        const CellRange& r = areas[0].range;
        scope->setPrintArea(r.rowFirst, r.rowLast, r.colFirst, r.colLast);
        return true;
    }
    // Titles: whole rows, whole columns, or one of each.
    const CellRange* rows = nullptr;
    const CellRange* cols = nullptr;
    for (const NameArea& a : areas) {
        const CellRange& r = a.range;
        // A range spanning every column counts as title rows, one spanning every row as title
        // columns. The first of each kind is taken; a second of the same kind, or any partial
        // range, sends the whole definition back to text.
        if (r.colFirst == 0 && r.colLast == limits_.maxCols - 1 && !rows) {
            rows = &r;
        } else if (r.rowFirst == 0 && r.rowLast == limits_.maxRows - 1 && !cols) {
            cols = &r;
        } else {
            return keepAsText();
        }
    }
    // Both repeats clear first, so titles naming only rows drop any earlier repeated columns.
    scope->clearPrintRepeats();
    if (rows) scope->setPrintRepeatRows(rows->rowFirst, rows->rowLast);
    if (cols) scope->setPrintRepeatCols(cols->colFirst, cols->colLast);
    return true;
}

int BookImpl::definedNameSize() const {
    return static_cast<int>(names_.size());
}

const wchar_t* BookImpl::definedName(int index, const wchar_t** formula, int* scopeId, bool* hidden) {
    // The comma operator records the reason and then answers null.
    if (index < 0 || index >= definedNameSize()) return fail("name index out of range"), nullptr;
    const DefinedName& n = names_[static_cast<std::size_t>(index)];
    if (formula) {
        if (n.sheet) {
            // A range name has no stored text; it is built anew into nameFormula_, so the pointer
            // handed out holds only until the next call for a range name.
            nameFormula_ = areaFormula(n.sheet->nameText(), n.range, limits_);
            *formula = nameFormula_.c_str();
        } else {
            *formula = n.formula.c_str();
        }
    }
    // The scope is reported as the sheet's current index, which follows sheet deletions and moves.
    if (scopeId) *scopeId = n.scope ? sheetIndexOf(n.scope) : libxl::SCOPE_WORKBOOK;
    if (hidden) *hidden = n.hidden;
    ok();
    return n.name.c_str();
}

bool BookImpl::setDefinedName(const wchar_t* name, const wchar_t* formula, int scopeId, bool hidden) {
    if (!name) return fail("name is missing");
    if (!formula) return fail("formula is missing");
    std::wstring text = validText(name);
    std::string reason = checkName(text, limits_);
    if (!reason.empty()) return fail(reason);
    // One leading '=' is dropped, so "=" alone leaves an empty body and fails.
    std::wstring body = validText(formula[0] == L'=' ? formula + 1 : formula);
    if (body.empty()) return fail("formula is empty");
    if (body.size() > formula::kMaxFormulaChars)
        return fail("formula is longer than " + std::to_string(formula::kMaxFormulaChars) + " characters");
    SheetImpl* scope = nullptr;
    // A non-negative id must name an existing sheet; the only negative id accepted is
    // SCOPE_WORKBOOK.
    if (scopeId >= 0) {
        scope = sheetAt(scopeId);
        if (!scope) return fail("scope names no sheet of the book");
    } else if (scopeId != libxl::SCOPE_WORKBOOK) {
        return fail("unknown scope");
    }
    // A fitting built-in print name on a sheet becomes that sheet's setting and is not stored as a
    // name.
    if (scope && setPrintName(text, body, scope)) return ok();

    DefinedName entry{text, scope, nullptr, CellRange{}, hidden, {}};
    std::vector<NameArea> areas;
    // Only a single absolute area on an existing sheet is stored as a range; a relative reference,
    // several areas or an unknown sheet keep the text.
    if (parseNameAreas(body, limits_, areas) && areas.size() == 1 && areas[0].absolute) {
        entry.sheet = sheetNamed(areas[0].sheet);
        if (entry.sheet) entry.range = areas[0].range;
    }
    if (!entry.sheet) entry.formula = std::move(body);
    putName(std::move(entry));
    return ok();
}

bool BookImpl::delDefinedName(const wchar_t* name, int scopeId) {
    if (!name) return fail("name is missing");
    const SheetImpl* scope = nullptr;
    if (scopeId >= 0) {
        scope = sheetAt(scopeId);
        if (!scope) return fail("scope names no sheet of the book");
    } else if (scopeId != libxl::SCOPE_WORKBOOK) {
        return fail("unknown scope");
    }
    // dropName folds case, so "total" removes "Total" of the same scope.
    return dropName(validText(name), scope) ? ok() : fail("no such name");  // as stored
}

bool BookImpl::okWithNotice(const std::string& notice) const {
    if (notice.empty()) return ok();
    // The notice lives in error_ and message_ points into it until the next call that records a
    // message.
    error_ = notice;
    message_ = error_.c_str();
    return true;
}

}  // namespace kit::model
