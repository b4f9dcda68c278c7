/*
 * Resolves sheet names, defined names, external sheet references and add-in function names for
 * formulas, keeping case-insensitive maps beside the public lists. Each index method is lazy. It
 * adds only the entries appended since its last run, and it starts over when a list has shrunk.
 * selfSupBook clears the extern map itself after renumbering entries in place.
 */
#include "book_context.h"

#include <cwctype>

namespace kit::xls {

bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(wint_t(a[i])) != std::towupper(wint_t(b[i]))) return false;
    return true;
}

namespace {

std::wstring upperCased(const std::wstring& name) {
    std::wstring out = name;
    for (wchar_t& c : out) c = wchar_t(std::towupper(wint_t(c)));
    return out;
}

}  // namespace

void XlsBookContext::indexSheets() const {
    if (sheets.size() < sheetsIndexed_) sheetsIndexed_ = 0, sheetIndex_.clear();
    // emplace keeps the first index for a key, so of two sheets whose names differ only in case,
    // lookups find the earlier one.
    for (; sheetsIndexed_ < sheets.size(); ++sheetsIndexed_)
        sheetIndex_.emplace(upperCased(sheets[sheetsIndexed_]), int(sheetsIndexed_));
}

void XlsBookContext::indexNames() const {
    if (names.size() < namesIndexed_) namesReplaced();
    for (; namesIndexed_ < names.size(); ++namesIndexed_) {
        const DefinedName& d = names[namesIndexed_];
        // Every negative scope is keyed as -1, the book-wide name.
        nameIndex_.emplace(std::make_pair(upperCased(d.name), d.scope < 0 ? -1 : d.scope),
                           int(namesIndexed_));
    }
}

void XlsBookContext::indexExterns() const {
    if (externs.size() < externsIndexed_) externsIndexed_ = 0, externIndex_.clear();
    for (; externsIndexed_ < externs.size(); ++externsIndexed_) {
        const ExternEntry& e = externs[externsIndexed_];
        externIndex_.emplace(std::make_tuple(e.supBook, e.firstSheet, e.lastSheet), int(externsIndexed_));
    }
}

int XlsBookContext::sheetIndex(const std::wstring& name) const {
    indexSheets();
    auto found = sheetIndex_.find(upperCased(name));
    return found == sheetIndex_.end() ? -1 : found->second;
}

std::wstring XlsBookContext::sheetName(int index) const {
    if (index < 0 || size_t(index) >= sheets.size()) return {};
    return sheets[size_t(index)];
}

int XlsBookContext::selfSupBook() {
    for (size_t i = 0; i < supBooks.size(); ++i)
        if (supBooks[i].self) return int(i);
    SupBook s;
    s.self = true;
    // The self book goes first, so each existing entry's book number moves up by one. The extern
    // map, which is keyed by that number, is therefore cleared.
    supBooks.insert(supBooks.begin(), s);
    // Entries made so far refer to books after the inserted one.
    for (auto& e : externs) ++e.supBook;
    externsIndexed_ = 0, externIndex_.clear();
    return 0;
}

int XlsBookContext::addInSupBook() {
    for (size_t i = 0; i < supBooks.size(); ++i)
        if (supBooks[i].addIn) return int(i);
    SupBook s;
    s.addIn = true;
    supBooks.push_back(s);
    return int(supBooks.size() - 1);
}

int XlsBookContext::externSheet(int firstSheet, int lastSheet) {
    int self = selfSupBook();
    indexExterns();
    auto found = externIndex_.find(std::make_tuple(self, firstSheet, lastSheet));
    if (found != externIndex_.end()) return found->second;
    // At 65535 entries the call answers -1 instead of adding one.
    if (externs.size() >= 65535) return -1;
    externs.push_back({self, firstSheet, lastSheet});
    return int(externs.size() - 1);
}

bool XlsBookContext::externSheetRange(int ixti, int* firstSheet, int* lastSheet) const {
    if (ixti < 0 || size_t(ixti) >= externs.size()) return false;
    const ExternEntry& e = externs[size_t(ixti)];
    // Only entries that refer to this book's own sheets resolve.
    if (e.supBook < 0 || size_t(e.supBook) >= supBooks.size() || !supBooks[size_t(e.supBook)].self)
        return false;
    if (firstSheet) *firstSheet = e.firstSheet;
    if (lastSheet) *lastSheet = e.lastSheet;
    return true;
}

int XlsBookContext::nameIndex(const std::wstring& name, int sheetScope) const {
    // A name of the formula's sheet comes before a global one of that name.
    indexNames();
    const std::wstring key = upperCased(name);
    // Indexes are 1-based, and 0 means not found. With a book-wide "Rate" at 0 and a sheet-2
    // "rate" at 3, "RATE" asked from sheet 2 gives 4, and from sheet 1 gives 1.
    if (sheetScope >= 0)
        if (auto local = nameIndex_.find({key, sheetScope}); local != nameIndex_.end())
            return local->second + 1;
    auto found = nameIndex_.find({key, -1});
    int global = found == nameIndex_.end() ? 0 : found->second + 1;
    // With defineMissingNames, an unknown name is appended with only its text set and answered
    // with its new index. The name map takes it in on the next indexNames.
    if (global == 0 && defineMissingNames && !name.empty() && names.size() < 65535) {
        DefinedName d;
        d.name = name;
        names.push_back(d);
        global = int(names.size());
    }
    return global;
}

std::wstring XlsBookContext::nameText(int index) const {
    if (index < 1 || size_t(index) > names.size()) return {};
    return names[size_t(index - 1)].name;
}

bool XlsBookContext::addinFunction(const std::wstring& name, int* ixti, int* nameIndex) {
    int book = addInSupBook();
    auto& list = supBooks[size_t(book)].externNames;
    // Add-in names are matched ignoring case and numbered from 1.
    size_t at = 0;
    while (at < list.size() && !sameNameIgnoringCase(list[at], name)) ++at;
    if (at == list.size()) list.push_back(name);
    int entry = -1;
    // The last entry for the add-in book is used; when none exists, one is made with no sheets.
    for (size_t i = 0; i < externs.size(); ++i)
        if (externs[i].supBook == book) entry = int(i);
    if (entry < 0) {
        if (externs.size() >= 65535) return false;
        externs.push_back({book, kNoSheet, kNoSheet});
        entry = int(externs.size() - 1);
    }
    *ixti = entry;
    *nameIndex = int(at + 1);
    return true;
}

std::wstring XlsBookContext::externName(int ixti, int nameIndex) const {
    if (ixti < 0 || size_t(ixti) >= externs.size()) return {};
    int book = externs[size_t(ixti)].supBook;
    if (book < 0 || size_t(book) >= supBooks.size()) return {};
    const auto& list = supBooks[size_t(book)].externNames;
    // nameIndex is 1-based, as addinFunction gives it.
    if (nameIndex < 1 || size_t(nameIndex) > list.size()) return {};
    return list[size_t(nameIndex - 1)];
}

}  // namespace kit::xls
