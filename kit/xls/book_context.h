// What formulas see of a book being read or written: sheet names, the
// EXTERNSHEET table, defined names and add-in function names.
#pragma once
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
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
    // To be called when names is given other contents than those it grew by.
    void namesReplaced() const { namesIndexed_ = 0, nameIndex_.clear(); }

private:
    // Indexes over the lists above, brought up to date at each lookup with
    // the entries added since (the lists only grow between lookups), so that
    // a book of thousands of sheets and names costs no scan of them all for
    // each formula that names one.
    void indexSheets() const;
    void indexNames() const;
    void indexExterns() const;
    mutable std::unordered_map<std::wstring, int> sheetIndex_;  // upper-cased name to first index
    mutable std::size_t sheetsIndexed_ = 0;
    // Upper-cased name and scope (-1 global) to the first index.
    mutable std::map<std::pair<std::wstring, int>, int> nameIndex_;
    mutable std::size_t namesIndexed_ = 0;
    // Book, first and last sheet to the first index.
    mutable std::map<std::tuple<int, int, int>, int> externIndex_;
    mutable std::size_t externsIndexed_ = 0;
};

// Case-insensitive comparison as sheet and defined names use.
bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b);

}  // namespace kit::xls
