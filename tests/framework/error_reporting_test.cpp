// Failures reach "$error" of the error instance; the script's "$error" may
// send messages of its own and even destroy the failing instance.
#include "bundle_host.h"

namespace zxltest {
namespace {

// The detail text every unbound object's failing method is expected to carry.
const wchar_t* const kDependency = L"Internal Error.  Object dependencies are not setup.";

// The failing call answers 0 with no result. Its single report carries code -2, the shared
// message, the dependency detail, an empty method value, and the worksheet itself as target.
TEST_F(HostTest, UnboundObjectReportsDependencyFailureToItself) {
    Instance ws = unboundWorksheet();
    CallResult r = host.callId(ws, 3000, {Value::integer(1), Value::integer(1)});
    EXPECT_EQ(0, r.answer);
    EXPECT_FALSE(r.hasResult);
    ASSERT_EQ(1u, host.errors().size());
    const ErrorCall& e = host.errors()[0];
    EXPECT_EQ(-2, e.code);
    EXPECT_EQ(L"Method failed.", e.message);
    EXPECT_EQ(kDependency, e.detail);
    EXPECT_EQ(fftEmpty, e.args[3].type());
    EXPECT_EQ(ws, e.target);
    EXPECT_EQ(fftInteger, e.args[0].type());
}

// Workbook id 2050 is reported as -101 with empty detail and method values. Workbook 2018 and
// worksheet ids 3050 and 2999 must produce no report at all.
TEST_F(HostTest, UnrecognisedMethodIdsOfWorkbookAndWorksheet) {
    Instance wb = host.create(1002);
    host.callId(wb, 2050);
    ASSERT_EQ(1u, host.errors().size());
    EXPECT_EQ(-101, host.errors()[0].code);
    EXPECT_EQ(L"Invalid method called. Internal method index error.", host.errors()[0].message);
    EXPECT_EQ(fftEmpty, host.errors()[0].args[2].type());
    EXPECT_EQ(fftEmpty, host.errors()[0].args[3].type());
    host.clearErrors();
    host.callId(wb, 2018);
    Instance ws = sheetOf(wb);
    ASSERT_TRUE(ws);
    host.callId(ws, 3050);
    host.callId(ws, 2999);
    EXPECT_TRUE(host.errors().empty());
}

// A sheet handed out by a workbook reports to the workbook, with the missing-row detail and
// "$cell" as the method name.
TEST_F(HostTest, HandedOutObjectsReportToTheWorkbook) {
    Instance wb = host.create(1002);
    Instance ws = sheetOf(wb);
    ASSERT_TRUE(ws);
    host.call(ws, "$cell");
    ASSERT_EQ(1u, host.errors().size());
    const ErrorCall& e = host.errors()[0];
    EXPECT_EQ(wb, e.target);
    EXPECT_EQ(-102, e.code);
    EXPECT_EQ(L"Invalid parameters", e.message);
    EXPECT_EQ(L"First parameter, row, is required.", e.detail);
    EXPECT_EQ(L"$cell", e.method);
}

// The binding passes down a level: a cell of a handed-out sheet also reports to the workbook. Its
// code is below -1, which is the range that gets reported.
TEST_F(HostTest, CellsOfAHandedOutSheetReportToTheWorkbookToo) {
    Instance wb = host.create(1002);
    Instance ws = sheetOf(wb);
    ASSERT_TRUE(ws);
    Instance cell = host.instanceOf(host.call(ws, "$cell", {Value::integer(2), Value::text(L"B")}));
    ASSERT_TRUE(cell);
    host.call(cell, "$writeFormula");
    ASSERT_EQ(1u, host.errors().size());
    EXPECT_EQ(wb, host.errors()[0].target);
    EXPECT_LT(host.errors()[0].code, -1);
    EXPECT_EQ(L"$writeFormula", host.errors()[0].method);
}

// During outer's report, the hook's nested call on inner reports too and answers 0, the static
// method still answers, and a nested sheet construction succeeds. Outer's report is recorded
// first, and the workbook ends with exactly that one sheet.
TEST_F(HostTest, ErrorMethodMaySendMessagesOfItsOwn) {
    Instance outer = unboundWorksheet();
    Instance inner = unboundWorksheet();
    Instance wb = host.create(1002);
    std::vector<qlong64> nestedAnswers;
    host.setErrorHook(outer, [&](const ErrorCall&) {
        nestedAnswers.push_back(host.callId(inner, 3000).answer);
        nestedAnswers.push_back(host.callStatic("$libXLVersion").asText() == L"3.8.8.0");
        Instance made = sheetOf(wb, L"FromHook");  // a construction nested twice
        nestedAnswers.push_back(made ? 1 : 0);
    });
    host.callId(outer, 3000);
    ASSERT_EQ(2u, host.errors().size());
    EXPECT_EQ(outer, host.errors()[0].target);
    EXPECT_EQ(inner, host.errors()[1].target);
    EXPECT_EQ((std::vector<qlong64>{0, 1, 1}), nestedAnswers);
    EXPECT_EQ(1, host.get(wb, "$sheetCount").asInt());
}

// A failure on the same instance from inside its own "$error" is recorded but does not run the
// hook again: 1 run, 2 reports. Once the report has returned, the next failure runs the hook anew.
TEST_F(HostTest, ErrorMethodFailingAgainOnItsInstanceIsNotReentered) {
    Instance ws = unboundWorksheet();
    int runs = 0;
    host.setErrorHook(ws, [&](const ErrorCall&) {
        ++runs;
        host.callId(ws, 3000);
    });
    host.callId(ws, 3000);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(2u, host.errors().size());
    host.callId(ws, 3000);
    EXPECT_EQ(2, runs);
}

// Destroying the failing instance inside its own report is allowed: the call still answers 0,
// exactly one report is recorded, and the object is gone.
TEST_F(HostTest, ErrorMethodMayDestroyTheFailingInstance) {
    Instance ws = unboundWorksheet();
    host.setErrorHook(ws, [&](const ErrorCall& e) { host.destroy(e.target); });
    EXPECT_EQ(0, host.callId(ws, 3000).answer);
    EXPECT_EQ(1u, host.errors().size());
    EXPECT_FALSE(hasObject(ws));
}

// The hook destroys both the workbook that receives the report and the sheet whose call failed.
// The sheet's call still answers 0 and leaves exactly one report.
TEST_F(HostTest, ErrorMethodMayDestroyTheWorkbookOfTheFailingSheet) {
    Instance wb = host.create(1002);
    Instance ws = sheetOf(wb);
    ASSERT_TRUE(ws);
    host.setErrorHook(wb, [&](const ErrorCall&) {
        host.destroy(wb);
        host.destroy(ws);
    });
    EXPECT_EQ(0, host.callFull(ws, "$cell").answer);
    EXPECT_EQ(1u, host.errors().size());
}

}  // namespace
}  // namespace zxltest
