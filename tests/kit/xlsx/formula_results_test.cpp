// Formulas of a file keep their cached result of every kind and their text as
// written, also text the kit cannot interpret (user-defined and add-in calls,
// functions outside its table, table and external references): read, saved
// and read again by the kit and by openpyxl.
#include <gtest/gtest.h>

#include <string>

#include "support/independent_readers.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

// Row 1 holds one formula per cached result kind (error, number, str, boolean, and a shared-string
// index whose expected text is "one"); row 2 holds text the kit cannot interpret. &amp; and &gt;
// are XML escapes, read back as & and >.
const char* const kSheet =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    "<row r=\"1\">"
    "<c r=\"A1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
    "<c r=\"B1\"><f>1+1</f><v>2</v></c>"
    "<c r=\"C1\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c>"
    "<c r=\"D1\" t=\"b\"><f>1&gt;0</f><v>1</v></c>"
    "<c r=\"E1\" t=\"e\"><f>NA()</f><v>#N/A</v></c>"
    "<c r=\"F1\" t=\"s\"><f>\"o\"&amp;\"ne\"</f><v>0</v></c>"
    "</row><row r=\"2\">"
    "<c r=\"A2\"><f>MYUDF(B1)</f><v>7</v></c>"
    "<c r=\"B2\"><f>_xll.ADDIN(1)</f><v>3</v></c>"
    "<c r=\"C2\" t=\"e\"><f>_xlfn._xlws.FILTER(A1:A5,B1:B5&gt;0)</f><v>#VALUE!</v></c>"
    "<c r=\"D2\" t=\"str\"><f>Table1[[#This Row],[Col]]</f><v>x</v></c>"
    "<c r=\"E2\"><f>[1]Sheet1!$A$1</f><v>5</v></c>"
    "<c r=\"F2\" t=\"b\"><f>ISNUMBER(MYUDF(B1))</f><v>0</v></c>"
    "<c r=\"G2\"><f>'[1]Other sheet'!A1</f><v>9</v></c>"
    "</row></sheetData></worksheet>";

// One cell's expected state: number also carries a boolean result, nonzero meaning true; text is
// used only for string results, and error is ERRORTYPE_NOERROR unless the result is an error.
struct Expected {
    int row, col;
    const wchar_t* formula;
    libxl::CellType type;
    double number;
    const wchar_t* text;
    libxl::ErrorType error;
};

// Mirrors kSheet cell by cell with zero-based row and column, so A1 is {0, 0} and G2 is {1, 6};
// formulas are the unescaped text, e.g. 1&gt;0 becomes 1>0.
const Expected kCells[] = {
    {0, 0, L"1/0", libxl::CELLTYPE_ERROR, 0, nullptr, libxl::ERRORTYPE_DIV_0},
    {0, 1, L"1+1", libxl::CELLTYPE_NUMBER, 2, nullptr, libxl::ERRORTYPE_NOERROR},
    {0, 2, L"\"a\"&\"b\"", libxl::CELLTYPE_STRING, 0, L"ab", libxl::ERRORTYPE_NOERROR},
    {0, 3, L"1>0", libxl::CELLTYPE_BOOLEAN, 1, nullptr, libxl::ERRORTYPE_NOERROR},
    {0, 4, L"NA()", libxl::CELLTYPE_ERROR, 0, nullptr, libxl::ERRORTYPE_NA},
    {0, 5, L"\"o\"&\"ne\"", libxl::CELLTYPE_STRING, 0, L"one", libxl::ERRORTYPE_NOERROR},
    {1, 0, L"MYUDF(B1)", libxl::CELLTYPE_NUMBER, 7, nullptr, libxl::ERRORTYPE_NOERROR},
    {1, 1, L"_xll.ADDIN(1)", libxl::CELLTYPE_NUMBER, 3, nullptr, libxl::ERRORTYPE_NOERROR},
    {1, 2, L"_xlfn._xlws.FILTER(A1:A5,B1:B5>0)", libxl::CELLTYPE_ERROR, 0, nullptr, libxl::ERRORTYPE_VALUE},
    {1, 3, L"Table1[[#This Row],[Col]]", libxl::CELLTYPE_STRING, 0, L"x", libxl::ERRORTYPE_NOERROR},
    {1, 4, L"[1]Sheet1!$A$1", libxl::CELLTYPE_NUMBER, 5, nullptr, libxl::ERRORTYPE_NOERROR},
    {1, 5, L"ISNUMBER(MYUDF(B1))", libxl::CELLTYPE_BOOLEAN, 0, nullptr, libxl::ERRORTYPE_NOERROR},
    {1, 6, L"'[1]Other sheet'!A1", libxl::CELLTYPE_NUMBER, 9, nullptr, libxl::ERRORTYPE_NOERROR},
};

// Checks every kCells entry on the first sheet: formula flag, text, type and error code, then the
// value through the reader matching its type; error results are checked through readError alone.
// stage labels failures as loaded or reloaded.
void expectCells(libxl::Book& book, const char* stage) {
    libxl::Sheet* sheet = book.getSheet(0);
    ASSERT_TRUE(sheet) << stage;
    for (const Expected& e : kCells) {
        SCOPED_TRACE(std::string(stage) + " row " + std::to_string(e.row) + " col " + std::to_string(e.col));
        // A failed ASSERT returns from expectCells, so the cells after a non-formula are not
        // checked.
        ASSERT_TRUE(sheet->isFormula(e.row, e.col));
        EXPECT_STREQ(sheet->readFormula(e.row, e.col), e.formula);
        EXPECT_EQ(sheet->cellType(e.row, e.col), e.type);
        EXPECT_EQ(sheet->readError(e.row, e.col), e.error);
        if (e.type == libxl::CELLTYPE_NUMBER) {
            EXPECT_EQ(sheet->readNum(e.row, e.col), e.number);
        } else if (e.type == libxl::CELLTYPE_BOOLEAN) {
            EXPECT_EQ(sheet->readBool(e.row, e.col), e.number != 0);
        } else if (e.type == libxl::CELLTYPE_STRING) {
            EXPECT_STREQ(sheet->readStr(e.row, e.col), e.text);
        }
    }
}

// Load, check, save, look for the cells in the saved XML, reload and check again, so text and
// result survive one full round trip.
TEST(FormulaResults, EveryKindOfResultAndTextAsReadSurviveALoadAndSave) {
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(kSheet)), &error);
    ASSERT_TRUE(book) << error;
    expectCells(*book, "loaded");

    const std::string saved = save(*book);
    ASSERT_FALSE(saved.empty());
    // Each listed cell must appear byte for byte in the saved worksheet, so the kit has to write
    // the same t attribute, element order and escapes as were read.
    const std::string part = zipPart(saved, "xl/worksheets/sheet1.xml");
    for (const char* cell : {
             "<c r=\"A1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>",
             "<c r=\"C1\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c>",
             "<c r=\"D1\" t=\"b\"><f>1&gt;0</f><v>1</v></c>",
             "<c r=\"A2\"><f>MYUDF(B1)</f><v>7</v></c>",
             "<c r=\"D2\" t=\"str\"><f>Table1[[#This Row],[Col]]</f><v>x</v></c>",
             "<c r=\"E2\"><f>[1]Sheet1!$A$1</f><v>5</v></c>",
         })
        EXPECT_NE(part.find(cell), std::string::npos) << cell << "\n" << part;

    BookPtr again = load(saved, &error);
    ASSERT_TRUE(again) << error;
    expectCells(*again, "reloaded");
    // dump compares the whole book, beyond the cells kCells lists.
    EXPECT_EQ(dump(*book), dump(*again));
}

// openpyxl reads the formula text as written, and with data_only the cached
// result, from what the kit saves.
TEST(FormulaResults, OpenpyxlReadsTheTextAndTheCachedResults) {
    // The check needs openpyxl as an independent reader of the saved file.
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(kSheet)), &error);
    ASSERT_TRUE(book) << error;
    // The kit's own writes of each result kind, next to those of the file.
    libxl::Sheet* sheet = book->getSheet(0);
    // Row 3 gets formulas with error, string and boolean results written through the kit, so the
    // same script checks those next to the kept ones.
    ASSERT_TRUE(sheet->writeFormulaError(2, 0, L"B1/0", libxl::ERRORTYPE_DIV_0));
    ASSERT_TRUE(sheet->writeFormulaStr(2, 1, L"C1&\"!\"", L"ab!"));
    ASSERT_TRUE(sheet->writeFormulaBool(2, 2, L"B1>1", true));
    const std::string path = tempPath("formula_results.xlsx");
    writeFile(path, save(*book));

    // The workbook is opened twice, once for formula text and once with data_only for cached
    // values; each line prints the coordinate, then repr of both.
    const char* script = R"PY(
import sys, openpyxl
formulas = openpyxl.load_workbook(sys.argv[1])["S"]
values = openpyxl.load_workbook(sys.argv[1], data_only=True)["S"]
for row in formulas.iter_rows():
    for cell in row:
        print(cell.coordinate, repr(cell.value), repr(values[cell.coordinate].value))
)PY";
    std::string out;
    // A nonzero exit fails with the script's output shown.
    ASSERT_EQ(runPython(script, {path}, out), 0) << out;
    // Each expected line is searched with its newline so it must end a line; G2 prints in double
    // quotes because repr quotes a string containing a single quote that way.
    for (const char* line : {
             "A1 '=1/0' '#DIV/0!'",
             "B1 '=1+1' 2",
             "C1 '=\"a\"&\"b\"' 'ab'",
             "D1 '=1>0' True",
             "E1 '=NA()' '#N/A'",
             "F1 '=\"o\"&\"ne\"' 'one'",
             "A2 '=MYUDF(B1)' 7",
             "B2 '=_xll.ADDIN(1)' 3",
             "C2 '=_xlfn._xlws.FILTER(A1:A5,B1:B5>0)' '#VALUE!'",
             "D2 '=Table1[[#This Row],[Col]]' 'x'",
             "E2 '=[1]Sheet1!$A$1' 5",
             "F2 '=ISNUMBER(MYUDF(B1))' False",
             "G2 \"='[1]Other sheet'!A1\" 9",
             "A3 '=B1/0' '#DIV/0!'",
             "B3 '=C1&\"!\"' 'ab!'",
             "C3 '=B1>1' True",
         })
        EXPECT_NE(out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << out;
}

// Formulas kept as read follow rows inserted above them, as every other does;
// what points at a table or another book stays.
TEST(FormulaResults, TextAsReadFollowsInsertedRows) {
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(kSheet)), &error);
    ASSERT_TRUE(book) << error;
    libxl::Sheet* sheet = book->getSheet(0);
    // insertRow(0, 0) inserts one row above row 1, moving the second row of kSheet to zero-based
    // row 2.
    ASSERT_TRUE(sheet->insertRow(0, 0));
    // Plain references shift down by one: B1 becomes B2, and A1:A5, B1:B5 become A2:A6, B2:B6,
    // while the table reference and the external one stay as read.
    EXPECT_STREQ(sheet->readFormula(2, 0), L"MYUDF(B2)");
    EXPECT_STREQ(sheet->readFormula(2, 2), L"_xlfn._xlws.FILTER(A2:A6,B2:B6>0)");
    EXPECT_STREQ(sheet->readFormula(2, 3), L"Table1[[#This Row],[Col]]");
    EXPECT_STREQ(sheet->readFormula(2, 4), L"[1]Sheet1!$A$1");
    // The cached result moves with the cell.
    EXPECT_EQ(sheet->readNum(2, 0), 7);
}

// In an xls book a formula BIFF8 cannot hold is saved as its cached value;
// the others keep their formula and result. The kit and xlrd read them back.
TEST(FormulaResults, AnXlsSaveKeepsTheCachedValueOfTextAsRead) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(kSheet)), &error);
    ASSERT_TRUE(book) << error;
    // The loaded xlsx sheet is the source for a new sheet S in an xls book.
    BookPtr xls(xlCreateBookW());
    ASSERT_TRUE(xls->addSheet(L"S", book->getSheet(0))) << xls->errorMessage();
    const std::string path = tempPath("formula_results.xls");
    // The path is widened one char at a time, which keeps it intact for ASCII characters.
    ASSERT_TRUE(xls->save(std::wstring(path.begin(), path.end()).c_str())) << xls->errorMessage();

    BookPtr loaded(xlCreateBookW());
    ASSERT_TRUE(loaded->load(std::wstring(path.begin(), path.end()).c_str())) << loaded->errorMessage();
    libxl::Sheet* sheet = loaded->getSheet(0);
    // Row 1's formulas are kept with their results.
    EXPECT_STREQ(sheet->readFormula(0, 0), L"1/0");
    EXPECT_EQ(sheet->readError(0, 0), libxl::ERRORTYPE_DIV_0);
    // Every formula of the second row, columns A to G, comes back as its cached value alone.
    for (int col = 0; col < 7; ++col) EXPECT_FALSE(sheet->isFormula(1, col)) << col;
    EXPECT_EQ(sheet->readNum(1, 0), 7);
    EXPECT_EQ(sheet->readError(1, 2), libxl::ERRORTYPE_VALUE);
    EXPECT_STREQ(sheet->readStr(1, 3), L"x");
    EXPECT_FALSE(sheet->readBool(1, 5));
    // F2's false result stays a boolean rather than a number.
    EXPECT_EQ(sheet->cellType(1, 5), libxl::CELLTYPE_BOOLEAN);

    const char* script = R"PY(
import sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        print(r, c, cell.ctype, repr(cell.value))
)PY";
    std::string out;
    // xlrd prints numbers as floats such as 2.0, booleans as 1 or 0, and for errors a code: 7 for
    // A1, 42 for E1 and 15 for C2, matching #DIV/0!, #N/A and #VALUE! in kCells.
    ASSERT_EQ(runPython(script, {path}, out), 0) << out;
    // ctype 1 text, 2 number, 4 boolean, 5 error (the value is the error code).
    for (const char* line :
         {"0 0 5 7", "0 1 2 2.0", "0 2 1 'ab'", "0 3 4 1", "0 4 5 42", "0 5 1 'one'", "1 0 2 7.0",
          "1 1 2 3.0", "1 2 5 15", "1 3 1 'x'", "1 4 2 5.0", "1 5 4 0", "1 6 2 9.0"})
        EXPECT_NE(out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << out;
}

// Text that does not parse even as a file's keeps its value, as before: the
// kit would otherwise write a formula no reader can take.
TEST(FormulaResults, TextThatDoesNotParseKeepsItsValue) {
    // SUM(1 and 1+ do not parse, so the cells are kept as plain values, a number and an error.
    std::string error;
    BookPtr book = load(
        zipOf(minimalPackage("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                             "<sheetData><row r=\"1\"><c r=\"A1\"><f>SUM(1</f><v>4</v></c>"
                             "<c r=\"B1\" t=\"e\"><f>1+</f><v>#REF!</v></c></row></sheetData></worksheet>")),
        &error);
    ASSERT_TRUE(book) << error;
    libxl::Sheet* sheet = book->getSheet(0);
    EXPECT_FALSE(sheet->isFormula(0, 0));
    EXPECT_EQ(sheet->readNum(0, 0), 4);
    EXPECT_FALSE(sheet->isFormula(0, 1));
    EXPECT_EQ(sheet->readError(0, 1), libxl::ERRORTYPE_REF);
}

}  // namespace
