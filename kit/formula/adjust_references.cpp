#include "adjust_references.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <utility>
#include <vector>

#include "formula_check.h"
#include "line_shift.h"
#include "parser.h"

namespace kit::formula {
namespace {

bool sameSheet(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    }
    return true;
}

bool sameCell(const CellPos& a, const CellPos& b) {
    return a.row == b.row && a.col == b.col && a.rowRelative == b.rowRelative &&
           a.colRelative == b.colRelative;
}

bool isThreeD(const Node& n) {
    return !n.sheet2.empty() && !sameSheet(n.sheet1, n.sheet2);
}

// References and sheet-qualified names of the tree, in text order. The walk
// keeps its own stack: an operator chain nests one level per operator.
std::vector<const Node*> referencesOf(const Node& root) {
    std::vector<const Node*> found;
    std::vector<const Node*> stack{&root};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->kind == Node::Kind::Reference || (n->kind == Node::Kind::Name && !n->sheet1.empty()))
            found.push_back(n);
        for (const auto& child : n->children) {
            if (child) stack.push_back(child.get());
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Node* a, const Node* b) { return a->position < b->position; });
    return found;
}

// Rebuilds text with the references replace gives new text for (the span from
// the sheet prefix to the end of the reference). True with out set when
// something changed. A reference rewritten as another reference keeps the text
// well formed; after a #REF!, or new sheet prefixes when verify, the result is
// parsed again. One that no longer parses (or grew past the length limit)
// becomes #REF! as a whole: the old text would point at the wrong cells.
// Text is parsed as read from a file: formulas the kit keeps without
// interpreting every part of them follow as well.
template <class Replace>
bool rewrite(const std::wstring& text, Replace replace, std::wstring& out, bool verify = false) {
    std::unique_ptr<Node> root;
    std::string error;
    if (!parseFormula(text, root, error, false, Dialect::AsRead)) return false;
    std::wstring result, with;
    size_t copied = 0;
    bool changed = false;
    for (const Node* n : referencesOf(*root)) {
        if (n->position < copied || n->end > text.size() || n->rangeAt < n->position || n->end < n->rangeAt)
            continue;  // overlapping or unknown span: leave it as written
        with.clear();
        if (!replace(*n, with)) continue;
        result.append(text, copied, n->position - copied);
        result += with;
        verify = verify || with == L"#REF!";
        copied = n->end;
        changed = true;
    }
    if (!changed) return false;
    result.append(text, copied, std::wstring::npos);
    if (result.size() > kMaxFormulaChars ||
        (verify && !parseFormula(result, root, error, false, Dialect::AsRead)))
        result = L"#REF!";
    out = std::move(result);
    return true;
}

// Moves the lines of range the shift runs along; false when nothing of it is left.
bool moveRange(RefRange& range, const LineShift& shift) {
    using Shape = RefRange::Shape;
    if (shift.rows ? range.shape == Shape::Columns : range.shape == Shape::Rows) return true;
    int CellPos::*line = shift.rows ? &CellPos::row : &CellPos::col;
    bool CellPos::*relative = shift.rows ? &CellPos::rowRelative : &CellPos::colRelative;
    CellPos& a = range.first;
    CellPos& b = range.last;
    int first = std::min(a.*line, b.*line);
    int last = std::max(a.*line, b.*line);
    if (!shiftSpan(first, last, shift.at, shift.count, shift.insert, shift.limit)) return false;
    if (range.shape == Shape::Cell) {
        a.*line = b.*line = first;
        return true;
    }
    if (a.*line > b.*line) std::swap(a.*relative, b.*relative);  // written backwards: the ends trade places
    a.*line = first;
    b.*line = last;
    return true;
}

// Whether text writes a number of at least least: every reference a row shift
// changes has a row at or after the first line shifted and so writes one.
bool writesNumberFrom(const std::wstring& text, long least) {
    long value = 0;
    bool inRun = false;
    for (wchar_t c : text) {
        if (c >= L'0' && c <= L'9') {
            value = inRun ? value * 10 + (c - L'0') : c - L'0';
            inRun = true;
            if (value >= least) return true;
        } else {
            inRun = false;
        }
    }
    return false;
}

}  // namespace

bool mayNameSheet(std::wstring_view text, const std::wstring& sheet) {
    if (sheet.empty() || text.find(L'!') == std::wstring_view::npos) return false;
    std::wstring needle;  // as a quoted name writes it: quotes doubled
    for (wchar_t c : sheet) {
        if (c == L'\'') needle += L'\'';
        needle += c;
    }
    if (needle.size() > text.size()) return false;
    for (size_t at = 0; at + needle.size() <= text.size(); ++at) {
        if (sameSheet(text.substr(at, needle.size()), needle)) return true;
    }
    return false;
}

bool adjustReferences(const std::wstring& text, const LineShift& shift, const std::wstring& sheet,
                      bool onSheet, std::wstring& out) {
    if (shift.count <= 0 || shift.at < 0 || shift.at >= shift.limit) return false;
    if (!onSheet && !mayNameSheet(text, sheet)) return false;
    if (shift.rows && !writesNumberFrom(text, static_cast<long>(shift.at) + 1)) return false;
    auto replace = [&](const Node& n, std::wstring& with) {
        if (n.kind != Node::Kind::Reference || isThreeD(n)) return false;
        bool target = n.sheet1.empty() ? onSheet : sameSheet(n.sheet1, sheet);
        if (!target) return false;
        RefRange range = n.range;
        if (!moveRange(range, shift)) {
            with = L"#REF!";
            return true;
        }
        if (range.shape == n.range.shape && sameCell(range.first, n.range.first) &&
            sameCell(range.last, n.range.last))
            return false;
        with.assign(text, n.position, n.rangeAt - n.position);  // the sheet prefix as written
        with += rangeText(range);
        return true;
    };
    return rewrite(text, replace, out);
}

bool dropSheetReferences(const std::wstring& text, const std::wstring& sheet, std::wstring& out) {
    if (!mayNameSheet(text, sheet)) return false;
    auto replace = [&](const Node& n, std::wstring& with) {
        if (n.sheet1.empty()) return false;
        if (!sameSheet(n.sheet1, sheet) && !(!n.sheet2.empty() && sameSheet(n.sheet2, sheet))) return false;
        with = L"#REF!";
        return true;
    };
    return rewrite(text, replace, out);
}

bool renameSheetReferences(const std::wstring& text, const std::wstring& from, const std::wstring& to,
                           std::wstring& out) {
    if (to.empty() || !mayNameSheet(text, from)) return false;
    auto replace = [&](const Node& n, std::wstring& with) {
        if (n.sheet1.empty()) return false;
        bool first = sameSheet(n.sheet1, from);
        bool last = !n.sheet2.empty() && sameSheet(n.sheet2, from);
        if (!first && !last) return false;
        with = sheetPrefix(first ? to : n.sheet1, n.sheet2.empty() ? std::wstring() : last ? to : n.sheet2);
        with.append(text, n.rangeAt, n.end - n.rangeAt);
        return true;
    };
    return rewrite(text, replace, out, true);
}

}  // namespace kit::formula
