#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formula/formula.h"

namespace {

// Two sheets, one name, two add-in functions. EXTERNSHEET entries: 0 and 1
// the sheets, 2 the add-ins, 3 the span of both, 4 a deleted sheet, 5 the span
// stored last sheet first; every other index is out of range.
class TwoSheetBook : public kit::formula::BookContext {
public:
    int sheetIndex(const std::wstring& name) const override {
        return name == L"Sheet1" ? 0 : name == L"Other" ? 1 : -1;
    }
    std::wstring sheetName(int index) const override { return index == 0 ? L"Sheet1" : L"Other"; }
    int externSheet(int first, int last) override { return first == last ? first : 3; }
    bool externSheetRange(int ixti, int* first, int* last) const override {
        static const int kSheets[][2] = {{0, 0}, {1, 1}, {-1, -1}, {0, 1}, {-1, -1}, {1, 0}};
        if (ixti < 0 || ixti > 5 || ixti == 2) return false;
        *first = kSheets[ixti][0];
        *last = kSheets[ixti][1];
        return true;
    }
    int nameIndex(const std::wstring& name, int) const override { return name == L"Totals" ? 1 : 0; }
    std::wstring nameText(int index) const override { return index == 1 ? L"Totals" : L""; }
    bool addinFunction(const std::wstring& name, int* ixti, int* index) override {
        *ixti = 2;
        *index = name == L"_xlfn.IFERROR" ? 1 : name == L"EDATE" ? 2 : 0;
        return *index > 0;
    }
    std::wstring externName(int ixti, int index) const override {
        if (ixti != 2) return L"";
        return index == 1 ? L"_xlfn.IFERROR" : index == 2 ? L"EDATE" : L"";
    }
};

[[noreturn]] void fault(const char* what, const std::wstring& text, const std::string& detail) {
    std::fprintf(stderr, "formula_tokens: %s\n  text: ", what);
    for (wchar_t c : text) std::fprintf(stderr, c >= 0x20 && c < 0x7F ? "%c" : "\\x{%X}", unsigned(c));
    std::fprintf(stderr, "\n  detail: %s\n", detail.c_str());
    std::abort();
}

// What the compiler refuses on purpose, for the formula as a whole: Excel's
// limits on token bytes (1,800), text length (8,192) and nesting. Tokens near
// those limits may render to text past them (IF and CHOOSE gain jump tables,
// volatile calls a marker, parentheses a level).
// Calls outside the function table (a count it does not allow, an add-in
// function of another library) keep their text on load for other readers;
// the compiler refuses them, and an xls save keeps the cached value.
bool refusedOnPurpose(const std::string& error) {
    for (const char* limit :
         {"formula too long", "formula longer than", "nested too deeply", "unknown function ", " takes "}) {
        if (error.find(limit) != std::string::npos) return true;
    }
    return false;
}

// A 3-D reference to cells that no longer exist renders as Excel shows it,
// "Sheet1!#REF!", and the parser reads that back as the plain #REF! error it
// evaluates to; the sheet is all that changes.
std::wstring withoutDeadSheets(std::wstring text) {
    for (const wchar_t* dead : {L"Sheet1:Other!#REF!", L"Sheet1!#REF!", L"Other!#REF!"}) {
        std::wstring d = dead;
        for (size_t at; (at = text.find(d)) != std::wstring::npos;) text.replace(at, d.size() - 5, L"");
    }
    return text;
}

std::string narrowed(const std::wstring& text) {
    std::string s;
    for (wchar_t c : text) s += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return s;
}

}  // namespace

// First two bytes: how many of the rest are tokens; the remainder is rgcb.
// Whatever the decompiler renders must compile again in the same context, and
// that compiled form must render to the very same text: otherwise a formula
// read from an xls file is lost (kept as its cached value) on the next save.
// The two deliberate exceptions: refusedOnPurpose and withoutDeadSheets.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t tokens = (data[0] | (data[1] << 8)) % (size - 1);
    const uint8_t* rgce = data + 2;
    size_t rest = size - 2;
    if (tokens > rest) tokens = rest;
    TwoSheetBook book;
    std::wstring text;
    std::string error;
    if (!kit::formula::decompile(rgce, tokens, rgce + tokens, rest - tokens, book, 3, 2, text, error))
        return 0;
    kit::formula::CompileResult again;
    if (!kit::formula::compile(text, book, kit::formula::Kind::Cell, 0, again, error)) {
        if (refusedOnPurpose(error)) return 0;
        fault("decompiled text does not compile", text, error);
    }
    std::wstring second;
    if (!kit::formula::decompile(again.rgce.data(), again.rgce.size(), again.extra.data(), again.extra.size(),
                                 book, 3, 2, second, error))
        fault("compiled text does not decompile", text, error);
    if (second != withoutDeadSheets(text))
        fault("text changes on the way round", text, "now: " + narrowed(second));
    return 0;
}
