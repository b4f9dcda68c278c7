/*
 * Checks how a book keeps defined names set with setDefinedName, read back through the
 * definedNames helper as lines of name, formula, scope (-1 for the workbook) and a hidden flag. A
 * name whose formula is one absolute area also becomes a named range of that sheet, and print
 * names that fit become the sheet's print settings instead of stored names. The tests also cover
 * replacing and deleting by name and scope, refused input, formulas following inserted or removed
 * rows, renamed or deleted sheets, and copied sheets. Each test runs once for each book type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_fixture.h"
#include "support/name_lines.h"

using namespace kit_model_test;

namespace {

using Names = std::vector<std::string>;

using zxl_test::definedNames;

// Every test starts from a book with sheet S at index 0 and sheet "My T" at index 1, whose space
// makes formulas quote its name.
class DefinedNames : public ::testing::TestWithParam<bool> {
protected:
    // book is declared before sheet and other, so it is made before they are added to it.
    BookPtr book = makeBook(GetParam());
    libxl::Sheet* sheet = book->addSheet(L"S");
    libxl::Sheet* other = book->addSheet(L"My T");
};

INSTANTIATE_TEST_SUITE_P(Kit, DefinedNames, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

TEST_P(DefinedNames, EveryFormulaIsKeptAndOneAbsoluteAreaIsARange) {
    ASSERT_TRUE(book->setDefinedName(L"rate", L"=0.2"));
    ASSERT_TRUE(book->setDefinedName(L"twice", L"S!$B$1*2", 0));
    ASSERT_TRUE(book->setDefinedName(L"both", L"S!$A$1:$A$2,'My T'!$C$3"));
    ASSERT_TRUE(book->setDefinedName(L"cell", L"'My T'!$B$1", libxl::SCOPE_WORKBOOK, true));
    ASSERT_TRUE(book->setDefinedName(L"relative", L"S!B1"));
    ASSERT_TRUE(book->setDefinedName(L"elsewhere", L"[1]Other!$A$1"));
    ASSERT_TRUE(book->setDefinedName(L"_xlnm.Sheet_Title", L"\"S\"", 0));
    EXPECT_EQ(definedNames(*book),
              (Names{"rate=0.2 scope=-1", "twice=S!$B$1*2 scope=0", "both=S!$A$1:$A$2,'My T'!$C$3 scope=-1",
                     "cell='My T'!$B$1 scope=-1 hidden", "relative=S!B1 scope=-1",
                     "elsewhere=[1]Other!$A$1 scope=-1", "_xlnm.Sheet_Title=\"S\" scope=0"}));
    // Only the absolute area is a range of its sheet.
    EXPECT_EQ(sheet->namedRangeSize(), 0);
    // Only "cell" counts: "both" has two areas, "relative" is not absolute and "twice" is
    // arithmetic.
    ASSERT_EQ(other->namedRangeSize(), 1);
    int r1, r2, c1, c2;
    EXPECT_STREQ(other->namedRange(0, &r1, &r2, &c1, &c2), L"cell");
    // $B$1 is row 0, column 1, given as rows first, then columns.
    EXPECT_EQ(std::vector<int>({r1, r2, c1, c2}), std::vector<int>({0, 0, 1, 1}));
    // A range set on a sheet reads back as its formula.
    ASSERT_TRUE(sheet->setNamedRange(L"block", 1, 2, 0, 3));
    // Rows 1 to 2 and columns 0 to 3 read back as $A$2:$D$3, with the sheet name quoted and the
    // sheet's index as scope, listed after the names before it.
    EXPECT_EQ(definedNames(*book).back(), "block='S'!$A$2:$D$3 scope=0");
}

TEST_P(DefinedNames, RedefiningReplacesInItsScopeAndDeletingRemoves) {
    ASSERT_TRUE(book->setDefinedName(L"x", L"1"));
    ASSERT_TRUE(book->setDefinedName(L"x", L"2", 1));
    // Matching ignores case, so this replaces the workbook "x" and keeps the new spelling.
    ASSERT_TRUE(book->setDefinedName(L"X", L"S!$A$1"));  // was a formula, now a range
    ASSERT_EQ(book->definedNameSize(), 2);
    EXPECT_EQ(definedNames(*book)[0], "X='S'!$A$1 scope=-1");
    EXPECT_EQ(sheet->namedRangeSize(), 1);
    // No "x" exists in scope 0, so nothing is deleted.
    EXPECT_FALSE(book->delDefinedName(L"x", 0));
    EXPECT_TRUE(book->delDefinedName(L"x", 1));
    // With no scope given the workbook name is deleted, found as "X" whatever the case.
    EXPECT_TRUE(book->delDefinedName(L"x"));
    EXPECT_EQ(book->definedNameSize(), 0);
    EXPECT_EQ(sheet->namedRangeSize(), 0);
    EXPECT_FALSE(book->delDefinedName(L"x"));
}

// One name in many scopes is many names; after some are deleted, redefining
// those left still replaces each in its own scope, whichever case it comes in.
TEST_P(DefinedNames, ANameInManyScopesIsReplacedInItsOwnAfterDeletions) {
    for (int i = 0; i < 6; ++i) book->addSheet((L"T" + std::to_wstring(i)).c_str());
    // With eight sheets this defines "v" in nine scopes, -1 to 7, with values 9 to 17.
    for (int scope = -1; scope < book->sheetCount(); ++scope)
        ASSERT_TRUE(book->setDefinedName(L"v", std::to_wstring(scope + 10).c_str(), scope));
    ASSERT_EQ(book->definedNameSize(), book->sheetCount() + 1);
    ASSERT_TRUE(book->delDefinedName(L"V", 0));
    ASSERT_TRUE(book->delSheet(3));  // takes the name local to it, and moves those after it
    // After sheet 3 is deleted seven sheets are left; a name once local to sheet 4 is now in scope
    // 3 and becomes 103.
    for (int scope = -1; scope < book->sheetCount(); ++scope)
        ASSERT_TRUE(book->setDefinedName(L"V", std::to_wstring(scope + 100).c_str(), scope));
    // Replaced names keep their places, so the workbook name stays first.
    std::vector<std::string> expected = {"V=99 scope=-1"};
    for (int scope = 1; scope < book->sheetCount(); ++scope)
        expected.push_back("V=" + std::to_string(scope + 100) + " scope=" + std::to_string(scope));
    expected.push_back("V=100 scope=0");  // deleted before, so defined anew
    EXPECT_EQ(definedNames(*book), expected);
}

TEST_P(DefinedNames, RefusalsSayWhy) {
    struct Case {
        const wchar_t* name;
        const wchar_t* formula;
        int scope;
    } cases[] = {{nullptr, L"1", libxl::SCOPE_WORKBOOK},
                 {L"ok", nullptr, libxl::SCOPE_WORKBOOK},
                 {L"ok", L"", libxl::SCOPE_WORKBOOK},
                 {L"ok", L"=", libxl::SCOPE_WORKBOOK},
                 {L"A1", L"1", libxl::SCOPE_WORKBOOK},
                 {L"a b", L"1", libxl::SCOPE_WORKBOOK},
                 {L"ok", L"1", 2},
                 {L"ok", L"1", libxl::SCOPE_UNDEFINED}};
    for (const Case& c : cases) {
        EXPECT_FALSE(book->setDefinedName(c.name, c.formula, c.scope));
        EXPECT_STRNE(book->errorMessage(), "ok");
    }
    EXPECT_FALSE(book->setDefinedName(L"long", std::wstring(8193, L'1').c_str()));
    EXPECT_EQ(book->definedNameSize(), 0);
    // With no names, index 0 gives nullptr.
    EXPECT_EQ(book->definedName(0), nullptr);
}

TEST_P(DefinedNames, PrintNamesThatFitBecomePrintSettings) {
    int r1, r2, c1, c2;
    ASSERT_TRUE(book->setDefinedName(L"_xlnm.Print_Area", L"S!$B$2:$C$5", 0));
    ASSERT_TRUE(sheet->printArea(&r1, &r2, &c1, &c2));
    // $B$2:$C$5 is rows 1 to 4 and columns 1 to 2.
    EXPECT_EQ(std::vector<int>({r1, r2, c1, c2}), std::vector<int>({1, 4, 1, 2}));
    ASSERT_TRUE(book->setDefinedName(L"_xlnm.Print_Titles", L"S!$A:$B,S!$1:$2", 0));
    ASSERT_TRUE(sheet->printRepeatRows(&r1, &r2));
    ASSERT_TRUE(sheet->printRepeatCols(&c1, &c2));
    // Columns A:B and rows 1:2 both become 0 to 1; neither print name is kept as a defined name.
    EXPECT_EQ(std::vector<int>({r1, r2, c1, c2}), std::vector<int>({0, 1, 0, 1}));
    EXPECT_EQ(book->definedNameSize(), 0);

    // Two areas do not fit the setting: the name keeps its text, until the setting is set again.
    ASSERT_TRUE(book->setDefinedName(L"_xlnm.Print_Area", L"S!$A$1:$B$2,S!$D$1:$E$2", 0));
    EXPECT_FALSE(sheet->printArea(&r1, &r2, &c1, &c2));
    EXPECT_EQ(definedNames(*book), (Names{"_xlnm.Print_Area=S!$A$1:$B$2,S!$D$1:$E$2 scope=0"}));
    sheet->setPrintArea(0, 0, 0, 0);
    EXPECT_EQ(book->definedNameSize(), 0);
    // A print area on another sheet than the name's scope is no print setting of either.
    ASSERT_TRUE(book->setDefinedName(L"_xlnm.Print_Area", L"S!$A$1", 1));
    EXPECT_FALSE(other->printArea(&r1, &r2, &c1, &c2));
    EXPECT_EQ(book->definedNameSize(), 1);
    other->clearPrintArea();
    EXPECT_EQ(book->definedNameSize(), 0);
}

TEST_P(DefinedNames, FormulasFollowRowsAndSheets) {
    ASSERT_TRUE(book->setDefinedName(L"twice", L"S!$B$1*2+'My T'!$A$1"));
    // Inserting rows 0 to 1 moves $B$1 down two rows to $B$3.
    ASSERT_TRUE(sheet->insertRow(0, 1));
    EXPECT_EQ(definedNames(*book)[0], "twice=S!$B$3*2+'My T'!$A$1 scope=-1");
    ASSERT_TRUE(sheet->insertRow(0, 0, false));  // names stay where they are
    EXPECT_EQ(definedNames(*book)[0], "twice=S!$B$3*2+'My T'!$A$1 scope=-1");
    // Removing column A of "My T" removes the cell that $A$1 named, so that reference becomes
    // #REF!.
    ASSERT_TRUE(other->removeCol(0, 0));
    EXPECT_EQ(definedNames(*book)[0], "twice=S!$B$3*2+#REF! scope=-1");
    ASSERT_TRUE(sheet->setName(L"Data"));
    // The new name needs no quotes, so none are written.
    EXPECT_EQ(definedNames(*book)[0], "twice=Data!$B$3*2+#REF! scope=-1");
    ASSERT_TRUE(book->delSheet(0));
    EXPECT_EQ(definedNames(*book)[0].find("Data"), std::string::npos);
}

TEST_P(DefinedNames, LocalNamesComeWithACopiedSheet) {
    ASSERT_TRUE(book->setDefinedName(L"twice", L"S!$B$1*2", 0));
    ASSERT_TRUE(book->setDefinedName(L"global", L"S!$B$1*3"));
    // The copy becomes sheet 2; the local name comes with it, pointing at the copy, while the
    // workbook name is not copied.
    libxl::Sheet* copy = book->addSheet(L"Copy", sheet);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(definedNames(*book),
              (Names{"twice=S!$B$1*2 scope=0", "global=S!$B$1*3 scope=-1", "twice=Copy!$B$1*2 scope=2"}));
}

TEST_P(DefinedNames, DiagonalDirectionWithoutAStyleGetsAThinLine) {
    libxl::Format* f = book->addFormat();
    f->setBorderDiagonal(libxl::BORDERDIAGONAL_BOTH);
    // A diagonal direction set with no style gets a thin line; a style set earlier is kept.
    EXPECT_EQ(f->borderDiagonalStyle(), libxl::BORDERSTYLE_THIN);
    libxl::Format* dashed = book->addFormat();
    dashed->setBorderDiagonalStyle(libxl::BORDERSTYLE_DASHED);
    dashed->setBorderDiagonal(libxl::BORDERDIAGONAL_UP);
    EXPECT_EQ(dashed->borderDiagonalStyle(), libxl::BORDERSTYLE_DASHED);
    // Removing the direction, or choosing no line afterwards, is the caller's to make.
    f->setBorderDiagonal(libxl::BORDERDIAGONAL_NONE);
    EXPECT_EQ(f->borderDiagonalStyle(), libxl::BORDERSTYLE_THIN);
    dashed->setBorderDiagonalStyle(libxl::BORDERSTYLE_NONE);
    EXPECT_EQ(dashed->borderDiagonal(), libxl::BORDERDIAGONAL_UP);
    EXPECT_EQ(dashed->borderDiagonalStyle(), libxl::BORDERSTYLE_NONE);
}

}  // namespace
