#include "book_context.h"

#include <cwctype>

namespace kit::xls {

bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(wint_t(a[i])) != std::towupper(wint_t(b[i]))) return false;
    return true;
}

int XlsBookContext::sheetIndex(const std::wstring& name) const {
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sameNameIgnoringCase(sheets[i], name)) return int(i);
    return -1;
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
    supBooks.insert(supBooks.begin(), s);
    // Entries made so far refer to books after the inserted one.
    for (auto& e : externs) ++e.supBook;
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
    for (size_t i = 0; i < externs.size(); ++i)
        if (externs[i].supBook == self && externs[i].firstSheet == firstSheet &&
            externs[i].lastSheet == lastSheet)
            return int(i);
    if (externs.size() >= 65535) return -1;
    externs.push_back({self, firstSheet, lastSheet});
    return int(externs.size() - 1);
}

bool XlsBookContext::externSheetRange(int ixti, int* firstSheet, int* lastSheet) const {
    if (ixti < 0 || size_t(ixti) >= externs.size()) return false;
    const ExternEntry& e = externs[size_t(ixti)];
    if (e.supBook < 0 || size_t(e.supBook) >= supBooks.size() || !supBooks[size_t(e.supBook)].self)
        return false;
    if (firstSheet) *firstSheet = e.firstSheet;
    if (lastSheet) *lastSheet = e.lastSheet;
    return true;
}

int XlsBookContext::nameIndex(const std::wstring& name, int sheetScope) const {
    int global = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!sameNameIgnoringCase(names[i].name, name)) continue;
        if (names[i].scope == sheetScope && sheetScope >= 0) return int(i + 1);
        if (names[i].scope < 0 && global == 0) global = int(i + 1);
    }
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
    size_t at = 0;
    while (at < list.size() && !sameNameIgnoringCase(list[at], name)) ++at;
    if (at == list.size()) list.push_back(name);
    int entry = -1;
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
    if (nameIndex < 1 || size_t(nameIndex) > list.size()) return {};
    return list[size_t(nameIndex - 1)];
}

}  // namespace kit::xls
