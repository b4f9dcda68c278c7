/*
 * Tests, for each book type, the layout of a single sheet: its defaults, column and row settings
 * kept as runs, merges, page breaks, splits and outline levels. It also checks how inserting and
 * removing rows and columns moves cells, formats, comments, merges, heights, breaks, print
 * settings, named ranges, formulas and pictures. Each test starts with a fresh book holding a
 * sheet "S". maxRow and maxCol give the last valid index for the book type, so the edge cases run
 * against that type's limits.
 */
#include <gtest/gtest.h>

#include <string>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

class Layout : public ::testing::TestWithParam<bool> {
protected:
    BookPtr book = makeBook(GetParam());
    libxl::Sheet* sheet = book->addSheet(L"S");
    // A true parameter selects the larger grid, which matches the 20-pixel default row height
    // checked below.
    int maxRow() const { return GetParam() ? 1048575 : 65535; }
    int maxCol() const { return GetParam() ? 16383 : 255; }
};

INSTANTIATE_TEST_SUITE_P(Kit, Layout, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

TEST_P(Layout, DefaultsOfANewSheet) {
    EXPECT_DOUBLE_EQ(sheet->colWidth(0), 8.43);
    EXPECT_EQ(sheet->colWidthPx(0), 64);
    EXPECT_DOUBLE_EQ(sheet->rowHeight(0), GetParam() ? 15 : 12.75);
    EXPECT_EQ(sheet->rowHeightPx(0), GetParam() ? 20 : 17);
    // An index outside the sheet gives -1 instead of a size.
    EXPECT_EQ(sheet->colWidth(maxCol() + 1), -1);
    EXPECT_EQ(sheet->rowHeight(-1), -1);
    EXPECT_DOUBLE_EQ(sheet->marginLeft(), 0.75);
    EXPECT_DOUBLE_EQ(sheet->marginRight(), 0.75);
    EXPECT_DOUBLE_EQ(sheet->marginTop(), 1);
    EXPECT_DOUBLE_EQ(sheet->marginBottom(), 1);
    EXPECT_DOUBLE_EQ(sheet->headerMargin(), 0.5);
    EXPECT_DOUBLE_EQ(sheet->footerMargin(), 0.5);
    EXPECT_EQ(sheet->zoom(), 100);
    EXPECT_EQ(sheet->printZoom(), 100);
    EXPECT_TRUE(sheet->displayGridlines());
    EXPECT_FALSE(sheet->printGridlines());
    EXPECT_EQ(sheet->paper(), libxl::PAPER_DEFAULT);
    EXPECT_TRUE(sheet->groupSummaryBelow());
    EXPECT_TRUE(sheet->groupSummaryRight());
    EXPECT_FALSE(sheet->protect());
    EXPECT_EQ(sheet->passwordHash(), 0);
    EXPECT_STREQ(sheet->header(), L"");
    EXPECT_EQ(sheet->hidden(), libxl::SHEETSTATE_VISIBLE);
}

// Columns 1..3 share one width and format, so they form one run. Column 4 is hidden and forms a
// second run, so colInfoSize is 2.
TEST_P(Layout, ColumnAndRowSettingsReadBackAsRuns) {
    libxl::Format* format = book->addFormat();
    EXPECT_TRUE(sheet->setCol(1, 3, 20, format));
    EXPECT_TRUE(sheet->setCol(4, 4, 20, format, true));
    EXPECT_TRUE(sheet->setRow(2, 30, nullptr, true));
    EXPECT_DOUBLE_EQ(sheet->colWidth(2), 20);
    EXPECT_EQ(sheet->colWidthPx(2), 145);
    EXPECT_EQ(sheet->colFormat(3), format);
    EXPECT_TRUE(sheet->colHidden(4));
    EXPECT_EQ(sheet->rowHeightPx(2), 40);
    EXPECT_TRUE(sheet->rowHidden(2));
    ASSERT_EQ(sheet->colInfoSize(), 2);
    int first, last, level;
    double width;
    libxl::Format* f;
    bool hidden, collapsed;
    ASSERT_TRUE(sheet->colInfo(0, &first, &last, &width, &f, &hidden, &level, &collapsed));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(f, format);
    EXPECT_FALSE(hidden);
    ASSERT_TRUE(sheet->colInfo(1, &first, &last, &width, &f, &hidden, &level, &collapsed));
    EXPECT_EQ(first, 4);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(sheet->colInfo(2, &first, &last, &width, &f, &hidden, &level, &collapsed));
    // nextRowInfo(-1) returns the first row with its own settings, and asking past it returns -1
    // once none are left.
    EXPECT_EQ(sheet->nextRowInfo(-1), 2);
    EXPECT_EQ(sheet->nextRowInfo(2), -1);
    double height;
    EXPECT_TRUE(sheet->rowInfo(2, &height, &f, &hidden, &level, &collapsed));
    EXPECT_EQ(height, 30);
    EXPECT_FALSE(sheet->rowInfo(3, &height, &f, &hidden, &level, &collapsed));
    // Back to defaults removes the settings.
    EXPECT_TRUE(sheet->setRow(2, -1));
    EXPECT_EQ(sheet->nextRowInfo(-1), -1);
}

// A reversed column span, a column or row past the limit, width 256 and height 410 are each
// refused, and none of them leaves a setting behind.
TEST_P(Layout, BadColumnAndRowSettingsAreRefused) {
    EXPECT_FALSE(sheet->setCol(3, 1, 10));
    EXPECT_FALSE(sheet->setCol(0, maxCol() + 1, 10));
    EXPECT_FALSE(sheet->setCol(0, 0, 256));
    EXPECT_FALSE(sheet->setRow(maxRow() + 1, 10));
    EXPECT_FALSE(sheet->setRow(0, 410));
    EXPECT_EQ(sheet->colInfoSize(), 0);
    EXPECT_EQ(sheet->nextRowInfo(-1), -1);
}

// Merges cannot overlap. The second one shares cell (1,1) with the first, and one-cell or reversed
// areas are refused too. Touching an existing merge without overlap is allowed.
TEST_P(Layout, MergesDoNotOverlap) {
    EXPECT_TRUE(sheet->setMerge(0, 1, 0, 1));
    EXPECT_FALSE(sheet->setMerge(1, 2, 1, 2));
    EXPECT_FALSE(sheet->setMerge(5, 5, 5, 5));
    EXPECT_FALSE(sheet->setMerge(3, 2, 0, 0));
    EXPECT_TRUE(sheet->setMerge(2, 2, 0, 3));
    EXPECT_EQ(sheet->mergeSize(), 2);
    int r1, r2, c1, c2;
    // getMerge finds a merge from any cell inside it, not only from its top-left corner.
    EXPECT_TRUE(sheet->getMerge(1, 1, &r1, &r2, &c1, &c2));
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(c2, 1);
    EXPECT_FALSE(sheet->getMerge(3, 3, &r1, &r2, &c1, &c2));
    EXPECT_TRUE(sheet->delMerge(2, 3));
    EXPECT_FALSE(sheet->delMerge(2, 3));
    EXPECT_EQ(sheet->mergeSize(), 1);
}

// The one-column merge over rows 10..109 sits among 100 short merges, yet a lookup at row 100, 90
// rows below its start, still finds it.
TEST_P(Layout, TallMergesAreFoundFromAnyRow) {
    for (int row = 0; row < 200; row += 2) ASSERT_TRUE(sheet->setMerge(row, row + 1, 0, 1));
    ASSERT_TRUE(sheet->setMerge(10, 109, 5, 5));
    int r1 = -1, r2 = -1, c1 = -1, c2 = -1;
    EXPECT_TRUE(sheet->getMerge(100, 5, &r1, &r2, &c1, &c2));
    EXPECT_EQ(r1, 10);
    EXPECT_EQ(r2, 109);
    // This area overlaps the tall merge in column 5. The next one, moved one column left, fits.
    EXPECT_FALSE(sheet->setMerge(60, 61, 4, 5));
    EXPECT_TRUE(sheet->setMerge(60, 61, 3, 4));
    EXPECT_TRUE(sheet->getMerge(151, 1, &r1, &r2, &c1, &c2));
    EXPECT_EQ(r1, 150);
    EXPECT_FALSE(sheet->getMerge(110, 5, &r1, &r2, &c1, &c2));
    EXPECT_TRUE(sheet->delMerge(100, 5));
    EXPECT_FALSE(sheet->getMerge(100, 5, &r1, &r2, &c1, &c2));
    // 100 short merges plus the tall one plus the one at 60..61, minus the one deleted, gives 101.
    EXPECT_EQ(sheet->mergeSize(), 101);
}

// Horizontal breaks are kept in row order, so break 4 comes first even though it was added second.
// An index past the end gives -1, and false removes a break.
TEST_P(Layout, PageBreaksSplitAndOutlines) {
    EXPECT_TRUE(sheet->setHorPageBreak(9));
    EXPECT_TRUE(sheet->setHorPageBreak(4));
    EXPECT_TRUE(sheet->setVerPageBreak(2));
    EXPECT_EQ(sheet->getHorPageBreakSize(), 2);
    EXPECT_EQ(sheet->getHorPageBreak(0), 4);
    EXPECT_EQ(sheet->getHorPageBreak(2), -1);
    EXPECT_TRUE(sheet->setHorPageBreak(4, false));
    EXPECT_EQ(sheet->getHorPageBreakSize(), 1);
    EXPECT_FALSE(sheet->setVerPageBreak(maxCol() + 1));
    // The loop adds 1025 breaks, which with the break at 9 makes 1026.
    for (int row = 100; row < 1125; ++row) ASSERT_TRUE(sheet->setHorPageBreak(row));
    EXPECT_FALSE(sheet->setHorPageBreak(2000));  // 1026 breaks at most
    EXPECT_EQ(sheet->getHorPageBreakSize(), 1026);
    EXPECT_TRUE(sheet->setHorPageBreak(9));  // already there
    for (int row = 100; row < 1125; ++row) sheet->setHorPageBreak(row, false);

    int row = -1, col = -1;
    EXPECT_FALSE(sheet->splitInfo(&row, &col));
    sheet->split(2, 1);
    EXPECT_TRUE(sheet->splitInfo(&row, &col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 1);

    // Rows 1..4 get level 1. Grouping rows 2..3 with the default collapse raises them to level 2
    // and hides them, while row 1 stays visible.
    EXPECT_TRUE(sheet->groupRows(1, 4, false));
    EXPECT_TRUE(sheet->groupRows(2, 3));
    bool collapsed = false;
    EXPECT_EQ(sheet->rowOutlineLevel(1, &collapsed), 1);
    EXPECT_FALSE(collapsed);
    EXPECT_EQ(sheet->rowOutlineLevel(2, &collapsed), 2);
    EXPECT_TRUE(collapsed);
    EXPECT_TRUE(sheet->rowHidden(2));
    EXPECT_FALSE(sheet->rowHidden(1));
    EXPECT_EQ(sheet->rowOutlineLevel(5), 0);
    // Five groupings of column 0 and two of columns 0..1 reach level 7 for column 0 and level 2
    // for column 1. An eighth grouping is refused.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sheet->groupCols(0, 0, false));
    EXPECT_TRUE(sheet->groupCols(0, 1, false));
    EXPECT_TRUE(sheet->groupCols(0, 1, false));  // level 7
    EXPECT_FALSE(sheet->groupCols(0, 1, false));
    EXPECT_EQ(sheet->colOutlineLevel(0), 7);
    EXPECT_EQ(sheet->colOutlineLevel(1), 2);
    EXPECT_TRUE(sheet->setRowOutlineLevel(8, 3, true));
    // Level 8 is refused, and row 8 keeps level 3.
    EXPECT_FALSE(sheet->setRowOutlineLevel(8, 8, true));
    EXPECT_EQ(sheet->rowOutlineLevel(8, &collapsed), 3);
}

TEST_P(Layout, InsertRowMovesEverythingAnchoredBelow) {
    libxl::Format* format = book->addFormat();
    sheet->writeNum(0, 0, 1);
    sheet->writeNum(5, 0, 2, format);
    sheet->writeComment(5, 0, L"note");
    sheet->setMerge(4, 6, 1, 2);  // straddles the insertion point: grows
    sheet->setMerge(8, 9, 0, 0);  // below: moves
    sheet->setRow(5, 33);
    sheet->setHorPageBreak(7);
    sheet->setPrintArea(0, 10, 0, 3);
    sheet->setPrintRepeatRows(6, 6);
    sheet->setNamedRange(L"Below", 5, 5, 0, 0);
    sheet->setNamedRange(L"Above", 0, 0, 0, 0);

    // Two rows go in at row 5. Row 5 moves to 7 with its format, comment and height. The merge
    // over 4..6 spans the insertion point and grows to 4..8, while the one at 8..9 moves to
    // 10..11. The break moves 7 to 9, the print area's end 10 to 12, the repeated rows 6 to 8 and
    // "Below" 5 to 7, while "Above" stays.
    ASSERT_TRUE(sheet->insertRow(5, 6));
    EXPECT_EQ(sheet->readNum(0, 0), 1);
    EXPECT_EQ(sheet->cellType(5, 0), libxl::CELLTYPE_EMPTY);
    EXPECT_EQ(sheet->readNum(7, 0), 2);
    EXPECT_EQ(sheet->cellFormat(7, 0), format);
    EXPECT_STREQ(sheet->readComment(7, 0), L"note");
    int r1, r2, c1, c2;
    ASSERT_TRUE(sheet->getMerge(4, 1, &r1, &r2, &c1, &c2));
    EXPECT_EQ(r1, 4);
    EXPECT_EQ(r2, 8);
    ASSERT_TRUE(sheet->getMerge(10, 0, &r1, &r2, &c1, &c2));
    EXPECT_EQ(r1, 10);
    EXPECT_EQ(r2, 11);
    EXPECT_EQ(sheet->rowHeight(7), 33);
    EXPECT_EQ(sheet->getHorPageBreak(0), 9);
    ASSERT_TRUE(sheet->printArea(&r1, &r2, &c1, &c2));
    EXPECT_EQ(r2, 12);
    ASSERT_TRUE(sheet->printRepeatRows(&r1, &r2));
    EXPECT_EQ(r1, 8);
    int scope;
    bool hidden;
    ASSERT_STREQ(sheet->namedRange(0, &r1, &r2, &c1, &c2, &scope, &hidden), L"Below");
    EXPECT_EQ(r1, 7);
    ASSERT_STREQ(sheet->namedRange(1, &r1, &r2, &c1, &c2, &scope, &hidden), L"Above");
    EXPECT_EQ(r1, 0);
}

TEST_P(Layout, RemoveRowDropsWhatItCoversAndShrinksWhatStraddles) {
    sheet->writeNum(2, 0, 1);
    sheet->writeNum(3, 0, 2);
    sheet->writeNum(6, 0, 3);
    sheet->setMerge(1, 4, 0, 0);  // shrinks to 1-2
    sheet->setMerge(3, 3, 1, 2);  // inside: gone
    sheet->setNamedRange(L"Inside", 3, 4, 0, 0);
    sheet->setNamedRange(L"After", 6, 6, 0, 0);
    sheet->setNamedRange(L"Kept", 6, 6, 1, 1);
    // Rows 3..4 go: row 6 moves to 4, the merge 1..4 loses two rows, and the merge and name lying
    // wholly inside the deleted rows are dropped. "After" becomes index 0, and "Kept" is the
    // second name left.
    ASSERT_TRUE(sheet->removeRow(3, 4));
    EXPECT_EQ(sheet->readNum(2, 0), 1);
    EXPECT_EQ(sheet->readNum(4, 0), 3);
    EXPECT_EQ(sheet->cellType(6, 0), libxl::CELLTYPE_EMPTY);
    ASSERT_EQ(sheet->mergeSize(), 1);
    int r1, r2, c1, c2;
    sheet->merge(0, &r1, &r2, &c1, &c2);
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(r2, 2);
    ASSERT_EQ(sheet->namedRangeSize(), 2);
    EXPECT_STREQ(sheet->namedRange(0, &r1, &r2, &c1, &c2), L"After");
    EXPECT_EQ(r1, 4);
}

TEST_P(Layout, NamesStayWhenNotAskedToFollow) {
    sheet->setNamedRange(L"Fixed", 5, 5, 0, 0);
    ASSERT_TRUE(sheet->insertRow(0, 0, false));
    int r1, r2, c1, c2;
    sheet->namedRange(0, &r1, &r2, &c1, &c2);
    EXPECT_EQ(r1, 5);
}

TEST_P(Layout, InsertAndRemoveColumns) {
    sheet->writeStr(0, 1, L"b");
    sheet->writeStr(0, 3, L"d");
    sheet->setCol(3, 3, 30);
    sheet->setMerge(0, 1, 2, 4);
    sheet->setVerPageBreak(3);
    sheet->setNamedRange(L"Col", 0, 0, 3, 3);
    // One column goes in at C. Column 3 moves to 4 with its text, width and break. The merge
    // starting at column 2 moves to 3..5 instead of growing, and column 1 stays.
    ASSERT_TRUE(sheet->insertCol(2, 2));
    EXPECT_STREQ(sheet->readStr(0, 1), L"b");
    EXPECT_STREQ(sheet->readStr(0, 4), L"d");
    EXPECT_EQ(sheet->colWidth(4), 30);
    EXPECT_EQ(sheet->getVerPageBreak(0), 4);
    int r1, r2, c1, c2;
    sheet->merge(0, &r1, &r2, &c1, &c2);
    EXPECT_EQ(c1, 3);
    EXPECT_EQ(c2, 5);
    // Removing columns A..B drops "b" and moves "d" and the named column from 4 to 2.
    ASSERT_TRUE(sheet->removeCol(0, 1));
    EXPECT_STREQ(sheet->readStr(0, 2), L"d");
    EXPECT_EQ(sheet->cellType(0, 1), libxl::CELLTYPE_EMPTY);
    sheet->namedRange(0, &r1, &r2, &c1, &c2);
    EXPECT_EQ(c1, 2);
}

// With a cell in the last row or column, any insert would push it off the sheet and is refused
// with the cell kept. A reversed span and a negative index are refused too.
TEST_P(Layout, InsertThatWouldPushCellsOffTheSheetIsRefused) {
    sheet->writeNum(maxRow(), 0, 1);
    EXPECT_FALSE(sheet->insertRow(0, 0));
    EXPECT_EQ(sheet->readNum(maxRow(), 0), 1);
    sheet->writeNum(0, maxCol(), 1);
    EXPECT_FALSE(sheet->insertCol(0, 0));
    EXPECT_FALSE(sheet->insertRow(3, 2));
    EXPECT_FALSE(sheet->removeCol(-1, 0));
}

TEST_P(Layout, FormulaCellsSurviveMoves) {
    sheet->writeFormulaNum(3, 0, L"A1+1", 2);
    sheet->writeFormulaStr(4, 0, L"\"x\"", L"x");
    // Two rows at the top move the formula at row 3 to row 5 with A1 rewritten to A3, and the
    // string formula at row 4 to row 6 with its cached "x" kept. Removing row 5 then deletes the
    // first formula and brings the string formula up to row 5.
    sheet->insertRow(0, 1);
    EXPECT_STREQ(sheet->readFormula(5, 0), L"A3+1");
    EXPECT_STREQ(sheet->readStr(6, 0), L"x");
    sheet->removeRow(5, 5);
    EXPECT_STREQ(sheet->readStr(5, 0), L"x");
    sheet->writeFormula(0, 0, L"1");
    EXPECT_STREQ(sheet->readFormula(0, 0), L"1");
}

TEST_P(Layout, PicturesFollowRowsAndReportTheirCorner) {
    // A 1x1 PNG header is enough for the model.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0,   130, 0,    0,    0,    45,   8, 6, 0, 0,  0,   0,   0,   0};
    // The first picture added to the book gets id 0.
    int id = book->addPicture2(reinterpret_cast<const char*>(png), sizeof png);
    ASSERT_EQ(id, 0);
    // The picture is anchored at row 2, column B, at scale 1 with a 5-pixel x offset. getPicture
    // returns the picture's id.
    sheet->setPicture(2, 1, id, 1.0, 5, 0);
    int rowTop, colLeft, rowBottom, colRight, w, h, x, y;
    ASSERT_EQ(sheet->getPicture(0, &rowTop, &colLeft, &rowBottom, &colRight, &w, &h, &x, &y), 0);
    EXPECT_EQ(w, 130);
    EXPECT_EQ(h, 45);
    EXPECT_EQ(colRight, 3);   // 5 + 130 px over 64-px columns from B
    EXPECT_EQ(rowBottom, 4);  // 45 px over rows of 20 (xlsx) or 17 (xls) px
    sheet->setPicture2(0, 0, id, 10, 10);
    // Scale 2.0 doubles the width to 260, so this third placement differs from the first.
    sheet->setPicture(0, 0, id, 2.0);
    EXPECT_EQ(sheet->pictureSize(), 3);
    sheet->getPicture(2, nullptr, nullptr, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 260);
    // One row inserted at the top moves the first picture's top row from 2 to 3.
    sheet->insertRow(0, 0);
    sheet->getPicture(0, &rowTop);
    EXPECT_EQ(rowTop, 3);
    // Id 7 was never added, so nothing is placed and index 3 gives -1.
    sheet->setPicture(0, 0, 7);
    EXPECT_EQ(sheet->pictureSize(), 3);
    EXPECT_EQ(sheet->getPicture(3), -1);
}

}  // namespace
