// Dates written without a format take the built-in number format of their
// kind (14 date, 18 time, 19 time with seconds, 22 date and time), checked
// in the saved file by independent readers.
#include "support/independent_readers.h"
#include "workbook_fixture.h"

namespace wbtest {
namespace {

// One parameter of the date-format test: the book type to write, the temporary file name for it,
// and a Python script that reads that kind of file and prints the number-format ids of A2:D2.
struct DateFileCase {
    qshort bookType;
    const char* file;
    const char* reader;  // prints the number-format id of A2:D2
};

// openpyxl gives a cell's format only as text, so the script maps it back to an id through the
// reverse table of built-in formats; a format that is not built in prints None and fails the
// comparison.
const char* const kOpenpyxlIds =
    "import sys, openpyxl\n"
    "from openpyxl.styles.numbers import BUILTIN_FORMATS_REVERSE as ids\n"
    "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
    "print(' '.join(str(ids.get(c.number_format)) for c in ws[2][:4]))\n";
// xlrd needs formatting_info to keep the XF records; row index 1 is the sheet's second row, the
// same cells as A2:D2 in the openpyxl script.
const char* const kXlrdIds =
    "import sys, xlrd\n"
    "wb = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
    "sh = wb.sheet_by_index(0)\n"
    "print(' '.join(str(wb.xf_list[sh.cell_xf_index(1, c)].format_key) for c in range(4)))\n";

class WorkbookDateFiles : public WorkbookTest, public ::testing::WithParamInterface<DateFileCase> {};

TEST_P(WorkbookDateFiles, EachKindCarriesItsBuiltInFormat) {
    const DateFileCase& c = GetParam();
    ZXL_REQUIRE_READER(c.bookType == kXlsx ? zxl_test::Reader::Openpyxl : zxl_test::Reader::Xlrd);
    Instance wb = workbook(c.bookType);
    // The two time columns share subtype dpTime, so only the value tells them apart: time(7, 8, 9)
    // is expected to take 19, and time(7, 8), with no seconds given, is expected to take 18.
    const Value list = Value::list({{L"date", fftDate, dpDate},
                                    {L"stamp", fftDate, dpDateTime},
                                    {L"hms", fftDate, dpTime},
                                    {L"hm", fftDate, dpTime}},
                                   {{Value::date(2024, 2, 29), Value::dateTime(2024, 2, 29, 12, 30, 45),
                                     Value::time(7, 8, 9), Value::time(7, 8)}});
    host.call(wb, "$populateFromList", {list, Value::integer(1)});
    const std::string path = tempFile(c.file);
    ASSERT_TRUE(host.call(wb, "$save", {Value::text(wide(path))}).asBool())
        << host.get(wb, "$errorMessage").asUtf8();
    // Ids follow the column order date, stamp, hms, hm, so the expected line reads 14 22 19 18
    // rather than in the numeric order of the ids.
    EXPECT_EQ(runPython(c.reader, path), "14 22 19 18\n");
    expectNoError();
}

INSTANTIATE_TEST_SUITE_P(Formats, WorkbookDateFiles,
                         ::testing::Values(DateFileCase{kXls, "kinds.xls", kXlrdIds},
                                           DateFileCase{kXlsx, "kinds.xlsx", kOpenpyxlIds}),
                         [](const ::testing::TestParamInfo<DateFileCase>& info) {
                             // The instance names come out as xls and xlsx, not as the file names.
                             return std::string(info.param.bookType == kXls ? "xls" : "xlsx");
                         });

TEST_F(WorkbookTest, TimesWithoutADateStayBelowOneDay) {
    Instance wb = workbook();
    // 23:59:59 and 00:00:01 sit at the two ends of a day, where a rounding slip would push a value
    // past one day or down to zero.
    const Value list =
        Value::list({{L"t", fftDate, dpTime}}, {{Value::time(23, 59, 59)}, {Value::time(0, 0, 1)}});
    host.call(wb, "$populateFromList", {list});
    const Value back = host.call(wb, "$extractList", {Value::integer(0)});
    ASSERT_EQ(back.rowCount(), 2);
    for (qlong r = 1; r <= 2; ++r) {
        EXPECT_EQ(back.cell(r, 1).subtype(), dpTime);
        // An mDateOk of 0 shows that the extracted value carries no date part, only the time.
        EXPECT_EQ(back.cell(r, 1).asDate().mDateOk, 0);
    }
    // The seconds are checked exactly, so neither value may be rounded to a whole minute.
    EXPECT_EQ(back.cell(1, 1).asDate().sec, 59);
    EXPECT_EQ(back.cell(2, 1).asDate().sec, 1);
}

// A book loaded from a file of the 1904 date system keeps that system: dates
// read and written through it are the dates the script sees, and the saved
// file still counts from 1904.
TEST_F(WorkbookTest, DatesOfA1904BookStayTheSameDates) {
    // The file is written and checked by openpyxl scripts, so the test needs openpyxl.
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    // The writer sets the 1904 epoch before it appends 2024-02-29 to A1.
    const char* const writer =
        "import sys, datetime, openpyxl\n"
        "from openpyxl.utils.datetime import CALENDAR_MAC_1904\n"
        "wb = openpyxl.Workbook(); wb.epoch = CALENDAR_MAC_1904\n"
        "wb.active.append([datetime.date(2024, 2, 29)])\n"
        "wb.save(sys.argv[1]); print('done')\n";
    // The reader prints the epoch year, then the dates of A1 and A2.
    const char* const reader =
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1]); ws = wb.active\n"
        "print(wb.epoch.year, ws['A1'].value.date(), ws['A2'].value.date())\n";
    const std::string path = tempFile("epoch1904.xlsx");
    ASSERT_EQ(runPython(writer, path), "done\n");

    Instance wb = workbook(kXlsx);
    ASSERT_TRUE(host.call(wb, "$load", {Value::text(wide(path))}).asBool());
    const Value read = host.call(wb, "$extractList", {Value::integer(0)});
    ASSERT_EQ(read.rowCount(), 1);
    EXPECT_EQ(read.cell(1, 1).asDate().year, 2024);
    EXPECT_EQ(read.cell(1, 1).asDate().month, 2);
    EXPECT_EQ(read.cell(1, 1).asDate().day, 29);

    // The reader expects these two dates in A1 and A2, so this call overwrites the date that was
    // loaded into A1. 1904-01-02 is serial 1 when counting from 1904, so a wrong epoch would show
    // as a shifted date.
    host.call(wb, "$populateFromList",
              {Value::list({{L"d", fftDate, dpDate}}, {{Value::date(2000, 1, 1)}, {Value::date(1904, 1, 2)}}),
               Value::integer(0), Value::empty(), Value::empty(), Value::integer(1)});
    expectNoError();
    const std::string saved = tempFile("epoch1904_saved.xlsx");
    ASSERT_TRUE(host.call(wb, "$save", {Value::text(wide(saved))}).asBool());
    // A book saved back in the 1900 system would print a different first number, even if the dates
    // still read the same.
    EXPECT_EQ(runPython(reader, saved), "1904 2000-01-01 1904-01-02\n");
}

}  // namespace
}  // namespace wbtest
