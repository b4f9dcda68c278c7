// The formula workload: rows x 5 columns on one sheet "Formulas" (xls: four
// sheets "Formulas1" to "Formulas4" of rows / 4 each), columns A
// and B numbers, C, D and E three short formulas over them with their cached
// results (=A1*2+B1, =SUM(A1:B1)/(1+A1), =IF(A1>10,"big","small")). Its twin
// "numbers" holds the same cells with numbers in place of the formulas, to
// weigh formulas against plain cells. peers/openpyxl_bench.py and
// peers/sheetjs_bench.js read it and count what formulasRead counts.
#pragma once
#include <cwchar>
#include <string>

#include "bench/workload.h"
#include "libxl.h"

namespace bench {

constexpr int kFormulaCols = 5;
constexpr int kFormulaXlsSheets = 4;

inline double formulaInput(int row, int col) {
    return (row % 20) + col * 0.5;
}

// The three formulas of a row (1-based row number r in their text).
inline void writeFormulaRow(libxl::Sheet& sheet, int row, bool asNumbers) {
    const double a = formulaInput(row, 0), b = formulaInput(row, 1);
    sheet.writeNum(row, 0, a);
    sheet.writeNum(row, 1, b);
    const double product = a * 2 + b, ratio = (a + b) / (1 + a);
    if (asNumbers) {
        sheet.writeNum(row, 2, product);
        sheet.writeNum(row, 3, ratio);
        sheet.writeNum(row, 4, a > 10 ? 1 : 0);
        return;
    }
    const std::wstring r = std::to_wstring(row + 1);
    sheet.writeFormulaNum(row, 2, (L"A" + r + L"*2+B" + r).c_str(), product);
    sheet.writeFormulaNum(row, 3, (L"SUM(A" + r + L":B" + r + L")/(1+A" + r + L")").c_str(), ratio);
    sheet.writeFormulaStr(row, 4, (L"IF(A" + r + L">10,\"big\",\"small\")").c_str(),
                          a > 10 ? L"big" : L"small");
}

// rows over `sheets` sheets (xls holds 65,536 rows a sheet), each sheet's
// formulas naming its own rows.
inline void fillFormulas(libxl::Book& book, int rows, bool asNumbers, int sheets = 1) {
    const std::wstring name = asNumbers ? L"Numbers" : L"Formulas";
    for (int s = 0; s < sheets; ++s) {
        libxl::Sheet* sheet =
            book.addSheet(sheets == 1 ? name.c_str() : (name + std::to_wstring(s + 1)).c_str());
        for (int r = 0; r < rows / sheets; ++r) writeFormulaRow(*sheet, r, asNumbers);
    }
}

// What a formula reader saw: every cell that holds something, the sum of the
// plain numbers, and the characters of the formulas' texts (without "=")
// and of plain texts.
struct FormulaTotals {
    long cells = 0;
    double numbers = 0;
    long characters = 0;
};

inline FormulaTotals formulasRead(libxl::Book& book) {
    FormulaTotals t;
    forEachUsedCell(book, [&t](libxl::Sheet& sheet, int r, int c, libxl::CellType type) {
        if (type == libxl::CELLTYPE_EMPTY || type == libxl::CELLTYPE_BLANK) return;
        ++t.cells;
        if (sheet.isFormula(r, c)) {
            if (const wchar_t* f = sheet.readFormula(r, c)) t.characters += std::wcslen(f);
        } else if (type == libxl::CELLTYPE_NUMBER) {
            t.numbers += sheet.readNum(r, c);
        } else if (type == libxl::CELLTYPE_STRING) {
            if (const wchar_t* s = sheet.readStr(r, c)) t.characters += std::wcslen(s);
        }
    });
    return t;
}

}  // namespace bench
