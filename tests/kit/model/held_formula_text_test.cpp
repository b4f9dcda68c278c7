// The text readFormula hands out stays valid until the next call on its own
// sheet: the kit's own readers of formula texts (a save in the book's format,
// a sheet copy into this or another book, a dump, formulas following lines
// moved on another sheet) leave it alone. Run under AddressSanitizer a text
// freed behind the caller's back fails as a use after free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_fixture.h"
#include "kit/model/dump.h"

using namespace kit_model_test;

namespace {

class HeldFormulaText : public ::testing::TestWithParam<bool> {
protected:
    BookPtr book = makeBook(GetParam());
};

INSTANTIATE_TEST_SUITE_P(Kit, HeldFormulaText, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

std::wstring longSum(int terms) {
    std::wstring text = L"B1";
    for (int i = 1; i < terms; ++i) text += L"+B1";
    return text;
}

TEST_P(HeldFormulaText, OutlivesSavesCopiesAndReadsOfOtherCells) {
    libxl::Sheet* sheet = book->addSheet(L"S");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->writeFormula(0, 0, L"SUM(B1:B2)"));
    // Longer than any buffer A1's text fits in: a reader widening it into
    // A1's buffer must grow, and so free, that buffer.
    const std::wstring longer = longSum(200);
    ASSERT_TRUE(sheet->writeFormulaNum(1, 0, longer.c_str(), 200));
    ASSERT_TRUE(sheet->writeFormula(2, 0, L"\"\u00e9t\u00e9\"&B1"));
    ASSERT_TRUE(sheet->writeNum(0, 1, 1));
    ASSERT_TRUE(sheet->writeStr(0, 2, L"text"));
    libxl::Sheet* other = book->addSheet(L"Other");
    ASSERT_NE(other, nullptr);

    const wchar_t* held = sheet->readFormula(0, 0);
    ASSERT_NE(held, nullptr);
    const std::wstring expected = held;
    ASSERT_EQ(expected, L"SUM(B1:B2)");

    const char* data = nullptr;
    unsigned size = 0;
    ASSERT_TRUE(book->saveRaw(&data, &size)) << err(*book);
    EXPECT_EQ(std::wstring(held), expected) << "after a save";

    libxl::Sheet* copy = book->addSheet(L"Copy", sheet);
    ASSERT_NE(copy, nullptr) << err(*book);
    EXPECT_EQ(std::wstring(held), expected) << "after a copy within the book";
    BookPtr elsewhere = makeBook(GetParam());
    libxl::Sheet* foreign = elsewhere->addSheet(L"Copy", sheet);
    ASSERT_NE(foreign, nullptr) << err(*elsewhere);
    EXPECT_EQ(std::wstring(held), expected) << "after a copy into another book";

    EXPECT_FALSE(kit::model::dumpBook(*book).empty());
    EXPECT_TRUE(other->insertRow(0, 0));  // every sheet's formulas follow
    EXPECT_EQ(sheet->readNum(0, 1), 1);
    EXPECT_STREQ(sheet->readStr(0, 2), L"text");
    EXPECT_STREQ(copy->readFormula(1, 0), longer.c_str());
    EXPECT_STREQ(foreign->readFormula(1, 0), longer.c_str());
    ASSERT_TRUE(book->saveRaw(&data, &size)) << err(*book);
    EXPECT_EQ(std::wstring(held), expected) << "after a dump, moved lines, reads and another save";

    // What was saved and copied is each cell's own text.
    BookPtr again = makeBook(GetParam());
    ASSERT_TRUE(again->loadRaw(data, size)) << err(*again);
    for (libxl::Sheet* read : {again->getSheet(0), again->getSheet(2), foreign}) {
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->readFormula(0, 0), L"SUM(B1:B2)");
        EXPECT_STREQ(read->readFormula(1, 0), longer.c_str());
        EXPECT_STREQ(read->readFormula(2, 0), L"\"\u00e9t\u00e9\"&B1");
    }
}

// Texts named by their place in the sheet's arenas read back as written
// across many chunks, long and short, narrow and wide texts mixed.
TEST_P(HeldFormulaText, EveryTextReadsBackAcrossManyChunks) {
    libxl::Sheet* sheet = book->addSheet(L"S");
    ASSERT_NE(sheet, nullptr);
    std::vector<std::wstring> texts;
    for (int row = 0; row < 6000; ++row) {
        std::wstring text = row % 3 == 2 ? L"\"\u03a9\"&B" : L"\"\u00e9\"&B";
        text += std::to_wstring(row + 1);
        if (row % 500 == 7) text += L"+" + longSum(1400);  // over 4,000 characters
        texts.push_back(text);
        ASSERT_TRUE(sheet->writeFormula(row, 0, text.c_str())) << err(*book);
    }
    for (int row = 0; row < 6000; ++row) {
        const wchar_t* read = sheet->readFormula(row, 0);
        ASSERT_NE(read, nullptr) << row;
        EXPECT_EQ(std::wstring(read), texts[static_cast<std::size_t>(row)]) << row;
    }
}

}  // namespace
