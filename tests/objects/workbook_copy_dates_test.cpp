// $addSheet copying a worksheet of a workbook of the other date system: the
// copy shows the dates the original shows, in the workbook and in its saved
// file as openpyxl and xlrd read it; a date the target's system cannot hold
// refuses the copy with the kit's reason and leaves the target as it was.
#include "support/independent_readers.h"
#include "workbook_fixture.h"

namespace wbtest {
namespace {

// One run's settings: bookType picks the xls or xlsx codec and the Python writer and reader that
// go with it, and from1904 says whether the source book uses the 1904 date system; the target is
// always loaded with the other system.
struct CopyCase {
    qshort bookType;
    bool from1904;
};

class WorkbookCopyDates : public WorkbookTest, public ::testing::WithParamInterface<CopyCase> {
protected:
    // Each run is skipped unless its tools are present: openpyxl both writes and reads xlsx files,
    // while xls files need xlwt to write the loaded books and xlrd to read the saved copy.
    void SetUp() override {
        if (GetParam().bookType == kXlsx) {
            ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
        } else {
            ZXL_REQUIRE_READER(zxl_test::Reader::Xlwt);
            ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
        }
    }

    const char* extension() const { return GetParam().bookType == kXlsx ? ".xlsx" : ".xls"; }

    // A workbook loaded from a file of the given date system (written by
    // openpyxl or xlwt) whose first sheet's A1 holds the date under a date format.
    Instance loadedBook(bool date1904, const char* date, const std::string& name) {
        // The flag is spliced into the script as a Python literal, and date goes straight into
        // datetime.date(...), so callers pass it as "year, month, day", e.g. "2024, 1, 2".
        const std::string epoch = date1904 ? "True" : "False";
        const std::string script = GetParam().bookType == kXlsx
                                       ? "import sys, datetime, openpyxl\n"
                                         "from openpyxl.utils.datetime import CALENDAR_MAC_1904\n"
                                         "wb = openpyxl.Workbook()\n"
                                         "if " +
                                             epoch +
                                             ": wb.epoch = CALENDAR_MAC_1904\n"
                                             "wb.active['A1'] = datetime.date(" +
                                             date +
                                             ")\n"
                                             "wb.active['A1'].number_format = 'yyyy-mm-dd'\n"
                                             "wb.save(sys.argv[1]); print('done')\n"
                                       : "import sys, datetime, xlwt\n"
                                         "wb = xlwt.Workbook(); wb.dates_1904 = " +
                                             epoch +
                                             "\n"
                                             "wb.add_sheet('Data').write(0, 0, datetime.date(" +
                                             date +
                                             "), "
                                             "xlwt.easyxf(num_format_str='yyyy-mm-dd'))\n"
                                             "wb.save(sys.argv[1]); print('done')\n";
        const std::string path = tempFile(name + extension());
        // The script prints "done" only after wb.save returns; a missing module or a traceback
        // shows up here as its error text instead, and the book is still loaded.
        EXPECT_EQ(runPython(script, path), "done\n");
        Instance wb = workbook(GetParam().bookType);
        // A failed $load answers false and leaves its reason in "$errorMessage", which is shown
        // with the failure.
        EXPECT_TRUE(host.call(wb, "$load", {Value::text(wide(path))}).asBool())
            << host.get(wb, "$errorMessage").asUtf8();
        return wb;
    }

    // Sheet indexes are 1-based, so 1 names the book's first sheet.
    Instance firstSheet(const Instance& wb) {
        return host.instanceOf(host.call(wb, "$getSheet", {Value::integer(1)}));
    }

    // Both scripts print the same first word for the same date system: openpyxl's epoch year is
    // 1899 for the 1900 system, and xlrd's datemode 0 is mapped to 1899 by hand. The date is then
    // printed in each reader's own form.
    std::string readCopyBack(const std::string& path) {
        return runPython(
            GetParam().bookType == kXlsx
                ? "import sys, openpyxl\n"
                  "wb = openpyxl.load_workbook(sys.argv[1])\n"
                  "print(wb.epoch.year, wb['Copy']['A1'].value.date())\n"
                : "import sys, xlrd\n"
                  "wb = xlrd.open_workbook(sys.argv[1])\n"
                  "print(1904 if wb.datemode else 1899, "
                  "xlrd.xldate_as_tuple(wb.sheet_by_name('Copy').cell_value(0, 0), wb.datemode)[:3])\n",
            path);
    }
};

TEST_P(WorkbookCopyDates, TheCopyShowsTheSameDate) {
    const bool from1904 = GetParam().from1904;
    // The two books hold different dates in A1, so a copy that showed the target's date, or its
    // serial number read under the target's system, would not match.
    Instance source = loadedBook(from1904, "2024, 1, 2", "source");
    Instance target = loadedBook(!from1904, "2000, 5, 6", "target");
    host.clearErrors();
    const Instance copy = host.instanceOf(
        host.call(target, "$addSheet", {Value::text(L"Copy"), Value::object(firstSheet(source))}));
    expectNoError();

    const Instance a1 = host.instanceOf(host.call(copy, "$cell", {Value::integer(1), Value::integer(1)}));
    const Value shown = host.get(a1, "$value");
    // The value must come back typed as a date; a serial number copied unchanged between the two
    // systems would show a date 1462 days off.
    ASSERT_EQ(shown.type(), fftDate);
    EXPECT_EQ(std::to_string(shown.asDate().year) + "-" + std::to_string(shown.asDate().month) + "-" +
                  std::to_string(shown.asDate().day),
              "2024-1-2");

    const std::string saved = tempFile(std::string("copied") + extension());
    ASSERT_TRUE(host.call(target, "$save", {Value::text(wide(saved))}).asBool())
        << host.get(target, "$errorMessage").asUtf8();
    // The saved file carries the target's system, the opposite of the source's: from1904 true
    // gives a 1900 target, which prints "1899".
    const std::string system = from1904 ? "1899" : "1904";
    // openpyxl prints a date as 2024-01-02, while xlrd prints the first three fields of its tuple,
    // (2024, 1, 2).
    EXPECT_EQ(readCopyBack(saved),
              GetParam().bookType == kXlsx ? system + " 2024-01-02\n" : system + " (2024, 1, 2)\n");
}

// Every day of the 1904 system has one in the 1900 system: only copies into
// a 1904 workbook meet dates they cannot hold.
class WorkbookCopyDatesInto1904 : public WorkbookCopyDates {};

TEST_P(WorkbookCopyDatesInto1904, ADateTheTargetCannotHoldRefusesTheCopy) {
    // 1903-12-31 lies one day before the start of the 1904 system, so it can be loaded into the
    // 1900 source but has no serial in the target.
    Instance source = loadedBook(false, "1903, 12, 31", "early");
    Instance target = loadedBook(true, "2000, 5, 6", "target");
    host.clearErrors();
    const Instance sheet = firstSheet(source);
    host.call(target, "$addSheet", {Value::text(L"Copy"), Value::object(sheet)});
    expectOneError(
        -2,
        L"Worksheet object returned empty. Error: the sheet to copy holds a date outside this book's "
        L"1904 date system (1904-01-01 to 9999-12-31) in cell A1",
        L"$addSheet");
    // The refused copy adds no sheet: the target keeps only the one it was loaded with.
    EXPECT_EQ(host.get(target, "$sheetCount").asInt(), 1);
}

// Four runs, each file type copied in both directions; the name generator turns e.g. {kXlsx, true}
// into "xlsxFrom1904".
INSTANTIATE_TEST_SUITE_P(BothWays, WorkbookCopyDates,
                         ::testing::Values(CopyCase{kXlsx, true}, CopyCase{kXlsx, false},
                                           CopyCase{kXls, true}, CopyCase{kXls, false}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                             return std::string(info.param.bookType == kXlsx ? "xlsx" : "xls") +
                                    (info.param.from1904 ? "From1904" : "From1900");
                         });

// This test sets both date systems itself and never reads from1904, so only the file type varies.
INSTANTIATE_TEST_SUITE_P(BothTypes, WorkbookCopyDatesInto1904,
                         ::testing::Values(CopyCase{kXlsx, false}, CopyCase{kXls, false}),
                         [](const ::testing::TestParamInfo<CopyCase>& info) {
                             return std::string(info.param.bookType == kXlsx ? "xlsx" : "xls");
                         });

}  // namespace
}  // namespace wbtest
