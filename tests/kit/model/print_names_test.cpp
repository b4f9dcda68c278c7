/*
 * Checks sheet print settings, protection and defined names for both book types, with each test
 * starting from sheets S and T. Out-of-range settings are refused and keep the previous value, and
 * protection stores only a 16-bit password hash. Names are validated and scoped to a sheet or to
 * the workbook. Each sheet lists the names whose range sits on it, and deleting a sheet drops the
 * names tied to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

class PrintAndNames : public ::testing::TestWithParam<bool> {
protected:
    BookPtr book = makeBook(GetParam());
    libxl::Sheet* sheet = book->addSheet(L"S");
    libxl::Sheet* other = book->addSheet(L"T");
};

INSTANTIATE_TEST_SUITE_P(Kit, PrintAndNames, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

TEST_P(PrintAndNames, SettingsOutsideTheirRangeAreRefused) {
    // Zoom 9 is refused, keeping the default 100 and setting an error message; 400 is accepted and
    // resets the message to ok.
    sheet->setZoom(9);
    EXPECT_EQ(sheet->zoom(), 100);
    EXPECT_STRNE(book->errorMessage(), "ok");
    sheet->setZoom(400);
    EXPECT_EQ(sheet->zoom(), 400);
    EXPECT_STREQ(book->errorMessage(), "ok");
    sheet->setPrintZoom(401);
    EXPECT_EQ(sheet->printZoom(), 100);
    sheet->setPrintZoom(10);
    EXPECT_EQ(sheet->printZoom(), 10);
    // 256 characters is one too many for a header; 255 is accepted.
    EXPECT_FALSE(sheet->setHeader(std::wstring(256, L'h').c_str()));
    EXPECT_STREQ(sheet->header(), L"");
    EXPECT_TRUE(sheet->setHeader(std::wstring(255, L'h').c_str(), 0.3));
    EXPECT_DOUBLE_EQ(sheet->headerMargin(), 0.3);
    EXPECT_TRUE(sheet->setFooter(L"&P of &N"));
    EXPECT_STREQ(sheet->footer(), L"&P of &N");
    // A negative margin makes setFooter fail.
    EXPECT_FALSE(sheet->setFooter(L"x", -1));
    sheet->setMarginLeft(-0.1);
    // The negative left margin is ignored, so 0.75 stays.
    EXPECT_DOUBLE_EQ(sheet->marginLeft(), 0.75);
    sheet->setMarginLeft(1.25);
    EXPECT_DOUBLE_EQ(sheet->marginLeft(), 1.25);
    sheet->setPaper(libxl::PAPER_A4);
    EXPECT_EQ(sheet->paper(), libxl::PAPER_A4);
    // Codes beyond the listed ones are printers' sizes (66: A2) and kept.
    sheet->setPaper(static_cast<libxl::Paper>(66));
    EXPECT_EQ(sheet->paper(), 66);
    sheet->setPaper(libxl::PAPER_A4);
    // -1 and 0x10000 fall outside the accepted codes, so A4 stays.
    for (int code : {-1, 0x10000}) {
        sheet->setPaper(static_cast<libxl::Paper>(code));
        EXPECT_EQ(sheet->paper(), libxl::PAPER_A4) << code;
    }
    // rowFirst 5 lies after rowLast 1, so the call is refused and no print area exists.
    sheet->setPrintArea(5, 1, 0, 0);
    EXPECT_FALSE(sheet->printArea(nullptr, nullptr, nullptr, nullptr));
    sheet->setPrintRepeatCols(0, 1);
    int c1, c2;
    EXPECT_TRUE(sheet->printRepeatCols(&c1, &c2));
    EXPECT_EQ(c2, 1);
    sheet->clearPrintRepeats();
    EXPECT_FALSE(sheet->printRepeatCols(&c1, &c2));
}

TEST_P(PrintAndNames, ProtectionKeepsOnlyTheHash) {
    struct Case {
        const wchar_t* password;
        unsigned short hash;
    } cases[] = {{L"password", 0x83AF}, {L"abc", 0xCC1A}, {L"Test123", 0xD888}, {L"x", 0xCEBA}, {L"", 0}};
    for (const Case& c : cases) {
        // Each call replaces the previous hash; the empty password gives hash 0.
        sheet->setProtect(true, c.password);
        EXPECT_TRUE(sheet->protect());
        EXPECT_EQ(sheet->passwordHash(), c.hash);
    }
    sheet->setProtect(true, nullptr, libxl::PROT_ALL);
    EXPECT_EQ(sheet->passwordHash(), 0);
    EXPECT_EQ(sheet->protectOptions(), libxl::PROT_ALL);
    // A hash can be set directly, without a password.
    sheet->setPasswordHash(0x1234);
    EXPECT_EQ(sheet->passwordHash(), 0x1234);
    sheet->setProtect(false);
    EXPECT_FALSE(sheet->protect());
}

TEST_P(PrintAndNames, NameValidation) {
    struct Case {
        const wchar_t* name;
        bool accepted;
    } cases[] = {
        {L"Total", true},     {L"_x", true},     {L"\\path", true},
        {L"a.b_c1", true},    {L"A1", false},    {L"xfd1", false},
        {L"XFE1", true},      {L"R1C1", false},  {L"r", false},
        {L"C", false},        {L"R2", false},    {L"RC", false},
        {L"1abc", false},     {L"a b", false},   {L"a-b", false},
        {L"", false},         {L"ab\\c", false}, {L"Tax2024", false} /* column TAX */,
        {L"Taxes2024", true}, {L"Größe", true},  {L"Ñandú", true},
        {L"Сумма", true},     {L"合計", true},   {L"a\u00A0b", false},
    };
    // Names that read as A1 or R1C1 references are refused: xfd1 and Tax2024 name cells, while
    // XFE1 lies past the last column.
    for (const Case& c : cases) {
        EXPECT_EQ(sheet->setNamedRange(c.name, 0, 0, 0, 0), c.accepted)
            << std::string(c.name, c.name + wcslen(c.name));
    }
    // A 256-character name, a null name, rows in reverse order and scope 9 are each refused.
    EXPECT_FALSE(sheet->setNamedRange(std::wstring(256, L'n').c_str(), 0, 0, 0, 0));
    EXPECT_FALSE(sheet->setNamedRange(nullptr, 0, 0, 0, 0));
    EXPECT_FALSE(sheet->setNamedRange(L"Fine", 2, 1, 0, 0));
    EXPECT_FALSE(sheet->setNamedRange(L"Fine", 0, 0, 0, 0, 9));
}

TEST_P(PrintAndNames, ScopesAndListing) {
    ASSERT_TRUE(sheet->setNamedRange(L"Local", 0, 1, 0, 1));                          // local to S
    ASSERT_TRUE(sheet->setNamedRange(L"Global", 2, 2, 2, 2, libxl::SCOPE_WORKBOOK));  // on S
    ASSERT_TRUE(other->setNamedRange(L"Local", 3, 3, 3, 3));         // same name, other scope
    ASSERT_TRUE(other->setNamedRange(L"OnT", 4, 4, 4, 4, 0, true));  // scope S, range on T
    // A sheet lists the names whose range lies on it, whatever their scope: S holds Local and
    // Global, and T holds its own Local and OnT.
    EXPECT_EQ(sheet->namedRangeSize(), 2);
    EXPECT_EQ(other->namedRangeSize(), 2);
    int r1, r2, c1, c2, scope;
    bool hidden;
    // Index 1 is the second name defined on the sheet.
    EXPECT_STREQ(sheet->namedRange(1, &r1, &r2, &c1, &c2, &scope, &hidden), L"Global");
    EXPECT_EQ(scope, libxl::SCOPE_WORKBOOK);
    EXPECT_STREQ(other->namedRange(1, &r1, &r2, &c1, &c2, &scope, &hidden), L"OnT");
    EXPECT_EQ(scope, 0);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(sheet->namedRange(2, &r1, &r2, &c1, &c2), nullptr);
    // Redefining in the same scope replaces, ignoring case.
    ASSERT_TRUE(sheet->setNamedRange(L"LOCAL", 7, 7, 7, 7));
    EXPECT_EQ(sheet->namedRangeSize(), 2);
    // The replacement keeps its place in the list and takes the new spelling and range.
    EXPECT_STREQ(sheet->namedRange(0, &r1, &r2, &c1, &c2), L"LOCAL");
    EXPECT_EQ(r1, 7);
    // Without a scope, the lookup is local to S, where no Global exists.
    EXPECT_FALSE(sheet->delNamedRange(L"Global"));  // not local
    EXPECT_TRUE(sheet->delNamedRange(L"Global", libxl::SCOPE_WORKBOOK));
    // Deletion matches the name regardless of case.
    EXPECT_TRUE(other->delNamedRange(L"local"));
    EXPECT_EQ(other->namedRangeSize(), 1);
    // Deleting a sheet drops the names on it and the names local to it.
    ASSERT_TRUE(book->delSheet(0));
    // OnT lay on T but was local to S, so it goes with S.
    EXPECT_EQ(other->namedRangeSize(), 0);
}

}  // namespace
