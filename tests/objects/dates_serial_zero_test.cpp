// Serial 0 and the serials below one day: only a date with neither part is a
// blank cell; midnight alone is a time and 1904-01-01 a day of the 1904
// system. A serial below one day reads by the cell's number format: a time
// format gives a time, a format with date parts gives 1904-01-01 and the time
// in the 1904 system and the time alone in the 1900 system.
#include "date_system_fixture.h"
#include "support/independent_readers.h"

namespace sheettest {
namespace {

struct RoundTripCase {
    bool date1904;
    Value written;
    std::string read;  // dateText of the value read back
};

class SerialZero : public DateSystemTest, public ::testing::WithParamInterface<qshort> {
protected:
    static Value noPart() { return Value::date(datestamptype(), dpDateTime); }

    std::vector<RoundTripCase> roundTrips() const {
        std::vector<RoundTripCase> cases;
        for (bool date1904 : {false, true}) {
            cases.push_back({date1904, Value::time(0, 0), "subtype 6 time 0:0:0"});
            cases.push_back({date1904, Value::time(0, 0, 0), "subtype 6 time 0:0:0"});
            cases.push_back({date1904, Value::time(6, 30), "subtype 6 time 6:30:0"});
            cases.push_back({date1904, noPart(), "subtype 4"});
        }
        cases.push_back({true, Value::date(1904, 1, 1), "subtype 1 date 1904-1-1"});
        cases.push_back({true, Value::dateTime(1904, 1, 1, 12, 0, 0), "subtype 4 date 1904-1-1 time 12:0:0"});
        return cases;
    }
};

TEST_P(SerialZero, ValuesComeBackAsWritten) {
    for (bool date1904 : {false, true}) {
        useDateSystem(GetParam(), date1904);
        if (IsSkipped() || HasFatalFailure()) return;
        std::vector<std::vector<Value>> rows;
        qlong row = 1;
        for (const RoundTripCase& c : roundTrips()) {
            if (c.date1904 != date1904) continue;
            const std::string label = systemName(date1904) + " " + c.read;
            Instance byValue = cell(row, 1);
            host.set(byValue, "$value", c.written);
            EXPECT_EQ(dateText(host.get(byValue, "$value")), c.read) << label;
            Instance bySetValue = cell(row, 2);
            host.call(bySetValue, "$setValue", {c.written, noFormat(host), I(5)});
            EXPECT_EQ(dateText(host.get(bySetValue, "$value")), c.read) << label;
            expectNoError(label);
            rows.push_back({c.written});
            ++row;
        }
        // List transfer, starting in row 1 so that no list column is empty.
        host.call(
            book, "$populateFromList",
            {Value::list({{L"d", fftDate, dpDateTime}}, rows), I(0), Value::empty(), Value::empty(), I(1)});
        expectNoError();
        const Value back = host.call(book, "$extractList", {I(0)});
        ASSERT_EQ(back.rowCount(), row - 1);
        qlong r = 1;
        for (const RoundTripCase& c : roundTrips()) {
            if (c.date1904 != date1904) continue;
            EXPECT_EQ(dateText(back.cell(r++, 1)), c.read) << systemName(date1904) << " list";
        }
    }
}

// Serials below one day under custom formats: whether "m" is a month or
// minutes decides between a day and a time alone.
TEST_P(SerialZero, CustomFormatsDecideBelowOneDay) {
    struct Case {
        const wchar_t* code;
        double serial;
        const char* read1900;
        const char* read1904;
    };
    const Case cases[] = {
        {L"hh:mm", 0.25, "subtype 6 time 6:0:0", "subtype 6 time 6:0:0"},
        {L"hh:mm", 0, "subtype 6 time 0:0:0", "subtype 6 time 0:0:0"},
        {L"mm:ss", 0.25, "subtype 6 time 6:0:0", "subtype 6 time 6:0:0"},
        {L"[h]:mm", 0.5, "subtype 6 time 12:0:0", "subtype 6 time 12:0:0"},
        {L"h AM/PM", 0.5, "subtype 6 time 12:0:0", "subtype 6 time 12:0:0"},
        {L"[Magenta]h:mm", 0.5, "subtype 6 time 12:0:0", "subtype 6 time 12:0:0"},
        {L"\"day\" hh:mm", 0.5, "subtype 6 time 12:0:0", "subtype 6 time 12:0:0"},
        {L"yyyy-mm-dd hh:mm", 0.25, "subtype 6 time 6:0:0", "subtype 4 date 1904-1-1 time 6:0:0"},
        {L"d-mmm", 0.25, "subtype 6 time 6:0:0", "subtype 4 date 1904-1-1 time 6:0:0"},
        {L"mmm", 0, "subtype 4", "subtype 1 date 1904-1-1"},
        {L"yyyy-mm-dd", 0, "subtype 4", "subtype 1 date 1904-1-1"},
        // A time format shows a day once there is one.
        {L"hh:mm", 1.5, "subtype 4 date 1900-1-1 time 12:0:0", "subtype 4 date 1904-1-2 time 12:0:0"},
    };
    for (bool date1904 : {false, true}) {
        useDateSystem(GetParam(), date1904);
        if (IsSkipped() || HasFatalFailure()) return;
        qlong row = 1;
        for (const Case& c : cases) {
            const std::string label =
                systemName(date1904) + " " + narrow(c.code) + " " + std::to_string(c.serial);
            Instance format = host.instanceOf(host.call(book, "$addFormat"));
            host.set(format, "$numFormat", host.call(book, "$addCustomNumFormat", {T(c.code)}));
            Instance target = cell(row++, 1);
            host.call(target, "$setValue", {N(c.serial), Value::object(format), I(2)});
            expectNoError(label);
            EXPECT_EQ(describe(host.get(target, "$isDate")), "Boolean true") << label;
            EXPECT_EQ(dateText(host.get(target, "$value")), date1904 ? c.read1904 : c.read1900) << label;
        }
    }
}

// The saved file holds numbers where the dates were, as other programs read it.
TEST_P(SerialZero, SavedFileHoldsTheDaysAndTimes) {
    const bool xlsx = GetParam() == kXlsx;
    ZXL_REQUIRE_READER(xlsx ? zxl_test::Reader::Openpyxl : zxl_test::Reader::Xlrd);
    const char* const reader =
        xlsx ? "import sys, openpyxl\n"
               "wb = openpyxl.load_workbook(sys.argv[1]); ws = wb.worksheets[0]\n"
               "print(wb.epoch.year)\n"
               "for r in range(1, 5): c = ws.cell(r, 1); print(c.number_format, repr(c.value))\n"
             : "import sys, xlrd\n"
               "wb = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
               "sh = wb.sheet_by_index(0)\n"
               "print(1900 + 4 * wb.datemode)\n"
               "for r in range(4): c = sh.cell(r, 0); print(c.ctype, c.value)\n";
    useDateSystem(GetParam(), true);
    if (IsSkipped() || HasFatalFailure()) return;
    const Value dates[] = {Value::date(1904, 1, 1), Value::time(0, 0), Value::dateTime(1904, 1, 1, 12, 0, 0),
                           noPart()};
    qlong row = 1;
    for (const Value& d : dates) host.set(cell(row++, 1), "$value", d);
    expectNoError();
    const std::string path = tempFile(xlsx ? "zero.xlsx" : "zero.xls");
    ASSERT_TRUE(host.call(book, "$save", {T(wide(path))}).asBool()) << bookError();
    // xlrd: 3 is a date cell, 6 a blank. openpyxl reads every serial below one
    // day as a time of day, whatever the format and the date system.
    EXPECT_EQ(runPython(reader, path),
              xlsx ? "1904\nmm-dd-yy datetime.time(0, 0)\nh:mm AM/PM datetime.time(0, 0)\n"
                     "m/d/yy h:mm datetime.time(12, 0)\nmm-dd-yy None\n"
                   : "1904\n3 0.0\n3 0.0\n3 0.5\n6 \n");
}

INSTANTIATE_TEST_SUITE_P(Books, SerialZero, ::testing::Values(kXls, kXlsx),
                         [](const ::testing::TestParamInfo<qshort>& info) {
                             return std::string(info.param == kXls ? "xls" : "xlsx");
                         });

}  // namespace
}  // namespace sheettest
