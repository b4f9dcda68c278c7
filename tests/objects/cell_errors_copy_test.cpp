// Error cells of a file another program wrote, and copies of cells.
#include "cell_fixture.h"
#include "support/independent_readers.h"

namespace sheettest {
namespace {

// Python script that takes the output path as its only argument and writes the seven error codes
// down column A, rows 1 to 7, in the same order as names[] in the test below, plus the number 5 in
// B1. It prints "written", which the test looks for so that a failed script stops the test before
// any load.
const char* const kWriteErrors = R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for i, code in enumerate(['#NULL!', '#DIV/0!', '#VALUE!', '#REF!', '#NAME?', '#NUM!', '#N/A']):
    ws.cell(row=i + 1, column=1, value=code)
ws['B1'] = 5
wb.save(sys.argv[1])
print('written')
)";

TEST_F(SheetTest, ErrorCellsReadTheirErrorTypeAndAnEmptyValue) {
    // The file comes from openpyxl, so the test runs only where that reader is available.
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    const std::string path = tempFile("errors.xlsx");
    ASSERT_NE(runPython(kWriteErrors, path).find("written"), std::string::npos);
    host.call(book, "$initialize", {Value::integer(kXlsx)});
    // A load that fails with "not supported yet" skips the test. Any other failure fails it with
    // the workbook's own error text.
    if (!host.call(book, "$load", {Value::text(std::wstring(path.begin(), path.end()))}).asBool()) {
        if (bookError().find("not supported yet") != std::string::npos) GTEST_SKIP() << "no xlsx codec yet";
        FAIL() << bookError();
    }
    Instance ws = host.instanceOf(host.call(book, "$getSheet", {Value::integer(1)}));
    // The names follow the script's order, so row r pairs with names[r - 1]. For example, row 2
    // holds '#DIV/0!' and must read as kErrorTypeDivByZero.
    const char* names[] = {"Null", "DivByZero", "Value", "Ref", "Name", "Num", "NA"};
    for (qlong row = 1; row <= 7; ++row) {
        Instance c = host.instanceOf(host.call(ws, "$cell", {Value::integer(row), Value::integer(1)}));
        EXPECT_EQ(describe(host.get(c, "$errorType")), std::string("Constant kErrorType") + names[row - 1]);
        EXPECT_EQ(describe(host.get(c, "$cellType")), "Constant kCellTypeError");
        // An error cell's value reads as an empty Character, not as the error text.
        EXPECT_EQ(describe(host.get(c, "$value")), "Character ");
    }
    // The column is given as the letter "B". The number there must report kErrorTypeNoError.
    Instance number = host.instanceOf(host.call(ws, "$cell", {Value::integer(1), Value::text(L"B")}));
    EXPECT_EQ(describe(host.get(number, "$errorType")), "Constant kErrorTypeNoError");
    expectNoError();
}

// A package whose formulas carry cached results of each kind, one of them a
// call the kit cannot interpret.
const char* const kWriteFormulaResults = R"(
import sys, zipfile
main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
parts = {
    '[Content_Types].xml': '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>',
    '_rels/.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="' + rel + '/officeDocument" Target="xl/workbook.xml"/></Relationships>',
    'xl/workbook.xml': '<workbook xmlns="' + main + '" xmlns:r="' + rel + '"><sheets>'
        '<sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>',
    'xl/_rels/workbook.xml.rels': '<Relationships '
        'xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="' + rel + '/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
    'xl/worksheets/sheet1.xml': '<worksheet xmlns="' + main + '"><sheetData><row r="1">'
        '<c r="A1" t="e"><f>1/0</f><v>#DIV/0!</v></c>'
        '<c r="B1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c>'
        '<c r="C1" t="b"><f>1&gt;0</f><v>1</v></c>'
        '<c r="D1"><f>MYUDF(B1)</f><v>7</v></c>'
        '</row></sheetData></worksheet>',
}
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(name, text)
print('written')
)";

// A formula cell reads as its cached result: its type, error type and value.
TEST_F(SheetTest, FormulaCellsReadTheirCachedResults) {
    // The package is built by hand with Python's zipfile module, so this test needs no openpyxl
    // reader.
    const std::string path = tempFile("formula_results.xlsx");
    ASSERT_NE(runPython(kWriteFormulaResults, path).find("written"), std::string::npos);
    host.call(book, "$initialize", {Value::integer(kXlsx)});
    ASSERT_TRUE(host.call(book, "$load", {Value::text(std::wstring(path.begin(), path.end()))}).asBool())
        << bookError();
    Instance ws = host.instanceOf(host.call(book, "$getSheet", {Value::integer(1)}));
    // One entry per cell, A1 to D1 in column order. Each entry holds the expected cell type, error
    // type, described value and formula text, and col advances with each entry.
    const struct {
        const char *type, *errorType, *value, *formula;
    } cells[] = {
        {"Error", "DivByZero", "Character ", "1/0"},
        {"String", "NoError", "Character ab", "\"a\"&\"b\""},
        {"Boolean", "NoError", "Boolean true", "1>0"},
        {"Number", "NoError", "Integer 7", "MYUDF(B1)"},
    };
    qlong col = 1;
    // The formula texts come back unescaped from the XML: "&amp;" reads as "&" and "&gt;" as ">".
    // MYUDF(B1) is returned as written, with its cached 7 read as Integer 7.
    for (const auto& expected : cells) {
        Instance c = host.instanceOf(host.call(ws, "$cell", {Value::integer(1), Value::integer(col++)}));
        EXPECT_EQ(describe(host.get(c, "$cellType")), std::string("Constant kCellType") + expected.type);
        EXPECT_EQ(describe(host.get(c, "$errorType")),
                  std::string("Constant kErrorType") + expected.errorType);
        EXPECT_EQ(describe(host.get(c, "$value")), expected.value);
        EXPECT_EQ(describe(host.get(c, "$isFormula")), "Boolean true");
        EXPECT_EQ(describe(host.call(c, "$readFormula")), std::string("Character ") + expected.formula);
    }
    expectNoError();
}

// A copied cell stays bound to the same sheet cell (3, 3), so a value written through the copy
// reads back through the source.
TEST_F(SheetTest, CopiedCellStandsForTheSameCell) {
    Instance source = cell(3, 3);
    Instance target = host.create(kCellClass);
    host.copy(source, target);
    host.set(target, "$value", Value::text(L"via copy"));
    EXPECT_EQ(describe(host.get(source, "$value")), "Character via copy");
    EXPECT_EQ(describe(host.get(target, "$row")), "Integer 3");
    // Cell (3, 3) holds no formula, so $readFormula reports exactly one error. That error must
    // name the workbook as its target, just as a call on the source would.
    host.call(target, "$readFormula");
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].target, book) << "the copy reports where the source does";
    host.clearErrors();
}

}  // namespace
}  // namespace sheettest
