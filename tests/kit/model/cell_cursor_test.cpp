// Lookups on the row last looked up take a short cut; it must never outlive
// the row it points into.
#include <gtest/gtest.h>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

TEST(KitCellCursor, LookupsAfterTheRowMovesOrEmpties) {
    BookPtr book = makeBook(true);
    libxl::Sheet* sheet = book->addSheet(L"S");
    for (int col = 0; col < 6; col += 2) sheet->writeNum(300, col, col);
    ASSERT_EQ(sheet->readNum(300, 4), 4);  // the cursor now sits on row 300

    sheet->clear(300, 300, 0, 10);  // frees the row and its block
    EXPECT_EQ(sheet->cellType(300, 4), libxl::CELLTYPE_EMPTY);
    EXPECT_EQ(sheet->nextCol(300, -1), -1);

    sheet->writeNum(300, 1, 7);
    sheet->writeNum(300, 5, 8);
    EXPECT_EQ(sheet->nextCol(300, -1), 1);
    EXPECT_EQ(sheet->nextCol(300, 1), 5);
    sheet->writeNum(300, 3, 9);  // inserted under the cursor
    EXPECT_EQ(sheet->nextCol(300, 1), 3);
    EXPECT_EQ(sheet->readNum(300, 5), 8);

    sheet->removeRow(0, 0);  // row 300 becomes 299
    EXPECT_EQ(sheet->cellType(300, 5), libxl::CELLTYPE_EMPTY);
    EXPECT_EQ(sheet->readNum(299, 5), 8);
    sheet->insertRow(0, 299);  // and 599, in another block
    EXPECT_EQ(sheet->cellType(299, 3), libxl::CELLTYPE_EMPTY);
    EXPECT_EQ(sheet->readNum(599, 3), 9);
    EXPECT_EQ(sheet->nextRow(-1), 599);
}

}  // namespace
