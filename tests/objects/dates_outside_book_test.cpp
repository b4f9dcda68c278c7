// A date the book's date system cannot hold (before its first day or after
// 9999-12-31) is refused through "$error" by $value, $setValue and
// $populateFromList alike, in either date system; the days at the edges of
// each system are written and read back as themselves.
#include "date_system_fixture.h"

namespace sheettest {
namespace {

class DatesOutsideBook : public EachDateSystemTest {
protected:
    std::wstring reason() const {
        return GetParam().date1904
                   ? L"the date is outside the book's 1904 date system (1904-01-01 to 9999-12-31)"
                   : L"the date is outside the book's 1900 date system (1900-01-01 to 9999-12-31)";
    }

    std::wstring detail(qlong row, qlong col) const {
        return L"Unable to write the value at row " + std::to_wstring(row) + L", column " +
               std::to_wstring(col) + L".  Error: " + reason();
    }

    // Dates before the first day of the test's system, and after the last.
    std::vector<Value> outside() const {
        std::vector<Value> dates = {Value::date(1850, 6, 1), Value::date(1899, 12, 31),
                                    Value::dateTime(1899, 12, 31, 12, 0, 0), Value::date(10000, 1, 1),
                                    Value::dateTime(10000, 1, 1, 0, 0, 1)};
        if (GetParam().date1904) {
            dates.push_back(Value::date(1900, 1, 1));
            dates.push_back(Value::date(1903, 12, 31));
            dates.push_back(Value::dateTime(1903, 12, 31, 23, 59, 59));
        }
        return dates;
    }

    // The first and last days of the test's system, and the days next to them.
    std::vector<Value> edges() const {
        if (GetParam().date1904)
            return {Value::date(1904, 1, 1), Value::dateTime(1904, 1, 1, 0, 0, 1), Value::date(1904, 1, 2),
                    Value::date(9999, 12, 31), Value::dateTime(9999, 12, 31, 23, 59, 59)};
        return {Value::date(1900, 1, 1), Value::date(1900, 2, 29), Value::date(1900, 3, 1),
                Value::date(9999, 12, 31), Value::dateTime(9999, 12, 31, 23, 59, 59)};
    }
};

TEST_P(DatesOutsideBook, CellRefusesThemAndKeepsWhatItHeld) {
    Instance target = cell(2, 3);
    for (const Value& date : outside()) {
        const std::string label = dateText(date);
        host.set(target, "$value", T(L"kept"));
        host.clearErrors();

        EXPECT_EQ(host.set(target, "$value", date), 1) << label;
        expectOneError(-2, detail(2, 3), L"$value", label);
        host.call(target, "$setValue", {date});
        expectOneError(-2, detail(2, 3), L"$setValue", label);
        host.call(target, "$setValue", {date, noFormat(host), I(5)});
        expectOneError(-2, detail(2, 3), L"$setValue", label);
        EXPECT_EQ(describe(host.get(target, "$value")), "Character kept") << label;
    }
}

TEST_P(DatesOutsideBook, ListTransferRefusesThemAndWritesTheRest) {
    for (const Value& date : outside()) {
        const std::string label = dateText(date);
        const Value list = Value::list({{L"n", fftInteger}, {L"d", fftDate, date.subtype()}},
                                       {{I(1), Value::date(2000, 1, 1)}, {I(2), date}});
        host.call(book, "$populateFromList", {list, I(0), Value::empty(), Value::empty(), I(1)});
        expectOneError(-2, detail(2, 2), L"$populateFromList", label);
        const Value back = host.call(book, "$extractList", {I(0)});
        ASSERT_EQ(back.rowCount(), 2) << label;
        EXPECT_EQ(back.cell(2, 1).asInt(), 2) << label;
        EXPECT_EQ(dateText(back.cell(1, 2)), "subtype 1 date 2000-1-1") << label;
        // The refused cell is not written: the sheet ends at column A there.
        EXPECT_EQ(describe(back.cell(2, 2)), "Character ") << label;
    }
}

TEST_P(DatesOutsideBook, EdgeDaysComeBackAsThemselves) {
    std::vector<std::vector<Value>> rows;
    qlong row = 1;
    for (const Value& date : edges()) {
        const std::string label = dateText(date);
        Instance target = cell(row++, 1);
        EXPECT_EQ(host.set(target, "$value", date), 1);
        expectNoError(label);
        EXPECT_EQ(dateText(host.get(target, "$value")), label);
        rows.push_back({date});
    }
    host.call(book, "$populateFromList",
              {Value::list({{L"d", fftDate, dpDateTime}}, rows), I(0), Value::empty(), Value::empty(), I(1)});
    expectNoError();
    const Value back = host.call(book, "$extractList", {I(0)});
    ASSERT_EQ(back.rowCount(), qlong(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(dateText(back.cell(qlong(r) + 1, 1)), dateText(rows[r][0]));
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, DatesOutsideBook, everySystem(), systemCaseName);

}  // namespace
}  // namespace sheettest
