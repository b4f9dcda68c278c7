// The one workload every engine writes and reads. peers/workload.py,
// peers/workload.js and peers/workload_c.h compute the same cells; a change
// here goes there too.
//
//   mixed:   rows x 10 columns on one sheet "Data" (xls: two sheets "Data1" and
//            "Data2" of rows/2 each, row numbers restarting at 0): columns 1-5
//            numbers, 6-9 short strings drawn from 1,000 distinct texts, 10 a
//            date serial shown with built-in number format 14 (short date).
//   strings: rows x 10 columns on one sheet "Strings", every cell a distinct
//            string.
#pragma once
#include <cwchar>
#include <string>
#include <vector>

#include "libxl.h"

namespace bench {

constexpr int kRows = 100000;
constexpr int kCols = 10;
constexpr int kNumberCols = 5;  // columns 0-4; 5-8 texts; 9 the date
constexpr int kDateCol = 9;
constexpr int kDistinctTexts = 1000;
constexpr int kXlsSheets = 2;
constexpr double kFirstDay = 43831;  // 2020-01-01 in the 1900 date system

// Row is the row over the whole workload, also on the second xls sheet.
inline double number(int row, int col) {
    return row * 10.25 + col;
}
inline int textIndex(int row, int col) {
    return (row * 4 + col) % kDistinctTexts;
}
inline double dateSerial(int row) {
    return kFirstDay + row % 3650;
}

inline std::vector<std::wstring> texts() {
    std::vector<std::wstring> out;
    out.reserve(kDistinctTexts);
    for (int i = 0; i < kDistinctTexts; ++i) out.push_back(L"text " + std::to_wstring(i * 7919 % 100000));
    return out;
}

// "distinct <n>" with n = row * 10 + col, formatted into buf without
// allocating and without swprintf, which alone cost a tenth of the build.
inline const wchar_t* distinctText(int row, int col, wchar_t (&buf)[32]) {
    static const wchar_t kPrefix[] = L"distinct ";
    wchar_t digits[12];
    int count = 0;
    for (unsigned n = static_cast<unsigned>(row) * kCols + col; count == 0 || n > 0; n /= 10)
        digits[count++] = static_cast<wchar_t>(L'0' + n % 10);
    int at = 0;
    for (const wchar_t* p = kPrefix; *p; ++p) buf[at++] = *p;
    while (count > 0) buf[at++] = digits[--count];
    buf[at] = 0;
    return buf;
}

inline void fillMixed(libxl::Book& book, int rows, int sheets) {
    libxl::Format* date = book.addFormat();
    date->setNumFormat(libxl::NUMFORMAT_DATE);
    const std::vector<std::wstring> words = texts();
    const int perSheet = rows / sheets;
    for (int s = 0; s < sheets; ++s) {
        libxl::Sheet* sheet =
            book.addSheet(sheets == 1 ? L"Data" : (L"Data" + std::to_wstring(s + 1)).c_str());
        for (int local = 0; local < perSheet; ++local) {
            const int row = s * perSheet + local;
            for (int c = 0; c < kNumberCols; ++c) sheet->writeNum(local, c, number(row, c));
            for (int c = kNumberCols; c < kDateCol; ++c)
                sheet->writeStr(local, c, words[textIndex(row, c)].c_str());
            sheet->writeNum(local, kDateCol, dateSerial(row), date);
        }
    }
}

inline void fillDistinct(libxl::Book& book, int rows) {
    libxl::Sheet* sheet = book.addSheet(L"Strings");
    wchar_t buf[32];
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) sheet->writeStr(r, c, distinctText(r, c, buf));
}

// What a reader saw: the cells it visited and a sum over their contents that
// differs when a value was misread.
struct ReadTotals {
    long cells = 0;
    double numbers = 0;
    long characters = 0;
};

// Visits every cell of every sheet the way a caller walks a grid: the used
// range, cell by cell, calling visit(sheet, row, col, type). The bounds are
// taken once per sheet: the model computes the used range by a walk over all
// rows.
template <class Visit>
inline void forEachUsedCell(libxl::Book& book, Visit visit) {
    for (int i = 0; i < book.sheetCount(); ++i) {
        libxl::Sheet* sheet = book.getSheet(i);
        const int rowEnd = sheet->lastRow(), colBegin = sheet->firstCol(), colEnd = sheet->lastCol();
        for (int r = sheet->firstRow(); r < rowEnd; ++r)
            for (int c = colBegin; c < colEnd; ++c) visit(*sheet, r, c, sheet->cellType(r, c));
    }
}

// Reads each value by its type.
inline ReadTotals readAll(libxl::Book& book) {
    ReadTotals t;
    forEachUsedCell(book, [&t](libxl::Sheet& sheet, int r, int c, libxl::CellType type) {
        switch (type) {
            case libxl::CELLTYPE_NUMBER:
                t.numbers += sheet.readNum(r, c);
                ++t.cells;
                break;
            case libxl::CELLTYPE_STRING:
                if (const wchar_t* s = sheet.readStr(r, c)) t.characters += std::wcslen(s);
                ++t.cells;
                break;
            case libxl::CELLTYPE_EMPTY:
            case libxl::CELLTYPE_BLANK:  // formatting only: the peers' readers skip them too
                break;
            default:
                ++t.cells;
                break;
        }
    });
    return t;
}

}  // namespace bench
