// Owns a kit book for the length of one fuzz input.
#pragma once
#include "libxl.h"

struct BookGuard {
    libxl::Book* book;
    explicit BookGuard(libxl::Book* b) : book(b) {}
    ~BookGuard() {
        if (book) book->release();
    }
    BookGuard(const BookGuard&) = delete;
    BookGuard& operator=(const BookGuard&) = delete;
};

// After any load, success or not, the book must stay usable.
inline void exerciseLoadedBook(libxl::Book& book) {
    for (int s = 0; s < book.sheetCount() && s < 4; ++s) {
        libxl::Sheet* sheet = book.getSheet(s);
        if (!sheet) continue;
        int cells = 0;
        for (int r = sheet->nextRow(-1); r >= 0 && cells < 10000; r = sheet->nextRow(r)) {
            for (int c = sheet->nextCol(r, -1); c >= 0 && cells < 10000; c = sheet->nextCol(r, c), ++cells) {
                sheet->cellType(r, c);
                sheet->readStr(r, c);
                sheet->readFormula(r, c);
            }
        }
    }
    const char* data = nullptr;
    unsigned size = 0;
    book.saveRaw(&data, &size);
    // The first sheet copied into a book of the other type, and that written.
    BookGuard other(book.isXlsx() ? xlCreateBookW() : xlCreateXMLBookW());
    if (other.book && book.sheetCount() > 0 && other.book->addSheet(L"Copy", book.getSheet(0)))
        other.book->saveRaw(&data, &size);
}
