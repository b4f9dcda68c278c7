// Error cells of a file another program wrote, and copies of cells.
#include "cell_fixture.h"
#include "support/independent_readers.h"

namespace sheettest {
namespace {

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
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    const std::string path = tempFile("errors.xlsx");
    ASSERT_NE(runPython(kWriteErrors, path).find("written"), std::string::npos);
    host.call(book, "$initialize", {Value::integer(kXlsx)});
    if (!host.call(book, "$load", {Value::text(std::wstring(path.begin(), path.end()))}).asBool()) {
        if (bookError().find("not supported yet") != std::string::npos) GTEST_SKIP() << "no xlsx codec yet";
        FAIL() << bookError();
    }
    Instance ws = host.instanceOf(host.call(book, "$getSheet", {Value::integer(1)}));
    const char* names[] = {"Null", "DivByZero", "Value", "Ref", "Name", "Num", "NA"};
    for (qlong row = 1; row <= 7; ++row) {
        Instance c = host.instanceOf(host.call(ws, "$cell", {Value::integer(row), Value::integer(1)}));
        EXPECT_EQ(describe(host.get(c, "$errorType")), std::string("Constant kErrorType") + names[row - 1]);
        EXPECT_EQ(describe(host.get(c, "$cellType")), "Constant kCellTypeError");
        EXPECT_EQ(describe(host.get(c, "$value")), "Character ");
    }
    Instance number = host.instanceOf(host.call(ws, "$cell", {Value::integer(1), Value::text(L"B")}));
    EXPECT_EQ(describe(host.get(number, "$errorType")), "Constant kErrorTypeNoError");
    expectNoError();
}

TEST_F(SheetTest, CopiedCellStandsForTheSameCell) {
    Instance source = cell(3, 3);
    Instance target = host.create(kCellClass);
    host.copy(source, target);
    host.set(target, "$value", Value::text(L"via copy"));
    EXPECT_EQ(describe(host.get(source, "$value")), "Character via copy");
    EXPECT_EQ(describe(host.get(target, "$row")), "Integer 3");
    host.call(target, "$readFormula");
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].target, book) << "the copy reports where the source does";
    host.clearErrors();
}

}  // namespace
}  // namespace sheettest
