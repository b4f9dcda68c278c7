// A host date whose day does not exist in the calendar, or whose time is no
// time of day (24:00, 12:61), is refused through "$error" by $value,
// $setValue and $populateFromList alike, naming what is invalid, rather than
// carried into another day or time; the parts at the edges of their ranges
// are written and read back as themselves.
#include "date_system_fixture.h"

namespace sheettest {
namespace {

// One refused date and the reason text expected after "Error: ".
struct InvalidDate {
    Value date;
    const wchar_t* reason;
};

// Time(24, 0) and time(24, 0, 0) give the same reason, with the missing seconds shown as 00. The
// millisecond part appears as .100. The year 2100 is divisible by 100 but not by 400, so it has no
// February 29. A valid time does not save an invalid day.
std::vector<InvalidDate> invalidDates() {
    return {
        {Value::time(24, 0, 0), L"the time 24:00:00 is not a valid time of day"},
        {Value::time(24, 0), L"the time 24:00:00 is not a valid time of day"},
        {Value::time(12, 61), L"the time 12:61:00 is not a valid time of day"},
        {Value::time(10, 0, 60), L"the time 10:00:60 is not a valid time of day"},
        {Value::dateTime(2023, 5, 1, 25, 0, 0), L"the time 25:00:00 is not a valid time of day"},
        {Value::dateTime(2023, 5, 1, 12, 0, 0, 100), L"the time 12:00:00.100 is not a valid time of day"},
        {Value::date(2023, 2, 30), L"the day 2023-02-30 does not exist"},
        {Value::date(2023, 2, 29), L"the day 2023-02-29 does not exist"},
        {Value::date(2100, 2, 29), L"the day 2100-02-29 does not exist"},
        {Value::date(2023, 4, 31), L"the day 2023-04-31 does not exist"},
        {Value::date(2023, 13, 1), L"the day 2023-13-01 does not exist"},
        {Value::date(2023, 0, 10), L"the day 2023-00-10 does not exist"},
        {Value::date(2024, 1, 0), L"the day 2024-01-00 does not exist"},
        {Value::dateTime(2023, 2, 30, 10, 0, 0), L"the day 2023-02-30 does not exist"},
    };
}

class DatesOutOfRange : public EachDateSystemTest {
protected:
    static std::wstring detail(qlong row, qlong col, const wchar_t* reason) {
        return L"Unable to write the value at row " + std::to_wstring(row) + L", column " +
               std::to_wstring(col) + L".  Error: " + reason;
    }
};

TEST_P(DatesOutOfRange, CellRefusesThemNamingThePartAndKeepsWhatItHeld) {
    Instance target = cell(2, 3);
    for (const InvalidDate& c : invalidDates()) {
        const std::string label = dateText(c.date);
        // Each case restores "kept" and clears errors, so each expectOneError counts only one
        // write.
        host.set(target, "$value", T(L"kept"));
        host.clearErrors();

        host.set(target, "$value", c.date);
        expectOneError(-2, detail(2, 3, c.reason), L"$value", label);
        host.call(target, "$setValue", {c.date});
        expectOneError(-2, detail(2, 3, c.reason), L"$setValue", label);
        // The same refusal applies when a format and a further argument are passed.
        host.call(target, "$setValue", {c.date, noFormat(host), I(5)});
        expectOneError(-2, detail(2, 3, c.reason), L"$setValue", label);
        EXPECT_EQ(describe(host.get(target, "$value")), "Character kept") << label;
    }
}

TEST_P(DatesOutOfRange, ListTransferRefusesThemAndWritesTheRest) {
    for (const InvalidDate& c : invalidDates()) {
        const std::string label = dateText(c.date);
        // A two-row list whose second row carries the refused date, so the error names sheet row
        // 2, column 2. The date column's subtype is taken from that date.
        const Value list = Value::list({{L"n", fftInteger}, {L"d", fftDate, c.date.subtype()}},
                                       {{I(1), Value::date(2000, 1, 1)}, {I(2), c.date}});
        host.call(book, "$populateFromList", {list, I(0), Value::empty(), Value::empty(), I(1)});
        expectOneError(-2, detail(2, 2, c.reason), L"$populateFromList", label);
        const Value back = host.call(book, "$extractList", {I(0)});
        ASSERT_EQ(back.rowCount(), 2) << label;
        // The good number in the refused row is still written, and the date cell reads back as
        // empty text.
        EXPECT_EQ(back.cell(2, 1).asInt(), 2) << label;
        EXPECT_EQ(describe(back.cell(2, 2)), "Character ") << label;
    }
}

TEST_P(DatesOutOfRange, PartsAtTheEdgesOfTheirRangesComeBackAsThemselves) {
    std::vector<Value> dates = {Value::date(2024, 2, 29),  Value::date(2000, 2, 29),
                                Value::date(2023, 12, 31), Value::time(23, 59, 59),
                                Value::time(0, 0, 1),      Value::dateTime(2023, 4, 30, 23, 59, 59)};
    // In the 1904 system this day falls before 1904-01-01 and would be refused as outside the
    // book.
    if (!GetParam().date1904) dates.push_back(Value::date(1900, 2, 29));  // the 1900 system's own day
    qlong row = 1;
    for (const Value& date : dates) {
        const std::string label = dateText(date);
        // Each date gets its own row in column 1, so no later write overwrites an earlier one.
        Instance target = cell(row++, 1);
        host.set(target, "$value", date);
        expectNoError(label);
        EXPECT_EQ(dateText(host.get(target, "$value")), label);
    }
}

// Runs every test in both book types and both date systems.
INSTANTIATE_TEST_SUITE_P(Systems, DatesOutOfRange, everySystem(), systemCaseName);

}  // namespace
}  // namespace sheettest
