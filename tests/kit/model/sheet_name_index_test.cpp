// Sheet names stay unique ignoring case through every change of the sheet
// list, and checking them costs no more for the ten-thousandth sheet than
// for the first.
#include <gtest/gtest.h>

#include <string>

#include "book_fixture.h"
#include "support/name_lines.h"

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

// A name's area finds its sheet by the sheet's name of the moment, in any
// case, and a name's scope is its sheet's index of the moment.
TEST_P(SheetNameIndex, NamesFindSheetsByTheirCurrentNameAndPlace) {
    book->addSheet(L"First");
    libxl::Sheet* middle = book->addSheet(L"Middle");
    libxl::Sheet* last = book->addSheet(L"Last");
    ASSERT_TRUE(middle->setName(L"Renamed"));
    ASSERT_TRUE(book->setDefinedName(L"onOld", L"'Middle'!$A$1"));
    ASSERT_TRUE(book->setDefinedName(L"onNew", L"RENAMED!$B$2", 2));
    ASSERT_TRUE(book->setDefinedName(L"onMissing", L"'Nowhere'!$A$1:$B$2"));
    EXPECT_EQ(middle->namedRangeSize(), 1) << "only the current name finds the sheet";
    EXPECT_EQ(zxl_test::definedNames(*book),
              (std::vector<std::string>{"onOld='Middle'!$A$1 scope=-1", "onNew='Renamed'!$B$2 scope=2",
                                        "onMissing='Nowhere'!$A$1:$B$2 scope=-1"}));

    ASSERT_TRUE(book->delSheet(0));
    EXPECT_EQ(zxl_test::definedNames(*book)[1], "onNew='Renamed'!$B$2 scope=1");
    EXPECT_TRUE(book->setDefinedName(L"onLast", L"'last'!$C$3", 1));
    EXPECT_EQ(last->namedRangeSize(), 1);
    // A sheet gone from the book is found by name no more.
    ASSERT_TRUE(book->delSheet(0));
    ASSERT_TRUE(book->setDefinedName(L"onGone", L"'Renamed'!$A$1"));
    EXPECT_EQ(zxl_test::definedNames(*book).back(), "onGone='Renamed'!$A$1 scope=-1");
}

}  // namespace
