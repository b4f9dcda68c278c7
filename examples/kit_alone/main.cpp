// The kit on its own: writes a small book as xlsx and as xls into the current
// folder, loads each file back and checks what it wrote. Exits non-zero on
// the first thing that does not come back.
#include <cstdio>
#include <cwchar>

#include "libxl.h"

using namespace libxl;

static bool roundTrip(Book* book, const wchar_t* file) {
    Sheet* sheet = book->addSheet(L"Sales");
    Font* bold = book->addFont();
    Format* total = book->addFormat();
    if (!sheet || !bold || !total) return false;
    bold->setBold(true);
    total->setFont(bold);
    total->setNumFormat(NUMFORMAT_NUMBER_D2);
    bool written = sheet->writeStr(0, 0, L"Quarterly sales") && sheet->setMerge(0, 0, 0, 2) &&
                   sheet->writeNum(1, 0, 2.5) && sheet->writeNum(1, 1, 4) &&
                   sheet->writeFormula(1, 2, L"SUM(A2:B2)", total) && book->save(file);
    if (!written || !book->load(file) || !(sheet = book->getSheet(0))) return false;

    Format* format = nullptr;
    int rowFirst = -1, rowLast = -1, colFirst = -1, colLast = -1;
    const wchar_t* title = sheet->readStr(0, 0);
    const wchar_t* formula = sheet->readFormula(1, 2, &format);
    return title && std::wcscmp(title, L"Quarterly sales") == 0 && sheet->readNum(1, 0) == 2.5 &&
           sheet->readNum(1, 1) == 4 && formula && std::wcscmp(formula, L"SUM(A2:B2)") == 0 && format &&
           format->numFormat() == NUMFORMAT_NUMBER_D2 && format->font()->bold() &&
           sheet->getMerge(0, 1, &rowFirst, &rowLast, &colFirst, &colLast) && rowFirst == 0 && rowLast == 0 &&
           colFirst == 0 && colLast == 2;
}

int main() {
    std::printf("zuvanxl kit %s\n", ZXLKIT_VERSION_TEXT);
    struct {
        Book* book;
        const wchar_t* file;
    } books[] = {{xlCreateXMLBookW(), L"kit_alone.xlsx"}, {xlCreateBookW(), L"kit_alone.xls"}};
    int failures = 0;
    for (auto& [book, file] : books) {
        bool ok = book && roundTrip(book, file);
        std::printf("%ls: %s\n", file, ok ? "ok" : (book ? book->errorMessage() : "no book"));
        failures += ok ? 0 : 1;
        if (book) book->release();
    }
    return failures == 0 ? 0 : 1;
}
