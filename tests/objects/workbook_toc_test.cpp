// $getTOC: the sheet names of a file, read into the workbook's own book,
// which discards what that book held.
#include "workbook_fixture.h"

namespace wbtest {
namespace {

// Builds a real file first, so that $getTOC has three named sheets to read back from disk.
TEST_F(WorkbookTest, TocListsTheSheetsOfAFile) {
    Instance source = workbook(kXlsx);
    for (const wchar_t* name : {L"One", L"Two", L"Three"})
        host.call(source, "$addSheet", {Value::text(name)});
    const std::string path = tempFile("toc.xlsx");
    const Value saved = host.call(source, "$save", {Value::text(wide(path))});
    // The test skips only when the save failed and codecMissing reports that the writer is absent.
    // Any other save failure falls through to the assertion below and fails the test.
    if (!saved.asBool() && codecMissing(source)) GTEST_SKIP() << "writer not there yet";
    ASSERT_TRUE(saved.asBool());

    Instance wb = workbook(kXlsx);
    const Value toc = host.call(wb, "$getTOC", {Value::text(wide(path))});
    // The reader gets the same treatment: the test skips only for an empty result whose first
    // reported detail contains "not supported yet".
    if (toc.isEmpty() && !host.errors().empty() &&
        host.errors()[0].detail.find(L"not supported yet") != std::wstring::npos)
        GTEST_SKIP() << "reader not there yet";
    expectNoError();
    // The result is a one-column list whose single character column is named "sheetName". Its rows
    // follow the file's sheet order.
    ASSERT_EQ(toc.type(), fftList);
    ASSERT_EQ(toc.colCount(), 1);
    EXPECT_EQ(toc.colName(1), L"sheetName");
    EXPECT_EQ(toc.colType(1), fftCharacter);
    ASSERT_EQ(toc.rowCount(), 3);
    EXPECT_EQ(toc.cell(1, 1).asText(), L"One");
    EXPECT_EQ(toc.cell(2, 1).asText(), L"Two");
    EXPECT_EQ(toc.cell(3, 1).asText(), L"Three");
    // wb was created empty and added no sheets, so a count of 3 shows that $getTOC replaced the
    // book's content with the file's sheets.
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 3) << "the book now holds the file's sheet list";
}

TEST_F(WorkbookTest, TocFailures) {
    Instance wb = workbook();
    struct Case {
        std::vector<Value> params;
        std::wstring detailPrefix;
        bool exact;
    };
    // The first two cases expect a fixed detail. The missing file's detail ends in the kit's own
    // reason, so that case checks only the prefix and that more text follows it.
    const Case cases[] = {
        {{}, L"", true},
        {{Value::text(L"")}, L"Unable to convert HFS Path to Posix: \"\"", true},
        {{Value::text(wide(tempFile("none.xls")))}, L"Failed to load workbook. Error: ", false},
    };
    for (const Case& c : cases) {
        host.clearErrors();
        // Every failing case must report exactly once, with code -102 and the method's name, and
        // return an empty result.
        const zxltest::CallResult r = host.callFull(wb, "$getTOC", c.params);
        ASSERT_EQ(host.errors().size(), 1u);
        const ErrorCall& e = host.errors()[0];
        EXPECT_EQ(e.code, -102);
        EXPECT_EQ(e.method, L"$getTOC");
        if (c.exact) {
            EXPECT_EQ(e.detail, c.detailPrefix);
        } else {
            EXPECT_EQ(e.detail.compare(0, c.detailPrefix.size(), c.detailPrefix), 0) << wideToUtf8(e.detail);
            EXPECT_GT(e.detail.size(), c.detailPrefix.size());
        }
        EXPECT_TRUE(r.result.isEmpty());
    }
}

TEST_F(WorkbookTest, ObjectsOfTheEmptiedBookNoLongerReachTheKit) {
    Instance wb = workbook();
    Instance ws = host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"S")}));
    Instance cell = host.instanceOf(host.call(ws, "$cell", {Value::integer(1), Value::integer(1)}));
    Instance format = host.instanceOf(host.call(wb, "$addFormat"));
    Instance font = host.instanceOf(host.call(wb, "$addFont"));
    const Value dates = Value::list({{L"d", fftDate, dpDate}}, {{Value::date(2022, 5, 6)}});
    host.call(wb, "$populateFromList",
              {dates, Value::integer(0), Value::empty(), Value::empty(), Value::integer(1)});
    host.clearErrors();

    // Discards the book's content whether or not the file can be read.
    host.call(wb, "$getTOC", {Value::text(wide(tempFile("gone.xls")))});
    // The failure to read the missing file is not under test here. Only the discarding that comes
    // with it matters.
    host.clearErrors();

    for (const Instance& obj : {ws, cell, format, font}) {
        host.clearErrors();
        // Each object is called by a numeric method id of its own class and given the same two
        // integers. The refusal comes before any parameter is looked at.
        const qlong id = obj == ws ? 3000 : obj == cell ? 4002 : obj == format ? 5000 : 6000;
        host.callId(obj, id, {Value::integer(1), Value::integer(1)});
        ASSERT_EQ(host.errors().size(), 1u) << obj.classId;
        // kNoDependencies is the same text an unbound object gives, so the objects made before
        // $getTOC now count as detached.
        EXPECT_EQ(host.errors()[0].detail, kNoDependencies) << obj.classId;
    }

    // Dates written now get a format the book holds, not one of the discarded ones.
    host.clearErrors();
    // The date row is written again into the emptied book. Reading it back as a date with day 6
    // shows that the new cell got a usable date format.
    host.call(wb, "$populateFromList", {dates});
    const Value back = host.call(wb, "$extractList", {Value::integer(0)});
    expectNoError();
    ASSERT_EQ(back.rowCount(), 1);
    EXPECT_EQ(back.cell(1, 1).type(), fftDate);
    EXPECT_EQ(back.cell(1, 1).asDate().day, 6);
}

}  // namespace
}  // namespace wbtest
