// The codecs walk a sheet through its row cursor: it must visit the same
// cells, in the same order, as a walk through the public interface, after
// any edits.
#include "model/row_cursor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "book_fixture.h"
#include "model/sheet_impl.h"

using namespace kit_model_test;
using kit::model::CellKind;

namespace {

using Visit = std::tuple<int, int, int>;  // row, column, kind (formulas apart)

// Reports a cell's kind as an int on one scale with the cursor side. Formulas get 100, outside the
// cell-type values, so a formula cell never matches a plain cell of its result's type:
// writeFormulaNum(…, 2) gives 100, not CELLTYPE_NUMBER.
int kindOf(libxl::Sheet& sheet, int row, int col) {
    return sheet.isFormula(row, col) ? 100 : static_cast<int>(sheet.cellType(row, col));
}

// Maps the cursor's CellKind onto the scale the sheet-side kindOf uses. An unlisted kind gives -1,
// which no sheet-side kind equals, so it shows up as a mismatch.
int kindOf(const kit::model::Cell& cell) {
    switch (cell.kind) {
        case CellKind::Number:
            return libxl::CELLTYPE_NUMBER;
        case CellKind::String:
            return libxl::CELLTYPE_STRING;
        case CellKind::Boolean:
            return libxl::CELLTYPE_BOOLEAN;
        case CellKind::Blank:
            return libxl::CELLTYPE_BLANK;
        case CellKind::Error:
            return libxl::CELLTYPE_ERROR;
        case CellKind::Formula:
            return 100;
    }
    return -1;
}

// The reference walk: nextRow(-1) and nextCol(r, -1) give the first row and column, each later
// call gives the one after its argument, and a negative answer ends the loop.
std::vector<Visit> throughInterface(libxl::Sheet& sheet) {
    std::vector<Visit> visits;
    for (int r = sheet.nextRow(-1); r >= 0; r = sheet.nextRow(r))
        for (int c = sheet.nextCol(r, -1); c >= 0; c = sheet.nextCol(r, c))
            visits.emplace_back(r, c, kindOf(sheet, r, c));
    return visits;
}

// The cursor needs the concrete SheetImpl. Any other sheet fails the expectation and yields an
// empty list, so the comparison fails instead of crashing.
std::vector<Visit> throughCursor(libxl::Sheet& sheet) {
    auto* impl = dynamic_cast<kit::model::SheetImpl*>(&sheet);
    EXPECT_NE(impl, nullptr);
    std::vector<Visit> visits;
    if (!impl) return visits;
    kit::model::RowCursor cursor(impl->cells());
    // Before the first nextRow the cursor is on no row, so nextCell must answer null.
    EXPECT_EQ(cursor.nextCell(), nullptr);  // no row yet
    while (cursor.nextRow()) {
        while (const kit::model::Cell* cell = cursor.nextCell())
            visits.emplace_back(cursor.row(), cell->col, kindOf(*cell));
    }
    // Once exhausted, further calls must keep answering the end rather than start over.
    EXPECT_FALSE(cursor.nextRow());  // stays at the end
    EXPECT_EQ(cursor.nextCell(), nullptr);
    return visits;
}

TEST(KitRowCursor, EmptySheetHasNoRows) {
    BookPtr book = makeBook(true);
    libxl::Sheet* sheet = book->addSheet(L"S");
    EXPECT_TRUE(throughCursor(*sheet).empty());
    sheet->writeNum(5, 5, 1);
    // Clearing the only cell must leave no empty row for the cursor to report.
    sheet->clear(5, 5, 5, 5);
    EXPECT_TRUE(throughCursor(*sheet).empty());
}

TEST(KitRowCursor, AgreesWithTheInterfaceWalkThroughEdits) {
    BookPtr book = makeBook(true);
    libxl::Sheet* sheet = book->addSheet(L"S");
    // A fixed seed makes every run apply the same 3000 edits, so a failure at a given step
    // reproduces.
    std::mt19937 rng(11);
    for (int step = 0; step < 3000; ++step) {
        // Rows 0–699 and columns 0–39 keep the edits dense enough that writes, clears and row
        // shifts often hit the same cells.
        int row = static_cast<int>(rng() % 700), col = static_cast<int>(rng() % 40);
        switch (rng() % 8) {
            case 0:
                sheet->writeStr(row, col, L"t");
                break;
            case 1:
                sheet->writeBool(row, col, true);
                break;
            case 2:
                sheet->writeFormulaNum(row, col, L"1+1", 2);
                break;
            case 3:
                sheet->writeBlank(row, col, book->format(0));
                break;
            case 4:
                // Clears a block of 4 rows by 6 columns, which can empty whole rows.
                sheet->clear(row, row + 3, col, col + 5);
                break;
            case 5:
                // Row shifts happen only when this case falls on a multiple of 50, so they stay
                // rare next to cell writes.
                if (step % 50 == 0) sheet->insertRow(row, row + 1);
                break;
            case 6:
                if (step % 50 == 0) sheet->removeRow(row, row);
                break;
            default:
                sheet->writeNum(row, col, step);
        }
        // Compares mid-run at steps 0, 500, …, 2500, and once more after the loop.
        if (step % 500 == 0) {
            sheet->readNum(row, col);  // leaves the store's own position somewhere
            ASSERT_EQ(throughCursor(*sheet), throughInterface(*sheet)) << "after step " << step;
        }
    }
    EXPECT_EQ(throughCursor(*sheet), throughInterface(*sheet));
    // Guards against a vacuous pass where both walks return nothing.
    EXPECT_FALSE(throughCursor(*sheet).empty());
}

TEST(KitRowCursor, RowsAtTheEdgesOfTheSheet) {
    BookPtr book = makeBook(true);
    libxl::Sheet* sheet = book->addSheet(L"S");
    sheet->writeNum(0, 0, 1);
    // 16383 and 1048575 are the last column and row of an xlsx sheet.
    sheet->writeNum(0, 16383, 2);
    sheet->writeNum(1048575, 7, 3);
    sheet->writeNum(255, 1, 4);  // the last row of a block, then the first of the next
    sheet->writeNum(256, 1, 5);
    // The expected order is by row, then column, not by write order: row 1048575 was written
    // before rows 255 and 256 but comes last.
    std::vector<Visit> want = {{0, 0, libxl::CELLTYPE_NUMBER},
                               {0, 16383, libxl::CELLTYPE_NUMBER},
                               {255, 1, libxl::CELLTYPE_NUMBER},
                               {256, 1, libxl::CELLTYPE_NUMBER},
                               {1048575, 7, libxl::CELLTYPE_NUMBER}};
    EXPECT_EQ(throughCursor(*sheet), want);
}

}  // namespace
