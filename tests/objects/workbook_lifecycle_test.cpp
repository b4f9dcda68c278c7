// The workbook's book: creation, $initialize, load and save by path and as
// an image, copy, and the dispatcher's own failures.
#include "support/independent_readers.h"
#include "workbook_fixture.h"

namespace wbtest {
namespace {

// An xlsx book is the only one that takes RGB mode.
bool isXlsx(TestHost& host, const Instance& wb) {
    // Only an xlsx book keeps RGB mode once set, so reading it back tells the book type. The probe
    // always ends with the mode off, so a book that was in RGB mode before the probe is left out
    // of it.
    host.set(wb, "$rgbMode", Value::boolean(true));
    const bool xlsx = host.get(wb, "$rgbMode").asBool();
    host.set(wb, "$rgbMode", Value::boolean(false));
    return xlsx;
}

TEST_F(WorkbookTest, NewWorkbookHoldsAnEmptyXlsBook) {
    Instance wb = workbook();
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 0);
    // A new workbook with no $initialize is an xls book with no sheets.
    EXPECT_FALSE(isXlsx(host, wb));
    expectNoError();
}

// One $initialize call: a label for failure output, the parameters, and whether an xlsx book must
// result.
struct InitializeCase {
    const char* label;
    std::vector<Value> params;
    bool xlsx;
};

TEST_F(WorkbookTest, InitializeChoosesTheBookType) {
    // 11 selects xlsx whether given as an integer, a text or a number; 10, 12, no parameter, or a
    // text that is not a number each give an xls book.
    const InitializeCase cases[] = {
        {"integer 11", {Value::integer(11)}, true},
        {"text 11", {Value::text(L"11")}, true},
        {"number 11", {Value::number(11)}, true},
        {"integer 12", {Value::integer(12)}, false},
        {"integer 10", {Value::integer(10)}, false},
        {"no parameter", {}, false},
        {"text that is no number", {Value::text(L"xlsx")}, false},
    };
    for (const InitializeCase& c : cases) {
        Instance wb = workbook();
        // Each book gets a sheet first, so a sheet count of 0 afterwards shows that $initialize
        // replaced the book and did not just switch its type.
        host.call(wb, "$addSheet", {Value::text(L"Before")});
        host.call(wb, "$initialize", c.params);
        EXPECT_EQ(isXlsx(host, wb), c.xlsx) << c.label;
        EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 0) << c.label << ": the book is new";
    }
    expectNoError();
}

TEST_F(WorkbookTest, LoadOfMissingFileAnswersFalseAndLeavesANewEmptyBook) {
    Instance wb = workbook();
    Value rows =
        Value::list({{L"n", fftInteger}}, {{Value::integer(1)}, {Value::integer(2)}, {Value::integer(3)}});
    host.call(wb, "$populateFromList", {rows});
    Instance ws = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(1)}));
    const qlong lastRow = host.get(ws, "$lastRow").asInt();
    EXPECT_GT(lastRow, 0);

    // A missing file is a failed load, not a parameter error: the call answers a boolean false,
    // raises no $error, and leaves a message in $errorMessage.
    const Value loaded = host.call(wb, "$load", {Value::text(wide(tempFile("missing.xls")))});
    EXPECT_EQ(loaded.type(), fftBoolean);
    EXPECT_FALSE(loaded.asBool());
    expectNoError();
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 0);
    EXPECT_FALSE(host.get(wb, "$errorMessage").asText().empty());
    // The worksheet taken earlier still works on the earlier book.
    EXPECT_EQ(host.get(ws, "$lastRow").asInt(), lastRow);
    expectNoError();
}

struct ParamFailureCase {
    const char* method;
    std::vector<Value> params;
    qlong code;
    std::wstring detail;
};

TEST_F(WorkbookTest, LifecycleMethodsRefuseTheirParameters) {
    // A missing parameter raises -102 with an empty detail. An empty path fails the path
    // conversion, and empty binary or text fails $loadraw for lack of data.
    const ParamFailureCase cases[] = {
        {"$load", {}, -102, L""},
        {"$save", {}, -102, L""},
        {"$loadraw", {}, -102, L""},
        {"$saveraw", {}, -102, L""},
        {"$load", {Value::text(L"")}, -102, L"Unable to convert HFS Path to Posix: \"\""},
        {"$save", {Value::text(L"")}, -102, L"Unable to convert HFS Path to Posix: \"\""},
        {"$loadraw", {Value::binary({})}, -102, L"No data in parameter"},
        {"$loadraw", {Value::text(L"")}, -102, L"No data in parameter"},
    };
    for (const ParamFailureCase& c : cases) {
        Instance wb = workbook();
        host.call(wb, "$addSheet", {Value::text(L"Kept")});
        host.clearErrors();
        const zxltest::CallResult r = host.callFull(wb, c.method, c.params);
        SCOPED_TRACE(c.method);
        expectOneError(c.code, c.detail, wide(c.method));
        // The call may return no result or an empty one, but never a value.
        EXPECT_FALSE(r.hasResult && !r.result.isEmpty());
        // The sheet added before the call must survive, so a refused parameter leaves the book
        // untouched.
        EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 1) << "the book is kept";
    }
}

TEST_F(WorkbookTest, ColonPathIsConvertedForTheKit) {
    Instance wb = workbook();
    host.call(wb, "$addSheet", {Value::text(L"S")});
    // The boot volume maps to "/": "Volume:tmp:file" names /tmp/file.
    const std::string path = tempFile("colon.xls");
    // The path is rebuilt as volume name, colon, then the POSIX path without its leading slash,
    // with each slash turned into a colon; /tmp/a/colon.xls becomes Volume:tmp:a:colon.xls.
    std::wstring hfs = wide(std::string(kBootVolumeName)) + L":" + wide(path.substr(1));
    for (wchar_t& ch : hfs)
        if (ch == L'/') ch = L':';
    const Value saved = host.call(wb, "$save", {Value::text(hfs)});
    if (!saved.asBool() && codecMissing(wb)) GTEST_SKIP() << "xls codec not there yet";
    expectNoError();
    EXPECT_TRUE(saved.asBool()) << host.get(wb, "$errorMessage").asUtf8();
    // The save must land at the original POSIX path, which shows the colon path was converted
    // back.
    EXPECT_EQ(access(path.c_str(), R_OK), 0);
}

TEST_F(WorkbookTest, InitializeWithoutParameterTurnsAnXlsxBookBackToXls) {
    Instance wb = workbook(kXlsx);
    ASSERT_TRUE(isXlsx(host, wb));
    // $initialize without a parameter turns the book into a new xls book, even when it was xlsx.
    host.call(wb, "$initialize");
    EXPECT_FALSE(isXlsx(host, wb));
}

TEST_F(WorkbookTest, LoadNeedsTheBookTypeOfTheFile) {
    Instance xlsx = workbook(kXlsx);
    host.call(xlsx, "$addSheet", {Value::text(L"S")});
    const std::string path = tempFile("type.xlsx");
    ASSERT_TRUE(host.call(xlsx, "$save", {Value::text(wide(path))}).asBool());
    Instance xls = workbook(kXls);
    // An xls workbook refuses an xlsx file and answers false, while an xlsx workbook loads the
    // same file; neither raises $error.
    EXPECT_FALSE(host.call(xls, "$load", {Value::text(wide(path))}).asBool());
    EXPECT_TRUE(host.call(xlsx, "$load", {Value::text(wide(path))}).asBool());
    expectNoError();
}

TEST_F(WorkbookTest, MethodIdsWithoutHandler) {
    Instance wb = workbook();
    // Id 2018 takes these four parameters and raises no error, while id 2020 reaches the
    // dispatcher's fallback and raises -101 with an empty detail and method.
    host.callId(wb, 2018, {Value::integer(1), Value::text(L"a"), Value::text(L"b"), Value::text(L"c")});
    expectNoError();
    host.callId(wb, 2020);
    expectOneError(-101, L"", L"");
    EXPECT_EQ(host.errors()[0].message, L"Invalid method called. Internal method index error.");
}

TEST_F(WorkbookTest, CopySharesTheBook) {
    Instance a = workbook(kXlsx);
    Instance b = workbook();
    // After the copy, a and b act on one book: a sheet added through b is counted by a, and b
    // becomes xlsx like a.
    host.copy(a, b);
    host.call(b, "$addSheet", {Value::text(L"Shared")});
    EXPECT_EQ(host.get(a, "$sheetCount").asInt(), 1);
    EXPECT_TRUE(isXlsx(host, b)) << "the book type comes along";
    // Dates written through either take their format from the one manager.
    const qlong formats = host.get(a, "$formatCount").asInt();
    Value dates = Value::list({{L"d", fftDate, dpDate}}, {{Value::date(2020, 1, 2)}});
    // Each call writes a date, yet the format count grows by one in all, so the second call reuses
    // the format the first one added.
    host.call(a, "$populateFromList", {dates});
    host.call(b, "$populateFromList", {dates});
    EXPECT_EQ(host.get(b, "$formatCount").asInt(), formats + 1);
    expectNoError();
}

TEST_F(WorkbookTest, ErrorsOfHandedOutObjectsReachTheWorkbook) {
    Instance wb = workbook();
    Instance ws = host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"S")}));
    host.clearErrors();
    // The worksheet's missing-parameter error is raised on the workbook the sheet came from, not
    // on the sheet.
    host.call(ws, "$cell");  // no row
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].target, wb);
}

// ---- round trips -------------------------------------------------------------------------------

Value sampleList() {
    // Five columns, one of each kind. The second row holds non-ASCII text and a date-time in the
    // dpDate column, which is expected back as dpDateTime with its seconds.
    return Value::list({{L"name", fftCharacter},
                        {L"count", fftInteger},
                        {L"price", fftNumber},
                        {L"ok", fftBoolean},
                        {L"day", fftDate, dpDate}},
                       {{Value::text(L"alpha"), Value::integer(1), Value::number(1.5), Value::boolean(true),
                         Value::date(2021, 3, 4)},
                        {Value::text(L"\u00e9t\u00e9"), Value::integer(-7), Value::number(2.25),
                         Value::boolean(false), Value::dateTime(2022, 12, 31, 23, 59, 58)}});
}

void fillWorkbook(TestHost& host, const Instance& wb) {
    // The list fills the first sheet, which the readers expect to be named Sheet1; "Second" is
    // added after it and stays empty.
    host.call(wb, "$populateFromList", {sampleList(), Value::integer(1)});
    host.call(wb, "$addSheet", {Value::text(L"Second")});
}

void expectSampleContent(TestHost& host, const Instance& wb) {
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 2);
    // The 2 yields two data rows with the list's column names, so the header row written by
    // fillWorkbook is read back as names.
    const Value list = host.call(wb, "$extractList", {Value::integer(2)});
    ASSERT_EQ(list.rowCount(), 2);
    ASSERT_EQ(list.colCount(), 5);
    EXPECT_EQ(list.colName(1), L"name");
    EXPECT_EQ(list.colName(4), L"ok");
    EXPECT_EQ(list.cell(1, 1).asText(), L"alpha");
    EXPECT_EQ(list.cell(2, 1).asText(), L"\u00e9t\u00e9");
    EXPECT_EQ(list.cell(2, 2).asInt(), -7);
    EXPECT_DOUBLE_EQ(list.cell(1, 3).asNumber(), 1.5);
    EXPECT_TRUE(list.cell(1, 4).asBool());
    EXPECT_FALSE(list.cell(2, 4).asBool());
    EXPECT_EQ(list.colType(5), fftDate);
    EXPECT_EQ(list.cell(1, 5).subtype(), dpDate);
    EXPECT_EQ(list.cell(1, 5).asDate().day, 4);
    EXPECT_EQ(list.cell(2, 5).subtype(), dpDateTime);
    EXPECT_EQ(list.cell(2, 5).asDate().sec, 58);
}

// One round-trip parameter: the book type, the file name, and an independent Python reader for
// that format.
struct FormatCase {
    qshort bookType;
    const char* file;
    const char* reader;  // independent reader: prints sheet names and cell A2
};

// gtest uses this to print a parameter, showing only the file name.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.file;
}

// The reader prints the sheet names, A2 with whether the header cell A1 is bold, and then whether
// E2 is a date along with the values of E2 and E3.
const char* const kOpenpyxl =
    "import sys, openpyxl\n"
    "wb = openpyxl.load_workbook(sys.argv[1])\n"
    "ws = wb.worksheets[0]\n"
    "print(','.join(wb.sheetnames)); print(ws['A2'].value, ws['A1'].font.b)\n"
    "print(ws['E2'].is_date, ws['E2'].value, ws['E3'].value)\n";
// This prints the same three lines as the openpyxl script, but reaches boldness through the cell's
// XF and font records and turns date serials into datetimes with the book's datemode.
const char* const kXlrd =
    "import sys, xlrd\n"
    "wb = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
    "sh = wb.sheet_by_index(0)\n"
    "print(','.join(wb.sheet_names())); print(sh.cell_value(1, 0), "
    "bool(wb.font_list[wb.xf_list[sh.cell_xf_index(0, 0)].font_index].bold))\n"
    "import datetime\n"
    "d = lambda r: datetime.datetime(*xlrd.xldate_as_tuple(sh.cell_value(r, 4), wb.datemode))\n"
    "print(sh.cell_type(1, 4) == xlrd.XL_CELL_DATE, d(1), d(2))\n";

class WorkbookRoundTrip : public WorkbookTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(WorkbookRoundTrip, SavedFileLoadsWithTheSameSheetsAndValues) {
    const FormatCase& c = GetParam();
    ZXL_REQUIRE_READER(c.bookType == kXlsx ? zxl_test::Reader::Openpyxl : zxl_test::Reader::Xlrd);
    Instance wb = workbook(c.bookType);
    fillWorkbook(host, wb);
    const std::string path = tempFile(c.file);
    const Value saved = host.call(wb, "$save", {Value::text(wide(path))});
    if (!saved.asBool() && codecMissing(wb)) GTEST_SKIP() << "codec not there yet";
    ASSERT_TRUE(saved.asBool()) << host.get(wb, "$errorMessage").asUtf8();

    // The expected output shows a bold header row, date cells that both readers see as dates, and
    // E3 keeping its seconds.
    EXPECT_EQ(runPython(c.reader, path),
              "Sheet1,Second\nalpha True\nTrue 2021-03-04 00:00:00 2022-12-31 23:59:58\n");

    Instance other = workbook(c.bookType);
    const Value loaded = host.call(other, "$load", {Value::text(wide(path))});
    if (!loaded.asBool() && codecMissing(other)) GTEST_SKIP() << "reader not there yet";
    ASSERT_TRUE(loaded.asBool()) << host.get(other, "$errorMessage").asUtf8();
    expectSampleContent(host, other);
    expectNoError();
}

TEST_P(WorkbookRoundTrip, SaveRawThenLoadRawOnAnotherWorkbook) {
    const FormatCase& c = GetParam();
    Instance wb = workbook(c.bookType);
    fillWorkbook(host, wb);
    // The empty binary is the buffer to fill. The result must be true, with only the first
    // parameter written back.
    const zxltest::CallResult r = host.callFull(wb, "$saveraw", {Value::binary({}), Value::integer(0)});
    if (!r.result.asBool() && codecMissing(wb)) GTEST_SKIP() << "codec not there yet";
    ASSERT_TRUE(r.result.asBool()) << host.get(wb, "$errorMessage").asUtf8();
    ASSERT_GE(r.params.size(), 2u);
    EXPECT_TRUE(r.changed[0]) << "the image is written back";
    EXPECT_FALSE(r.changed[1]) << "size is never written";
    EXPECT_EQ(r.params[0].type(), fftBinary);
    EXPECT_FALSE(r.params[0].asBinary().empty());

    Instance other = workbook(c.bookType);
    // This sheet must be gone after $loadraw, since the content check expects exactly the two
    // loaded sheets.
    host.call(other, "$addSheet", {Value::text(L"Replaced")});
    const Value loaded = host.call(other, "$loadraw", {r.params[0]});
    if (!loaded.asBool() && codecMissing(other)) GTEST_SKIP() << "reader not there yet";
    ASSERT_TRUE(loaded.asBool()) << host.get(other, "$errorMessage").asUtf8();
    expectSampleContent(host, other);
    expectNoError();
}

INSTANTIATE_TEST_SUITE_P(Formats, WorkbookRoundTrip,
                         ::testing::Values(FormatCase{kXls, "round.xls", kXlrd},
                                           FormatCase{kXlsx, "round.xlsx", kOpenpyxl}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             // Instances are named xls and xlsx.
                             return std::string(info.param.bookType == kXls ? "xls" : "xlsx");
                         });

}  // namespace
}  // namespace wbtest
