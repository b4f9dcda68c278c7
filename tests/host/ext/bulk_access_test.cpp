// What list transfer leans on to move long lists: results handed over
// instead of copied, texts read where they are held, whole rows and columns
// of views, and values reset in place.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "extcomp.h"

namespace {

EXTqlist numberedList(int rows) {
    EXTqlist list;
    list.addCol(fftInteger, 0, 0, std::u32string(U"n"));
    list.addCol(fftCharacter, 0, 0, std::u32string(U"t"));
    for (int r = 1; r <= rows; ++r) {
        list.insertRow();
        EXTfldval cell;
        list.getColValRef(r, 1, cell, qtrue);
        cell.setLong(r);
        list.getColValRef(r, 2, cell, qtrue);
        cell.setChar(std::u32string(U"row ") + char32_t(U'0' + r % 10));
    }
    return list;
}

TEST(BulkAccessTest, MovedResultTakesTheRowsAndLeavesTheValueEmpty) {
    EXTCompInfo eci;
    EXTqlist list = numberedList(3);
    const listData* rows = list.data().get();
    EXTfldval value;
    value.setList(&list);
    list = EXTqlist();  // the value alone holds the rows
    EXTParamInfo* record = ECOaddParam(&eci, std::move(value));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mData.type, fftList);
    EXPECT_EQ(record->mData.list.get(), rows);  // taken over, not copied
    EXPECT_EQ(value.getType(), fftEmpty);
    // A second result replaces the first in the same record.
    EXTfldval number;
    number.setLong(4);
    EXPECT_EQ(ECOaddParam(&eci, std::move(number)), record);
    EXPECT_EQ(record->mData.type, fftInteger);
    EXPECT_EQ(ECOgetParamCount(&eci), 0);
}

TEST(BulkAccessTest, MovedResultIsCopiedWhenItsStorageIsNotItsOwn) {
    EXTqlist list = numberedList(2);
    {
        // Rows still shared with a list object: the record gets its own copy,
        // so later changes through the list object do not reach it.
        EXTCompInfo eci;
        EXTfldval value;
        value.setList(&list);
        EXTParamInfo* record = ECOaddParam(&eci, std::move(value));
        EXPECT_NE(record->mData.list.get(), list.data().get());
        list.insertRow();
        EXPECT_EQ(record->mData.list->rows.size(), 2u);
        EXPECT_EQ(value.getType(), fftList);
    }
    {
        // A view of storage held elsewhere: copied, the storage untouched.
        EXTCompInfo eci;
        fldvalData held;
        EXTfldval view(&held);
        view.setReadOnly(false);
        view.setChar(std::u32string(U"kept"));
        EXTParamInfo* record = ECOaddParam(&eci, std::move(view));
        EXPECT_EQ(record->mData.text, U"kept");
        EXPECT_EQ(held.text, U"kept");
    }
}

TEST(BulkAccessTest, CharTextIsTheHeldTextOfCharactersAndConstantsOnly) {
    EXTfldval v;
    v.setChar(std::u32string(U"abc\U0001F600"));
    ASSERT_NE(v.charText(), nullptr);
    EXPECT_EQ(*v.charText(), U"abc\U0001F600");
    v.setConstant(U"kName", 5);
    ASSERT_NE(v.charText(), nullptr);
    EXPECT_EQ(*v.charText(), U"kName");
    v.setLong(12);
    EXPECT_EQ(v.charText(), nullptr);
    EXPECT_EQ(v.textForm(), U"12");

    // Taking a text over respects a read-only view.
    fldvalData held;
    EXTfldval view(&held);
    view.setChar(std::u32string(U"refused"));
    EXPECT_EQ(held.type, fftEmpty);
}

TEST(BulkAccessTest, ResetClearsEveryPartOfTheOldValue) {
    fldvalData d;
    d.reset(fftCharacter);
    d.text = U"a long text that needs heap storage";
    d.binary = {1, 2, 3};
    d.list = std::make_shared<listData>();
    d.num = 2.5;
    d.date.year = 2020;
    d.reset(fftDate, dpTime);
    EXPECT_EQ(d.type, fftDate);
    EXPECT_EQ(d.subtype, dpTime);
    EXPECT_TRUE(d.text.empty());
    EXPECT_TRUE(d.binary.empty());
    EXPECT_EQ(d.list, nullptr);
    EXPECT_EQ(d.num, 0);
    EXPECT_EQ(d.date, datestamptype());
}

TEST(BulkAccessTest, ColumnWalkShowsEveryCellOfTheColumnInRowOrder) {
    for (int rows : {0, 1, 3, 4, 8, 9, 40}) {  // around the fetch distances
        SCOPED_TRACE(rows);
        const EXTqlist list = numberedList(rows);
        std::vector<std::pair<qlong, qlong>> seen;
        list.forEachInColumn(1, [&](qlong row, const EXTfldval& cell) {
            EXPECT_TRUE(cell.isReadOnly());
            seen.push_back({row, cell.getLong()});
        });
        ASSERT_EQ(seen.size(), std::size_t(rows));
        for (int r = 1; r <= rows; ++r) EXPECT_EQ(seen[r - 1], std::make_pair(qlong(r), qlong(r)));
        int texts = 0;
        list.forEachInColumn(2,
                             [&](qlong, const EXTfldval& cell) { texts += cell.getType() == fftCharacter; });
        EXPECT_EQ(texts, rows);
        int outside = 0;
        list.forEachInColumn(0, [&](qlong, const EXTfldval&) { ++outside; });
        list.forEachInColumn(3, [&](qlong, const EXTfldval&) { ++outside; });
        EXPECT_EQ(outside, 0);
    }
}

TEST(BulkAccessTest, RowViewsWriteTheirCellsAndStayValidOverAppends) {
    EXTqlist list = numberedList(2);
    std::vector<EXTfldval> views;
    EXPECT_FALSE(list.getRowValRefs(0, views, qtrue));
    EXPECT_FALSE(list.getRowValRefs(3, views, qtrue));
    ASSERT_TRUE(list.getRowValRefs(2, views, qtrue));
    ASSERT_EQ(views.size(), 2u);
    for (int i = 0; i < 50; ++i) list.insertRow();
    views[0].setLong(77);
    views[1].setChar(std::u32string(U"changed"));
    EXTfldval check;
    list.getColVal(2, 1, check);
    EXPECT_EQ(check.getLong(), 77);
    list.getColVal(2, 2, check);
    EXPECT_EQ(check.textForm(), U"changed");

    ASSERT_TRUE(list.getRowValRefs(1, views, qfalse));
    views[0].setLong(5);  // read-only: refused
    list.getColVal(1, 1, check);
    EXPECT_EQ(check.getLong(), 1);
}

}  // namespace
