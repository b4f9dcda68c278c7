// Shared formulas: each cell gets the master's text with its relative
// references moved by its distance from the master, #REF! where one would
// leave the sheet, and keeps its own cached result; a cell written again
// keeps its last formula. Read by the kit, saved, and read by openpyxl.
#include <gtest/gtest.h>

#include <string>

#include "support/independent_readers.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

// B1 is the master of group 0 over B1:C3; C1, A2, B2 and B3 only point at it, C2 carries text of
// its own, E1 starts group 1, D3 names group 9, which no master defines, and F3 appears twice.
const char* const kSheet =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    "<row r=\"1\">"
    "<c r=\"B1\"><f t=\"shared\" si=\"0\" ref=\"B1:C3\">A1*2+$A$1+SUM(A1:A2)</f><v>1</v></c>"
    "<c r=\"C1\"><f t=\"shared\" si=\"0\"/><v>2</v></c>"
    "<c r=\"E1\" t=\"str\"><f t=\"shared\" si=\"1\" "
    "ref=\"E1:E2\">IF(D1&gt;1,\"big\",\"small\")</f><v>small</v></c>"
    "</row><row r=\"2\">"
    "<c r=\"A2\" t=\"e\"><f t=\"shared\" si=\"0\"/><v>#REF!</v></c>"
    "<c r=\"B2\" t=\"b\"><f t=\"shared\" si=\"0\"/><v>1</v></c>"
    "<c r=\"C2\"><f t=\"shared\" si=\"0\">7+A1</f><v>8</v></c>"
    "<c r=\"E2\" t=\"str\"><f t=\"shared\" si=\"1\"/><v>big</v></c>"
    "</row><row r=\"3\">"
    "<c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>4</v></c>"
    "<c r=\"D3\"><f t=\"shared\" si=\"9\"/><v>5</v></c>"
    "<c r=\"F3\"><f>1+1</f><v>2</v></c><c r=\"F3\"><f>SUM(A1:B2)</f><v>3</v></c>"
    "</row></sheetData></worksheet>";

// number holds the expected value of a number cell, or 1 or 0 for a boolean; text is only read for
// string cells.
struct Expected {
    int row, col;
    const wchar_t* formula;  // none: the cell holds its value alone
    libxl::CellType type;
    double number;
    const wchar_t* text;
};

// C1 is one column right of B1, so A1 becomes B1 and A1:A2 becomes B1:B2; A2 is one column left,
// which moves A1 off the sheet and gives #REF!, and the whole range becomes SUM(#REF!); $A$1 never
// moves.
const Expected kCells[] = {
    {0, 1, L"A1*2+$A$1+SUM(A1:A2)", libxl::CELLTYPE_NUMBER, 1, nullptr},
    {0, 2, L"B1*2+$A$1+SUM(B1:B2)", libxl::CELLTYPE_NUMBER, 2, nullptr},
    {0, 4, L"IF(D1>1,\"big\",\"small\")", libxl::CELLTYPE_STRING, 0, L"small"},
    {1, 0, L"#REF!*2+$A$1+SUM(#REF!)", libxl::CELLTYPE_ERROR, 0, nullptr},
    {1, 1, L"A2*2+$A$1+SUM(A2:A3)", libxl::CELLTYPE_BOOLEAN, 1, nullptr},
    {1, 2, L"7+A1", libxl::CELLTYPE_NUMBER, 8, nullptr},
    {1, 4, L"IF(D2>1,\"big\",\"small\")", libxl::CELLTYPE_STRING, 0, L"big"},
    {2, 1, L"A3*2+$A$1+SUM(A3:A4)", libxl::CELLTYPE_NUMBER, 4, nullptr},
    {2, 3, nullptr, libxl::CELLTYPE_NUMBER, 5, nullptr},
    {2, 5, L"SUM(A1:B2)", libxl::CELLTYPE_NUMBER, 3, nullptr},
};

// Checks each expected cell on the first sheet, with stage naming the load in the trace; a failed
// isFormula assertion returns from this helper and skips the remaining cells.
void expectCells(libxl::Book& book, const char* stage) {
    libxl::Sheet* sheet = book.getSheet(0);
    ASSERT_TRUE(sheet) << stage;
    for (const Expected& e : kCells) {
        SCOPED_TRACE(std::string(stage) + " row " + std::to_string(e.row) + " col " + std::to_string(e.col));
        ASSERT_EQ(sheet->isFormula(e.row, e.col), e.formula != nullptr);
        if (e.formula) {
            EXPECT_STREQ(sheet->readFormula(e.row, e.col), e.formula);
        }
        EXPECT_EQ(sheet->cellType(e.row, e.col), e.type);
        if (e.type == libxl::CELLTYPE_NUMBER) {
            EXPECT_EQ(sheet->readNum(e.row, e.col), e.number);
        }
        if (e.type == libxl::CELLTYPE_BOOLEAN) {
            EXPECT_EQ(sheet->readBool(e.row, e.col), e.number != 0);
        }
        if (e.type == libxl::CELLTYPE_STRING) {
            EXPECT_STREQ(sheet->readStr(e.row, e.col), e.text);
        }
        if (e.type == libxl::CELLTYPE_ERROR) {
            // Every error cell in kCells is expected to read as #REF!, the cached result of A2.
            EXPECT_EQ(sheet->readError(e.row, e.col), libxl::ERRORTYPE_REF);
        }
    }
}

// The loaded book is checked, then saved and loaded again, so the moved texts and cached results
// must also survive the writer.
TEST(SharedFormulaCells, EachCellHasItsOwnTextAndResultAfterALoadAndASave) {
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(kSheet)), &error);
    ASSERT_TRUE(book) << error;
    expectCells(*book, "loaded");
    BookPtr again = load(save(*book), &error);
    ASSERT_TRUE(again) << error;
    expectCells(*again, "reloaded");
}

TEST(SharedFormulaCells, OpenpyxlReadsEachCellsFormula) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(kSheet)), &error);
    ASSERT_TRUE(book) << error;
    const std::string path = tempPath("shared_formula_cells.xlsx");
    writeFile(path, save(*book));
    // openpyxl gives a formula cell's text with a leading = and a plain cell's value as is, so D3
    // prints 5.
    const char* script = R"PY(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1])["S"]
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is not None:
            print(cell.coordinate, cell.value)
)PY";
    std::string out;
    ASSERT_EQ(runPython(script, {path}, out), 0) << out;
    // Each expected entry is matched as a whole output line, newline included.
    for (const char* line :
         {"B1 =A1*2+$A$1+SUM(A1:A2)\n", "C1 =B1*2+$A$1+SUM(B1:B2)\n", "A2 =#REF!*2+$A$1+SUM(#REF!)\n",
          "B3 =A3*2+$A$1+SUM(A3:A4)\n", "E2 =IF(D2>1,\"big\",\"small\")\n", "D3 5\n", "F3 =SUM(A1:B2)\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

// Many cells of one long shared formula, and one long formula written on one
// cell again and again: every cell keeps its text (the later ones, moved past
// the length a formula may have, their values), the repeated cell its last.
TEST(SharedFormulaCells, LongFormulasOverManyCells) {
    // Grows "A1" by "+A1" until it reaches 8000 characters (2 + 3 × 2666), so the chain holds 2667
    // references.
    std::string chain = "A1";
    while (chain.size() < 8000) chain += "+A1";
    std::string xml =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"1\"><c r=\"B1\"><f t=\"shared\" si=\"0\" ref=\"B1:B200\">" +
        chain + "</f><v>1</v></c>";
    // D1 is written 50 times with the chain, then once more with "+1" appended (8002 characters)
    // and the value 50.
    for (int i = 0; i < 50; ++i)
        xml += "<c r=\"D1\"><f>" + chain + "</f><v>" + std::to_string(i) + "</v></c>";
    xml += "<c r=\"D1\"><f>" + chain + "+1</f><v>50</v></c></row>";
    for (int r = 2; r <= 200; ++r) {
        const std::string n = std::to_string(r);
        xml +=
            "<row r=\"" + n + "\"><c r=\"B" + n + "\"><f t=\"shared\" si=\"0\"/><v>" + n + "</v></c></row>";
    }
    xml += "</sheetData></worksheet>";
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(xml)), &error);
    ASSERT_TRUE(book) << error;
    libxl::Sheet* sheet = book->getSheet(0);
    std::wstring expected(chain.begin(), chain.end());
    // Moving the formula to row r turns each A1 into A(r+1); up to A9 every reference keeps its
    // length, and the text stays 8000 characters long.
    for (int r = 0; r < 9; ++r) {
        std::wstring row = L"A" + std::to_wstring(r + 1);
        std::wstring text;
        // Steps 3 characters at a time, the length of "+A1", so the loop adds one reference for
        // each of the original's 2667.
        for (std::size_t i = 0; i < expected.size(); i += 3) text += (i ? L"+" : L"") + row;
        ASSERT_TRUE(sheet->isFormula(r, 1)) << r;
        EXPECT_EQ(sheet->readFormula(r, 1), text) << r;
    }
    // From row index 9 on, A10 adds one character per reference, 8000 + 2667 = 10667, which is
    // over the 8192 a formula may hold, so these cells keep only their value, their row number.
    for (int r = 9; r < 200; ++r) {
        EXPECT_FALSE(sheet->isFormula(r, 1)) << r;
        EXPECT_EQ(sheet->readNum(r, 1), r + 1) << r;
    }
    // The last write to D1 wins.
    EXPECT_EQ(sheet->readFormula(0, 3), expected + L"+1");
    EXPECT_EQ(sheet->readNum(0, 3), 50);
}

}  // namespace
