#include <cstddef>
#include <cstdint>
#include <string>

#include "formula/formula.h"

namespace {

// Two sheets, one name; every external index past them is out of range.
class TwoSheetBook : public kit::formula::BookContext {
public:
    int sheetIndex(const std::wstring& name) const override {
        return name == L"Sheet1" ? 0 : name == L"Other" ? 1 : -1;
    }
    std::wstring sheetName(int index) const override { return index == 0 ? L"Sheet1" : L"Other"; }
    int externSheet(int first, int) override { return first; }
    bool externSheetRange(int ixti, int* first, int* last) const override {
        if (ixti < 0 || ixti > 1) return false;
        *first = *last = ixti;
        return true;
    }
    int nameIndex(const std::wstring& name, int) const override { return name == L"Totals" ? 1 : 0; }
    std::wstring nameText(int index) const override { return index == 1 ? L"Totals" : L""; }
};

}  // namespace

// First two bytes: how many of the rest are tokens; the remainder is rgcb.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t tokens = (data[0] | (data[1] << 8)) % (size - 1);
    const uint8_t* rgce = data + 2;
    size_t rest = size - 2;
    if (tokens > rest) tokens = rest;
    TwoSheetBook book;
    std::wstring text;
    std::string error;
    if (kit::formula::decompile(rgce, tokens, rgce + tokens, rest - tokens, book, 3, 2, text, error)) {
        kit::formula::CompileResult again;
        kit::formula::compile(text, book, kit::formula::Kind::Cell, 0, again, error);
    }
    return 0;
}
