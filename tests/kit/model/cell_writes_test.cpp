// Text cells written by pool id behave as writeStr does: same refusals and
// reasons, same format rules, the same text handed back.
#include "kit/model/cell_writes.h"

#include <gtest/gtest.h>

#include "book_fixture.h"

namespace kit_model_test {
namespace {

using kit::model::CellWrites;
using kit::model::SheetImpl;
using kit::model::StringPool;

SheetImpl& impl(libxl::Sheet* sheet) {
    return dynamic_cast<SheetImpl&>(*sheet);
}

TEST(CellWrites, InternRefusesTextsPastTheBooksLimit) {
    BookPtr book = makeBook(false);
    SheetImpl& s = impl(book->addSheet(L"S"));
    StringPool::Id id = 0;
    EXPECT_TRUE(CellWrites::intern(s, std::wstring(32767, L'a'), id));
    EXPECT_FALSE(CellWrites::intern(s, std::wstring(32768, L'a'), id));
}

TEST(CellWrites, WritesLikeWriteStr) {
    BookPtr book = makeBook(false);
    libxl::Sheet* sheet = book->addSheet(L"S");
    SheetImpl& s = impl(sheet);
    libxl::Format* bold = book->addFormat();
    StringPool::Id id = 0;
    ASSERT_TRUE(CellWrites::intern(s, L"text", id));

    ASSERT_TRUE(CellWrites::writeStr(s, 0, 0, id, bold));
    EXPECT_STREQ(L"text", sheet->readStr(0, 0));
    EXPECT_EQ(bold, sheet->cellFormat(0, 0));
    EXPECT_STREQ("ok", book->errorMessage());

    // No format given: the cell keeps the one it had, as with writeStr.
    sheet->writeNum(1, 0, 5, bold);
    ASSERT_TRUE(CellWrites::writeStr(s, 1, 0, id, nullptr));
    EXPECT_EQ(libxl::CELLTYPE_STRING, sheet->cellType(1, 0));
    EXPECT_EQ(bold, sheet->cellFormat(1, 0));

    // Same text, same pointer: the id is the book's own.
    EXPECT_EQ(sheet->readStr(0, 0), sheet->readStr(1, 0));
}

TEST(CellWrites, RefusesWhatWriteStrRefuses) {
    BookPtr book = makeBook(false);
    BookPtr other = makeBook(false);
    libxl::Sheet* sheet = book->addSheet(L"S");
    SheetImpl& s = impl(sheet);
    StringPool::Id id = 0;
    ASSERT_TRUE(CellWrites::intern(s, L"text", id));
    struct Case {
        int row, col;
        libxl::Format* format;
    } cases[] = {{65536, 0, nullptr}, {0, 256, nullptr}, {-1, 0, nullptr}, {0, 0, other->addFormat()}};
    for (const Case& c : cases) {
        EXPECT_FALSE(sheet->writeStr(c.row, c.col, L"text", c.format));
        const std::string reason = err(*book);
        EXPECT_FALSE(CellWrites::writeStr(s, c.row, c.col, id, c.format));
        EXPECT_EQ(reason, err(*book));
    }
    EXPECT_EQ(libxl::CELLTYPE_EMPTY, sheet->cellType(0, 0));

    ASSERT_TRUE(book->delSheet(0));
    EXPECT_FALSE(CellWrites::writeStr(s, 0, 0, id, nullptr));
    EXPECT_STREQ("sheet no longer belongs to the book", book->errorMessage());
}

}  // namespace
}  // namespace kit_model_test
