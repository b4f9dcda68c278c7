// Sheet names stay unique ignoring case through every change of the sheet
// list, and checking them costs no more for the ten-thousandth sheet than
// for the first.
#include <gtest/gtest.h>

#include <string>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

class SheetNameIndex : public ::testing::TestWithParam<bool> {
protected:
    BookPtr book = makeBook(GetParam());
};

INSTANTIATE_TEST_SUITE_P(Kit, SheetNameIndex, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

TEST_P(SheetNameIndex, NamesStayUniqueThroughEveryChange) {
    libxl::Sheet* a = book->addSheet(L"Alpha");
    libxl::Sheet* b = book->addSheet(L"Beta");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(book->addSheet(L"ALPHA"), nullptr);

    // A sheet may take its own name in another case, not another sheet's.
    EXPECT_TRUE(a->setName(L"alpha"));
    EXPECT_FALSE(a->setName(L"BETA"));
    EXPECT_STREQ(book->getSheetName(0), L"alpha");
    // The old name is free once renamed, the new one taken.
    EXPECT_TRUE(b->setName(L"Gamma"));
    EXPECT_NE(book->addSheet(L"beta"), nullptr);
    EXPECT_EQ(book->addSheet(L"GAMMA"), nullptr);

    // Deleting frees the name.
    ASSERT_TRUE(book->delSheet(0));
    EXPECT_NE(book->addSheet(L"Alpha"), nullptr);
    EXPECT_EQ(book->addSheet(L"Alpha"), nullptr);
}

TEST_P(SheetNameIndex, ALoadForgetsTheNamesOfTheSheetsItDiscards) {
    book->addSheet(L"Kept")->writeNum(0, 0, 1);
    const char* data = nullptr;
    unsigned size = 0;
    ASSERT_TRUE(book->saveRaw(&data, &size)) << book->errorMessage();
    const std::string image(data, size);

    BookPtr other = makeBook(GetParam());
    other->addSheet(L"Gone");
    ASSERT_TRUE(other->loadRaw(image.data(), size)) << other->errorMessage();
    EXPECT_NE(other->addSheet(L"Gone"), nullptr) << "a discarded sheet's name is free";
    EXPECT_EQ(other->addSheet(L"KEPT"), nullptr) << "a loaded sheet's name is taken";

    ASSERT_TRUE(other->loadInfoRaw(image.data(), size)) << other->errorMessage();
    EXPECT_NE(other->addSheet(L"Gone"), nullptr);
    EXPECT_EQ(other->addSheet(L"kept"), nullptr);
}

TEST_P(SheetNameIndex, TwentyThousandSheetsByName) {
    for (int i = 0; i < 20000; ++i)
        ASSERT_NE(book->addSheet((L"S" + std::to_wstring(i)).c_str()), nullptr) << i;
    EXPECT_EQ(book->addSheet(L"s19999"), nullptr);
    EXPECT_EQ(book->sheetCount(), 20000);
}

}  // namespace
