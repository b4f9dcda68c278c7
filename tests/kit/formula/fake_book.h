// A small book for the formula tests: three sheets, two names, one add-in.
#pragma once
#include <cwctype>
#include <string>
#include <utility>
#include <vector>

#include "kit/formula/formula.h"

namespace kit::formula::testing {

// Implements BookContext with plain vectors that tests can fill or inspect after a compile. Sheet
// and name lookups ignore case; externSheet and addinFunction append to their tables on first use,
// so the entries a formula needed can be read back from externSheets and addins.
class FakeBook : public BookContext {
public:
    // A sheet's index is its position here, so 'My Sheet' is sheet 1.
    std::vector<std::wstring> sheets{L"Sheet1", L"My Sheet", L"Sheet3", L"O'Brien"};
    // Each entry is a (first, last) sheet pair, and its position is the ixti that tokens carry.
    // The table starts empty, so the first 3-D reference compiled gets entry 0.
    std::vector<std::pair<int, int>> externSheets;
    // nameIndex numbers these from 1: Rate is 1, Total is 2.
    std::vector<std::wstring> names{L"Rate", L"Total"};
    std::vector<std::wstring> addins;
    bool allowAddins = true;

    int sheetIndex(const std::wstring& name) const override {
        for (size_t i = 0; i < sheets.size(); ++i) {
            if (lower(sheets[i]) == lower(name)) return static_cast<int>(i);
        }
        return -1;
    }
    std::wstring sheetName(int index) const override {
        return index >= 0 && index < static_cast<int>(sheets.size()) ? sheets[index] : L"";
    }
    // Hands back the existing entry for a pair already seen. For example, (1,1) returns 0 twice,
    // and a later (-1,-1) is appended as 1.
    int externSheet(int first, int last) override {
        for (size_t i = 0; i < externSheets.size(); ++i) {
            if (externSheets[i] == std::make_pair(first, last)) return static_cast<int>(i);
        }
        externSheets.emplace_back(first, last);
        return static_cast<int>(externSheets.size() - 1);
    }
    // Fails for any ixti never handed out, and leaves first and last untouched then.
    bool externSheetRange(int ixti, int* first, int* last) const override {
        if (ixti < 0 || ixti >= static_cast<int>(externSheets.size())) return false;
        *first = externSheets[ixti].first;
        *last = externSheets[ixti].second;
        return true;
    }
    // The scope argument is ignored, so a sheet-qualified name finds the global one. 0 means
    // unknown, because found names return i+1.
    int nameIndex(const std::wstring& name, int) const override {
        for (size_t i = 0; i < names.size(); ++i) {
            if (lower(names[i]) == lower(name)) return static_cast<int>(i + 1);
        }
        return 0;
    }
    std::wstring nameText(int index) const override {
        return index >= 1 && index <= static_cast<int>(names.size()) ? names[index - 1] : L"";
    }
    // Add-ins go through EXTERNSHEET entry 0x7FFF in this fake.
    bool addinFunction(const std::wstring& name, int* ixti, int* index) override {
        if (!allowAddins) return false;
        *ixti = 0x7FFF;
        // Unlike sheets and names, add-in names match case-sensitively. A repeat reuses its
        // 1-based index, and a new name is appended and gets the new size.
        for (size_t i = 0; i < addins.size(); ++i) {
            if (addins[i] == name) {
                *index = static_cast<int>(i + 1);
                return true;
            }
        }
        addins.push_back(name);
        *index = static_cast<int>(addins.size());
        return true;
    }
    std::wstring externName(int ixti, int index) const override {
        if (ixti != 0x7FFF || index < 1 || index > static_cast<int>(addins.size())) return L"";
        return addins[index - 1];
    }

private:
    // Lowercases a copy one wchar_t at a time with towlower.
    static std::wstring lower(std::wstring s) {
        for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
        return s;
    }
};

}  // namespace kit::formula::testing
