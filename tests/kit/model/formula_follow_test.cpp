// Formulas of every sheet follow the cells they point at when rows or columns
// of a sheet are inserted or removed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "book_fixture.h"
#include "support/independent_readers.h"

using namespace kit_model_test;

namespace {

// Each test starts with two sheets, one of whose names contains a space, so references to it need
// quotes.
class FormulaFollow : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        first = book->addSheet(L"Sheet1");
        second = book->addSheet(L"My Sheet");
        ASSERT_TRUE(first && second) << err(*book);
    }

    // A missing formula comes back as a marker text, so a comparison fails with a readable value
    // instead of a null pointer.
    std::wstring formula(libxl::Sheet* sheet, int row, int col) {
        const wchar_t* text = sheet->readFormula(row, col);
        return text ? text : L"<no formula>";
    }

    // The formula text at (row, col) of sheet index of the book saved and loaded again.
    std::wstring reloadedFormula(int index, int row, int col) {
        const char* data = nullptr;
        unsigned size = 0;
        // Save and load failures come back as marker texts holding the error message, so EXPECT_EQ
        // shows why the reload failed.
        if (!book->saveRaw(&data, &size)) return L"<save failed: " + wide(err(*book)) + L">";
        // The bytes are kept in saved because SaveThenLoad's openpyxl check writes this exact
        // image to disk.
        saved.assign(data, size);
        BookPtr copy = makeBook(GetParam());
        if (!copy->loadRaw(data, size)) return L"<load failed: " + wide(err(*copy)) + L">";
        libxl::Sheet* sheet = copy->getSheet(index);
        const wchar_t* text = sheet ? sheet->readFormula(row, col) : nullptr;
        return text ? text : L"<no formula>";
    }

    static std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

    void write(libxl::Sheet* sheet, int row, int col, const wchar_t* text) {
        ASSERT_TRUE(sheet->writeFormula(row, col, text)) << err(*book);
    }

    BookPtr book = makeBook(GetParam());
    libxl::Sheet* first = nullptr;
    libxl::Sheet* second = nullptr;
    // saved holds whatever reloadedFormula saved last, so it must be called just before saved is
    // read.
    std::string saved;  // the image reloadedFormula saved
};

INSTANTIATE_TEST_SUITE_P(Kit, FormulaFollow, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

// insertRow(4, 5) adds two rows before A5: A5 becomes A7, A10 becomes A12, and the formula cell
// moves from row 10 to row 12. The uppercase SHEET1 still matches Sheet1 and keeps the spelling it
// was written with.
TEST_P(FormulaFollow, InsertedRowsMoveReferencesOnTheSheetAndFromOtherSheets) {
    write(first, 10, 1, L"SUM(A1:A10)+A5*$A$6");
    write(first, 0, 1, L"A1+'My Sheet'!A5");
    write(second, 4, 0, L"Sheet1!A5+A5+SHEET1!A3:B20");
    ASSERT_TRUE(first->insertRow(4, 5));
    EXPECT_EQ(formula(first, 12, 1), L"SUM(A1:A12)+A7*$A$8");
    EXPECT_EQ(formula(first, 0, 1), L"A1+'My Sheet'!A5");  // another sheet's cells did not move
    EXPECT_EQ(formula(second, 4, 0), L"Sheet1!A7+A5+SHEET1!A3:B22");

    // One row inserted at the top of "My Sheet" moves its A5 to A6, both seen from Sheet1 and in
    // its own formula, which itself moves from row 4 to row 5.
    ASSERT_TRUE(second->insertRow(0, 0));
    EXPECT_EQ(formula(first, 0, 1), L"A1+'My Sheet'!A6");
    EXPECT_EQ(formula(second, 5, 0), L"Sheet1!A7+A6+SHEET1!A3:B22");
}

// removeRow(4, 5) deletes A5:A6. A1:A10 shrinks to A1:A8, the single A5 and the range A5:A6 lie
// inside the deleted rows and become #REF!, A7 becomes A5, and the text in quotes stays as it is.
TEST_P(FormulaFollow, RemovedRowsShrinkRangesAndBreakReferencesIntoThem) {
    write(first, 20, 0, L"SUM(A1:A10)+A5");
    write(first, 21, 0, L"SUM(A5:A6)");
    write(second, 0, 0, L"IF(Sheet1!A7>0,Sheet1!A4,\"Sheet1!A5\")");
    ASSERT_TRUE(first->removeRow(4, 5));
    EXPECT_EQ(formula(first, 18, 0), L"SUM(A1:A8)+#REF!");
    EXPECT_EQ(formula(first, 19, 0), L"SUM(#REF!)");
    EXPECT_EQ(formula(second, 0, 0), L"IF(Sheet1!A5>0,Sheet1!A4,\"Sheet1!A5\")");
    // A formula that now holds #REF! still saves and loads.
    EXPECT_EQ(reloadedFormula(0, 18, 0), L"SUM(A1:A8)+#REF!");
}

// Removing column B turns A1:D1 into A1:C1 and C1 into B1, and the whole-column B:B breaks, while
// the whole-row 1:1 is untouched. Inserting two columns at A then shifts everything right by two.
TEST_P(FormulaFollow, ColumnsMoveLikeRows) {
    write(first, 0, 5, L"SUM(A1:D1)+C1+SUM(B:B)+SUM(1:1)");
    ASSERT_TRUE(first->removeCol(1, 1));
    EXPECT_EQ(formula(first, 0, 4), L"SUM(A1:C1)+B1+SUM(#REF!)+SUM(1:1)");
    ASSERT_TRUE(first->insertCol(0, 1));
    EXPECT_EQ(formula(first, 0, 6), L"SUM(C1:E1)+D1+SUM(#REF!)+SUM(1:1)");
}

// last is the final row in A1 numbering. A single reference to it is pushed off the sheet and
// breaks, while the range that ends there is kept as written.
TEST_P(FormulaFollow, ReferencesPushedPastTheLastRowBreak) {
    const int lastRow = GetParam() ? 1048575 : 65535;
    const std::wstring last = std::to_wstring(lastRow + 1);
    write(first, 0, 0, (L"A" + last + L"+SUM(B1:B" + last + L")").c_str());
    ASSERT_TRUE(first->insertRow(2, 2));
    EXPECT_EQ(formula(first, 0, 0), L"#REF!+SUM(B1:B" + last + L")");
}

// Two rows inserted inside the named rows 4..9 stretch the name to 4..11. Removing rows 2..5 then
// cuts off the name's top, so it starts at 2 and ends at 11 - 4 = 7, and the formula goes along
// from A5:A12 to A3:A8.
TEST_P(FormulaFollow, NamedRangesAndFormulasAgree) {
    ASSERT_TRUE(first->setNamedRange(L"Block", 4, 9, 0, 0)) << err(*book);
    write(first, 0, 1, L"SUM(A5:A10)");
    ASSERT_TRUE(first->insertRow(6, 7));
    int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    first->namedRange(0, &r1, &r2, &c1, &c2);
    EXPECT_EQ(r1, 4);
    EXPECT_EQ(r2, 11);
    EXPECT_EQ(formula(first, 0, 1), L"SUM(A5:A12)");
    ASSERT_TRUE(first->removeRow(2, 5));
    first->namedRange(0, &r1, &r2, &c1, &c2);
    EXPECT_EQ(r1, 2);
    EXPECT_EQ(r2, 7);
    EXPECT_EQ(formula(first, 0, 1), L"SUM(A3:A8)");
}

// With false as the third argument, the named range stays at row 4 while the formula cell and its
// range still move down by one row.
TEST_P(FormulaFollow, FormulasMoveEvenWhenNamedRangesStay) {
    ASSERT_TRUE(first->setNamedRange(L"Block", 4, 9, 0, 0)) << err(*book);
    write(first, 0, 1, L"SUM(A5:A10)");
    ASSERT_TRUE(first->insertRow(0, 0, false));
    int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    first->namedRange(0, &r1, &r2, &c1, &c2);
    EXPECT_EQ(r1, 4);
    EXPECT_EQ(formula(first, 1, 1), L"SUM(A6:A11)");
}

// 390 cells share one formula text, and every one of them must move, not only the first one found.
TEST_P(FormulaFollow, ManyCellsWithTheSameTextAllMove) {
    for (int row = 10; row < 400; ++row) write(first, row, 0, L"$B$1*2+B1");
    ASSERT_TRUE(first->insertRow(0, 0));
    for (int row = 11; row < 401; ++row) ASSERT_EQ(formula(first, row, 0), L"$B$2*2+B2") << row;
}

// Inserting two rows at the top moves A10 to A12, and moves SUM(A1:A9) at row 9 to SUM(A3:A11) at
// row 11.
TEST_P(FormulaFollow, SavedBookHoldsTheMovedFormulas) {
    write(first, 9, 0, L"SUM(A1:A9)");
    write(second, 0, 0, L"Sheet1!A10*2");
    ASSERT_TRUE(first->insertRow(0, 1));
    EXPECT_EQ(reloadedFormula(1, 0, 0), L"Sheet1!A12*2");
    EXPECT_EQ(reloadedFormula(0, 11, 0), L"SUM(A3:A11)");
    if (!GetParam()) return;  // xlrd does not read formula text
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);

    // An independent reader sees the same texts.
    std::string path = ::testing::TempDir() + "kit_model_formula_follow.xlsx";
    // The image that the last reloadedFormula call saved is written out for the Python reader to
    // open.
    std::ofstream(path, std::ios::binary) << saved;
    // The script prints the two formula cells. stderr goes into the same output, so a failure in
    // the reader shows up as a mismatch with its error text.
    std::string command = std::string(ZXL_PYTHON) +
                          " -c \"import openpyxl,sys; b=openpyxl.load_workbook(sys.argv[1]); "
                          "print(b['Sheet1']['A12'].value); print(b['My Sheet']['A1'].value)\" '" +
                          path + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
        pclose(pipe);
    }
    // The temporary file is removed before the comparison, so it is cleaned up whatever the
    // result.
    std::remove(path.c_str());
    // openpyxl gives formula cells as their text with a leading "=".
    EXPECT_EQ(output, "=SUM(A3:A11)\n=Sheet1!A12*2\n");
}

// The reference written as 'my sheet' in another case still matches the sheet. After the rename,
// both formulas name Data, without quotes.
TEST_P(FormulaFollow, RenamedSheetKeepsTheReferencesToIt) {
    write(first, 0, 0, L"'My Sheet'!A1+Sheet1!A1");
    write(second, 0, 0, L"'my sheet'!B2*2");
    ASSERT_TRUE(second->setName(L"Data"));
    EXPECT_EQ(formula(first, 0, 0), L"Data!A1+Sheet1!A1");
    EXPECT_EQ(formula(second, 0, 0), L"Data!B2*2");
}

// Deleting "My Sheet" turns the reference into #REF!, and the formula still saves and reloads.
TEST_P(FormulaFollow, DeletedSheetLeavesRefErrorsThatStillSave) {
    write(first, 0, 0, L"'My Sheet'!A1+A1");
    ASSERT_TRUE(book->delSheet(1));
    EXPECT_EQ(formula(first, 0, 0), L"#REF!+A1");
    EXPECT_EQ(reloadedFormula(0, 0, 0), L"#REF!+A1");
}

}  // namespace
