#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "formula/adjust_references.h"
#include "formula/formula_check.h"
#include "formula/parser.h"
#include "text/utf.h"

namespace {

using kit::formula::LineShift;
using kit::formula::Node;
using kit::formula::RefRange;

// Rewrites take formula text as a file may hold it, the kit's own included.
constexpr kit::formula::Dialect kAsRead = kit::formula::Dialect::AsRead;

// Lines where the grid's edges are, and the arithmetic around them, can go wrong.
const int kEdges[] = {0,       1,       2,       3,       4,       9,          255,        256,
                      16382,   16383,   16384,   16385,   65534,   65535,      65536,      65537,
                      1048574, 1048575, 1048576, 1048577, 2097152, 0x7ffffffe, 0x7fffffff, -1};

// Sheets whose formulas are rewritten: plain, quoted, with a quote, read as a
// cell or an error, holding the prefix's own '!'.
const wchar_t* const kSheets[] = {L"Sheet1", L"My Data", L"O'Neil", L"A1", L"Ünïcode", L"#REF!", L"a!b"};

// New names, as a book allows them: some need quotes, some look like references,
// booleans or R1C1 cells.
const wchar_t* const kNewNames[] = {L"Renamed",  L"New Name", L"It's", L"B2",    L"R1C1",       L"TRUE",
                                    L"1st",      L"Sheet1",   L"名前", L"a.b_c", L"XFD1048576", L"x-y",
                                    L"Sheet2",   L"$A$1",     L"a!b",  L"#REF!", L"RC",         L"A",
                                    L"a\u3000b", L"O'Neil",   L"ABCD1"};

template <class T, size_t N>
const T& pick(const T (&table)[N], uint8_t b) {
    return table[b % N];
}

// Two bytes: a small line as it is, or an edge of the grid with a nudge of -2..+2.
int lineFrom(uint8_t mode, uint8_t value) {
    if (mode & 0x80) return value;
    long long line = static_cast<long long>(pick(kEdges, value)) + static_cast<int>(mode % 5) - 2;
    return static_cast<int>(std::clamp<long long>(line, -2, 0x7fffffff));
}

// Formula text: bytes widened one by one, or little-endian UTF-16 code units.
std::wstring textFrom(const uint8_t* data, size_t size, bool utf16) {
    std::wstring text;
    if (!utf16) return std::wstring(data, data + size);
    for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    return text;
}

// Every reference of the tree.
std::vector<const Node*> referencesOf(const Node& root) {
    std::vector<const Node*> found, stack{&root};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->kind == Node::Kind::Reference) found.push_back(n);
        for (const auto& child : n->children)
            if (child) stack.push_back(child.get());
    }
    return found;
}

// Whether removing the lines just inserted must give text back: every reference
// written the way the kit writes one, first corner first, and nothing pushed up to
// the sheet's edge (clipped or lost).
bool insertionIsUndoable(const std::wstring& text, const LineShift& shift) {
    std::unique_ptr<Node> root;
    std::string error;
    if (!kit::formula::parseFormula(text, root, error, false, kAsRead)) return false;
    for (const Node* n : referencesOf(*root)) {
        if (n->end > text.size() || n->rangeAt > n->end) return false;
        if (text.compare(n->rangeAt, n->end - n->rangeAt, kit::formula::rangeText(n->range)) != 0)
            return false;
        RefRange::Shape across = shift.rows ? RefRange::Shape::Columns : RefRange::Shape::Rows;
        if (n->range.shape == across) continue;
        int a = shift.rows ? n->range.first.row : n->range.first.col;
        int b = shift.rows ? n->range.last.row : n->range.last.col;
        if (a > b || static_cast<long long>(b) + shift.count >= shift.limit) return false;
    }
    return true;
}

// What a rewrite may grow to: a moved reference at most fivefold ("1:1" to
// "1048576:1048576"); a renamed one by the new name, quoted, per prefix.
size_t lengthBound(size_t in, size_t newName) {
    return std::min(kit::formula::kMaxFormulaChars, in * (6 + newName) + 16);
}

// Whether the formula is a reference and nothing else, so that losing the
// reference loses the whole formula.
bool wholeIsOneReference(const Node& root) {
    const Node* n = &root;
    while (n->kind == Node::Kind::Paren && n->children.size() == 1 && n->children[0])
        n = n->children[0].get();
    return n->kind == Node::Kind::Reference || n->kind == Node::Kind::Name || n->kind == Node::Kind::Error;
}

void fail(const char* what, const std::wstring& text, const std::wstring& out) {
    std::fprintf(stderr, "%s\n  in:  %s\n  out: %s\n", what, kit::toUtf8(text).c_str(),
                 kit::toUtf8(out).c_str());
    std::abort();
}

}  // namespace

// Header: operation, flags, sheet, new name, two bytes each for the first line
// and the count; the rest is the formula text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t header = 8;
    if (size < header || size > header + 2 * kit::formula::kMaxFormulaChars) return 0;
    const uint8_t op = data[0] % 6, flags = data[1];
    const bool xls = flags & 1, onSheet = flags & 2, utf16 = flags & 4;
    const std::wstring sheet = pick(kSheets, data[2]);
    const std::wstring newName = pick(kNewNames, data[3]);
    const std::wstring text = textFrom(data + header, size - header, utf16);

    std::string error;
    std::unique_ptr<Node> root;
    const bool parses = kit::formula::parseFormula(text, root, error, false, kAsRead);
    const bool checks = parses && kit::formula::check(text, error);
    const bool checksXls = checks && xls && kit::formula::checkXls(text, error);
    std::wstring out;
    bool changed = false;
    size_t grown = 0;
    LineShift shift;
    if (op < 4) {
        shift.rows = op < 2;
        shift.insert = op % 2 == 0;
        shift.at = lineFrom(data[4], data[5]);
        shift.count = lineFrom(data[6], data[7]);
        shift.limit = shift.rows ? (xls ? kit::formula::kMaxRowsBiff8 : kit::formula::kMaxRowsText)
                                 : (xls ? kit::formula::kMaxColsBiff8 : kit::formula::kMaxColsText);
        changed = kit::formula::adjustReferences(text, shift, sheet, onSheet, out);
    } else if (op == 4) {
        changed = kit::formula::renameSheetReferences(text, sheet, newName, out);
        grown = 2 * newName.size() + 3;
    } else {
        changed = kit::formula::dropSheetReferences(text, sheet, out);
    }
    if (!changed) return 0;
    if (!parses) fail("text that does not parse was rewritten", text, out);
    if (out.size() > lengthBound(text.size(), grown)) fail("rewrite grew too long", text, out);
    if (out == L"#REF!") {
        // The whole formula goes only when it was one reference, or when the
        // rewrite may have run past the length limit; otherwise it was lost.
        if (!wholeIsOneReference(*root) && lengthBound(text.size(), grown) < kit::formula::kMaxFormulaChars)
            fail("formula lost as a whole", text, out);
        return 0;
    }
    if (!kit::formula::parseFormula(out, root, error, false, kAsRead))
        fail(("rewrite does not parse: " + error).c_str(), text, out);
    if (checks && !kit::formula::check(out, error))
        fail(("rewrite fails the check: " + error).c_str(), text, out);
    if (checksXls && !kit::formula::checkXls(out, error))
        fail(("rewrite does not fit xls: " + error).c_str(), text, out);

    if (op < 4 && shift.insert && shift.count > 0 && insertionIsUndoable(text, shift)) {
        LineShift back = shift;
        back.insert = false;
        std::wstring restored;
        if (!kit::formula::adjustReferences(out, back, sheet, onSheet, restored)) restored = out;
        if (restored != text) fail("removing the inserted lines does not restore the text", text, restored);
    }
    return 0;
}
