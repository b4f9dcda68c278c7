// Files written by other programs (xlwt, openpyxl): their sheet list through
// $getTOC, and their first sheet through $load and $extractList.
#include "support/independent_readers.h"
#include "workbook_fixture.h"

namespace wbtest {
namespace {

// One parameter: the book type, the file name, and the Python writer that produces a foreign file
// of that type.
struct ForeignCase {
    qshort bookType;
    const char* file;
    const char* writer;  // writes sys.argv[1], prints "done"
};

// The date cells get an explicit YYYY-MM-DD format, because in an xls file a reader can tell a
// date from a plain number only by its format.
const char* const kXlwtWriter =
    "import sys, datetime, xlwt\n"
    "wb = xlwt.Workbook()\n"
    "ws = wb.add_sheet('Alpha')\n"
    "for c, h in enumerate(['name', 'qty', 'when']): ws.write(0, c, h)\n"
    "dates = xlwt.easyxf(num_format_str='YYYY-MM-DD')\n"
    "ws.write(1, 0, 'first'); ws.write(1, 1, 12); ws.write(1, 2, datetime.date(2023, 7, 14), dates)\n"
    "ws.write(2, 0, 'second'); ws.write(2, 1, 2.5); ws.write(2, 2, datetime.date(1999, 1, 2), dates)\n"
    "wb.add_sheet('Beta'); wb.add_sheet('Gamma')\n"
    "wb.save(sys.argv[1]); print('done')\n";
// The content is the same as the xlwt writer's: a header row, two data rows, and sheets Alpha,
// Beta and Gamma in that order.
const char* const kOpenpyxlWriter =
    "import sys, datetime, openpyxl\n"
    "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Alpha'\n"
    "ws.append(['name', 'qty', 'when'])\n"
    "ws.append(['first', 12, datetime.date(2023, 7, 14)])\n"
    "ws.append(['second', 2.5, datetime.date(1999, 1, 2)])\n"
    "wb.create_sheet('Beta'); wb.create_sheet('Gamma')\n"
    "wb.save(sys.argv[1]); print('done')\n";

class WorkbookForeignFiles : public WorkbookTest, public ::testing::WithParamInterface<ForeignCase> {
protected:
    // The writer runs again on each call. A writer that does not print "done" fails the test
    // through EXPECT but still returns the path, so the call that follows meets a missing or
    // partial file.
    std::string written() {
        const std::string path = tempFile(GetParam().file);
        EXPECT_EQ(runPython(GetParam().writer, path), "done\n");
        return path;
    }
};

TEST_P(WorkbookForeignFiles, TocListsTheirSheets) {
    // Each book type needs its own writer: xlwt for xls and openpyxl for xlsx.
    ZXL_REQUIRE_READER(GetParam().bookType == kXls ? zxl_test::Reader::Xlwt : zxl_test::Reader::Openpyxl);
    const std::string path = written();
    Instance wb = workbook(GetParam().bookType);
    // $getTOC is given the file path and is expected to list the sheets without a $load before it.
    const Value toc = host.call(wb, "$getTOC", {Value::text(wide(path))});
    expectNoError();
    // All three sheets are expected, the two empty ones included, one row each, in the order they
    // were written.
    ASSERT_EQ(toc.rowCount(), 3);
    EXPECT_EQ(toc.cell(1, 1).asText(), L"Alpha");
    EXPECT_EQ(toc.cell(2, 1).asText(), L"Beta");
    EXPECT_EQ(toc.cell(3, 1).asText(), L"Gamma");
}

TEST_P(WorkbookForeignFiles, FirstSheetComesBackAsAList) {
    ZXL_REQUIRE_READER(GetParam().bookType == kXls ? zxl_test::Reader::Xlwt : zxl_test::Reader::Openpyxl);
    const std::string path = written();
    Instance wb = workbook(GetParam().bookType);
    ASSERT_TRUE(host.call(wb, "$load", {Value::text(wide(path))}).asBool())
        << host.get(wb, "$errorMessage").asUtf8();
    // Two rows named by the file's first row are expected, so the header row becomes column names
    // and does not count as data.
    const Value list = host.call(wb, "$extractList", {Value::integer(2)});
    expectNoError();
    ASSERT_EQ(list.rowCount(), 2);
    ASSERT_EQ(list.colCount(), 3);
    EXPECT_EQ(list.colName(1), L"name");
    EXPECT_EQ(list.colName(3), L"when");
    EXPECT_EQ(list.cell(1, 1).asText(), L"first");
    // 12 and 2.5 sit in one column but come back with different types: a whole value as fftInteger
    // and a fraction as fftNumber.
    EXPECT_EQ(list.cell(1, 2).type(), fftInteger);
    EXPECT_EQ(list.cell(1, 2).asInt(), 12);
    EXPECT_EQ(list.cell(2, 2).type(), fftNumber);
    EXPECT_DOUBLE_EQ(list.cell(2, 2).asNumber(), 2.5);
    // The column type is a date only because the cells carry a date number format.
    EXPECT_EQ(list.colType(3), fftDate);
    const datestamptype d = list.cell(1, 3).asDate();
    EXPECT_EQ(list.cell(1, 3).subtype(), dpDate);
    EXPECT_EQ(d.year, 2023);
    EXPECT_EQ(d.month, 7);
    EXPECT_EQ(d.day, 14);
    EXPECT_EQ(list.cell(2, 3).asDate().year, 1999);
}

INSTANTIATE_TEST_SUITE_P(Writers, WorkbookForeignFiles,
                         ::testing::Values(ForeignCase{kXls, "xlwt.xls", kXlwtWriter},
                                           ForeignCase{kXlsx, "openpyxl.xlsx", kOpenpyxlWriter}),
                         [](const ::testing::TestParamInfo<ForeignCase>& info) {
                             // Instances are named after the writing library.
                             return std::string(info.param.bookType == kXls ? "xlwt" : "openpyxl");
                         });

}  // namespace
}  // namespace wbtest
