// Host lists: columns, rows, views of cells.
#include <gtest/gtest.h>

#include "extcomp.h"

namespace {

// addCol answers the new column's number and insertRow the new row's; insertRow(0) appends, while
// a position past the last row answers 0 and adds nothing. Column 3 does not exist, so getCol
// fails.
TEST(QlistTest, ColumnsAndRows) {
    EXTqlist list;
    EXPECT_EQ(1, list.addCol(fftCharacter, 0, 255, std::u32string(U"name")));
    EXPECT_EQ(2, list.addCol(fftInteger, 0, 0, std::u32string(U"count")));
    EXPECT_EQ(1, list.insertRow());
    EXPECT_EQ(2, list.insertRow(0));
    EXPECT_EQ(2, list.rowCnt());
    std::u32string name;
    ASSERT_TRUE(list.getCol(2, name));
    EXPECT_EQ(U"count", name);
    ffttype type;
    qshort subtype;
    qlong maxLen;
    ASSERT_TRUE(list.getColType(1, type, subtype, maxLen));
    EXPECT_EQ(fftCharacter, type);
    EXPECT_EQ(255, maxLen);
    EXPECT_FALSE(list.getCol(3, name));
    EXPECT_EQ(0, list.insertRow(9));
}

TEST(QlistTest, WritableViewWritesTheCellAndSurvivesAppends) {
    EXTqlist list;
    list.addCol(fftInteger, 0, 0, std::u32string(U"n"));
    list.insertRow();
    EXTfldval cell;
    // With qtrue the view stays tied to row 1 column 1 even after 100 rows are appended, so
    // setLong lands in the list.
    ASSERT_TRUE(list.getColValRef(1, 1, cell, qtrue));
    for (int i = 0; i < 100; ++i) list.insertRow();
    cell.setLong(5);
    EXTfldval copy;
    ASSERT_TRUE(list.getColVal(1, 1, copy));
    EXPECT_EQ(5, copy.getLong());
}

TEST(QlistTest, ReadOnlyViewAndOutOfRange) {
    EXTqlist list;
    list.addCol(fftInteger, 0, 0, std::u32string(U"n"));
    list.insertRow();
    EXTfldval cell;
    // With qfalse, writes through the view are dropped and the new integer cell still reads 0. Row
    // 2, column 0 and row 0 are all out of range.
    ASSERT_TRUE(list.getColValRef(1, 1, cell, qfalse));
    cell.setLong(5);
    EXTfldval copy;
    list.getColVal(1, 1, copy);
    EXPECT_EQ(0, copy.getLong());
    EXPECT_FALSE(list.getColValRef(2, 1, cell, qtrue));
    EXPECT_FALSE(list.getColValRef(1, 0, cell, qtrue));
    EXPECT_FALSE(list.getColVal(0, 1, copy));
}

TEST(QlistTest, ValueSharesTheListObject) {
    EXTqlist list;
    list.addCol(fftCharacter, 0, 0, std::u32string(U"c"));
    EXTfldval v;
    // With these flags the value is row-typed and shares the list object, so a row inserted
    // afterwards is seen through getList.
    v.setList(&list, qtrue, qtrue);
    EXPECT_EQ(fftRow, v.getType());
    list.insertRow();
    EXTqlist back;
    v.getList(back);
    EXPECT_EQ(1, back.rowCnt());
    EXTfldval notAList;
    notAList.setLong(1);
    // getList on a value that holds no list empties back, which had one row.
    notAList.getList(back);
    EXPECT_EQ(0, back.rowCnt());
}

}  // namespace
