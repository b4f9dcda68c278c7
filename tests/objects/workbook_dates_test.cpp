// Dates written without a format take the built-in number format of their
// kind (14 date, 18 time, 19 time with seconds, 22 date and time), checked
// in the saved file by independent readers.
#include "support/independent_readers.h"
#include "workbook_fixture.h"

namespace wbtest {
namespace {

struct DateFileCase {
    qshort bookType;
    const char* file;
    const char* reader;  // prints the number-format id of A2:D2
};

const char* const kOpenpyxlIds =
    "import sys, openpyxl\n"
    "from openpyxl.styles.numbers import BUILTIN_FORMATS_REVERSE as ids\n"
    "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
    "print(' '.join(str(ids.get(c.number_format)) for c in ws[2][:4]))\n";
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
    EXPECT_EQ(runPython(c.reader, path), "14 22 19 18\n");
    expectNoError();
}

INSTANTIATE_TEST_SUITE_P(Formats, WorkbookDateFiles,
                         ::testing::Values(DateFileCase{kXls, "kinds.xls", kXlrdIds},
                                           DateFileCase{kXlsx, "kinds.xlsx", kOpenpyxlIds}),
                         [](const ::testing::TestParamInfo<DateFileCase>& info) {
                             return std::string(info.param.bookType == kXls ? "xls" : "xlsx");
                         });

TEST_F(WorkbookTest, TimesWithoutADateStayBelowOneDay) {
    Instance wb = workbook();
    const Value list =
        Value::list({{L"t", fftDate, dpTime}}, {{Value::time(23, 59, 59)}, {Value::time(0, 0, 1)}});
    host.call(wb, "$populateFromList", {list});
    const Value back = host.call(wb, "$extractList", {Value::integer(0)});
    ASSERT_EQ(back.rowCount(), 2);
    for (qlong r = 1; r <= 2; ++r) {
        EXPECT_EQ(back.cell(r, 1).subtype(), dpTime);
        EXPECT_EQ(back.cell(r, 1).asDate().mDateOk, 0);
    }
    EXPECT_EQ(back.cell(1, 1).asDate().sec, 59);
    EXPECT_EQ(back.cell(2, 1).asDate().sec, 1);
}

}  // namespace
}  // namespace wbtest
