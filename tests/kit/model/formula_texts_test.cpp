#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

class FormulaTexts : public ::testing::TestWithParam<bool> {
protected:
    BookPtr book = makeBook(GetParam());
};

INSTANTIATE_TEST_SUITE_P(Kit, FormulaTexts, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

// Texts written in runs of equal ones (some beyond ASCII, some beyond a byte), over each other and on other
// cells, each read back as its cell's own.
TEST_P(FormulaTexts, EachCellKeepsItsOwnTextThroughRepeatsAndRewrites) {
    libxl::Sheet* sheet = book->addSheet(L"S");
    ASSERT_NE(sheet, nullptr);
    const std::vector<std::wstring> texts = {L"A9+1",
                                             L"A9+1",
                                             L"A9+2",
                                             L"A9+1",
                                             L"SUM(A9:B9)",
                                             L"A9+2",
                                             L"\"\u00e9\u00ff\"&A9",
                                             L"\"\u03a9\U0001F600\"&A9",
                                             L"\"\u00e9\"&A9"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(sheet->writeFormula(static_cast<int>(i), 0, texts[i].c_str()));
        ASSERT_TRUE(sheet->writeFormula(0, 1, texts[i].c_str()));  // one cell rewritten each time
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_STREQ(sheet->readFormula(static_cast<int>(i), 0), texts[i].c_str());
    EXPECT_STREQ(sheet->readFormula(0, 1), texts.back().c_str());
    sheet->insertRow(0, 0);
    EXPECT_STREQ(sheet->readFormula(1, 0), L"A10+1");
    EXPECT_STREQ(sheet->readFormula(5, 0), L"SUM(A10:B10)");
}

// A copy holds its own texts: they outlive the sheet they came from.
TEST_P(FormulaTexts, ACopyKeepsItsTextsWhenTheSourceIsDeleted) {
    libxl::Sheet* source = book->addSheet(L"S");
    ASSERT_TRUE(source->writeFormula(0, 0, L"B1*2"));
    ASSERT_TRUE(source->writeFormula(1, 0, L"B2*2"));
    libxl::Sheet* copy = book->addSheet(L"C", source);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(book->delSheet(0));
    EXPECT_STREQ(copy->readFormula(0, 0), L"B1*2");
    EXPECT_STREQ(copy->readFormula(1, 0), L"B2*2");
}

}  // namespace
