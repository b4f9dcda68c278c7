// What formulas see of a book being read or written: sheet names, the
// EXTERNSHEET table, defined names and add-in function names.
#pragma once
#include <string>
#include <vector>

#include "formula/formula.h"

namespace kit::xls {

// Sheet index value of EXTERNSHEET entries that name no sheet of this book.
constexpr int kNoSheet = -2;

struct ExternEntry {
    int supBook = 0;
    int firstSheet = 0;
    int lastSheet = 0;
};

struct DefinedName {
    std::wstring name;  // as shown; built-in names by their text ("Print_Area")
    int scope = -1;     // -1 global, otherwise the sheet index
    int builtin = -1;   // built-in name code (6 Print_Area, 7 Print_Titles), -1 otherwise
};

struct SupBook {
    bool self = false;
    bool addIn = false;
    std::vector<std::wstring> externNames;  // EXTERNNAME records, 1-based in formulas
};

class XlsBookContext : public formula::BookContext {
public:
    std::vector<std::wstring> sheets;
    std::vector<SupBook> supBooks;
    std::vector<ExternEntry> externs;
    // Mutable: when writing, a formula may name something the book never
    // defined; like Excel, the file then gets a NAME without a definition.
    mutable std::vector<DefinedName> names;
    bool defineMissingNames = false;

    int sheetIndex(const std::wstring& name) const override;
    std::wstring sheetName(int index) const override;
    int externSheet(int firstSheet, int lastSheet) override;
    bool externSheetRange(int ixti, int* firstSheet, int* lastSheet) const override;
    int nameIndex(const std::wstring& name, int sheetScope) const override;
    std::wstring nameText(int index) const override;
    bool addinFunction(const std::wstring& name, int* ixti, int* nameIndex) override;
    std::wstring externName(int ixti, int nameIndex) const override;

    int selfSupBook();
    int addInSupBook();
};

// Case-insensitive comparison as sheet and defined names use.
bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b);

}  // namespace kit::xls
