/*
 * Checks how a book converts between calendar dates with times and day serials, under the 1900 and
 * the 1904 date system chosen by setDate1904. A table of cases is packed with datePack and
 * unpacked with dateUnpack, so each case tests both directions. Further tests cover serials below
 * one day, rounding to the millisecond, values refused as dates, and months or days beyond their
 * range carrying over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

// One date in one date system, with the serial it packs to; year, month and day 0 stand for a time
// alone.
struct DateCase {
    bool date1904;
    int year, month, day, hour, minute, second, msec;
    double serial;
};

class Dates : public ::testing::TestWithParam<DateCase> {};

TEST_P(Dates, PackAndUnpack) {
    const DateCase& c = GetParam();
    BookPtr book = makeBook(true);
    book->setDate1904(c.date1904);
    EXPECT_DOUBLE_EQ(book->datePack(c.year, c.month, c.day, c.hour, c.minute, c.second, c.msec), c.serial);
    // Each output starts at -1 so that one dateUnpack leaves unwritten shows as a mismatch.
    int y = -1, mo = -1, d = -1, h = -1, mi = -1, s = -1, ms = -1;
    ASSERT_TRUE(book->dateUnpack(c.serial, &y, &mo, &d, &h, &mi, &s, &ms));
    EXPECT_EQ(y, c.year);
    EXPECT_EQ(mo, c.month);
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(h, c.hour);
    EXPECT_EQ(mi, c.minute);
    EXPECT_EQ(s, c.second);
    EXPECT_EQ(ms, c.msec);
}

INSTANTIATE_TEST_SUITE_P(
    Kit, Dates,
    ::testing::Values(
        DateCase{false, 1900, 1, 1, 0, 0, 0, 0, 1}, DateCase{false, 1900, 2, 28, 0, 0, 0, 0, 59},
        DateCase{false, 1900, 2, 29, 0, 0, 0, 0, 60}, DateCase{false, 1900, 3, 1, 0, 0, 0, 0, 61},
        DateCase{false, 2000, 1, 1, 0, 0, 0, 0, 36526}, DateCase{false, 2024, 2, 29, 12, 0, 0, 0, 45351.5},
        DateCase{false, 9999, 12, 31, 0, 0, 0, 0, 2958465}, DateCase{false, 0, 0, 0, 6, 0, 0, 0, 0.25},
        DateCase{false, 0, 0, 0, 0, 0, 0, 0, 0},
        DateCase{false, 1999, 12, 31, 23, 59, 59, 999, 36525 + 86399999.0 / 86400000.0},
        DateCase{true, 1904, 1, 2, 0, 0, 0, 0, 1}, DateCase{true, 2000, 1, 1, 0, 0, 0, 0, 35064},
        DateCase{true, 1904, 2, 29, 0, 0, 0, 0, 59},
        DateCase{true, 1904, 1, 1, 18, 30, 0, 0, 0.7708333333333334},
        DateCase{true, 1904, 1, 1, 0, 0, 0, 0, 0}));

// Below one day the 1900 system holds a time alone (its day 0, 1899-12-31, is
// no day of it), while day 0 of the 1904 system is 1904-01-01.
TEST(KitDates, SerialsBelowOneDayUnpackByTheDateSystem) {
    struct Case {
        bool date1904;
        double serial;
        int year, month, day, hour;
    };
    const Case cases[] = {{false, 0.5, 0, 0, 0, 12},
                          {false, 0, 0, 0, 0, 0},
                          {true, 0.5, 1904, 1, 1, 12},
                          {true, 0, 1904, 1, 1, 0}};
    for (const Case& c : cases) {
        // std::to_string of the bool gives 0 or 1, which labels the failing case with its date
        // system.
        SCOPED_TRACE(std::to_string(c.date1904) + " " + std::to_string(c.serial));
        BookPtr book = makeBook(true);
        book->setDate1904(c.date1904);
        int y = -1, mo = -1, d = -1, h = -1;
        ASSERT_TRUE(book->dateUnpack(c.serial, &y, &mo, &d, &h));
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(mo, c.month);
        EXPECT_EQ(d, c.day);
        EXPECT_EQ(h, c.hour);
        // A time alone still packs below one day in either system.
        EXPECT_DOUBLE_EQ(book->datePack(0, 0, 0, c.hour), c.hour / 24.0);
    }
}

TEST(KitDates, UnpackRoundsToTheNearestMillisecond) {
    BookPtr book = makeBook(false);
    int y, mo, d, h, mi, s, ms;
    // 0.4999 ms is below half a millisecond past 06:00, so it rounds down to 0 ms.
    ASSERT_TRUE(book->dateUnpack(0.25 + 0.4999 / 86400000.0, &y, &mo, &d, &h, &mi, &s, &ms));
    EXPECT_EQ(ms, 0);
    // Just below midnight rounds up to the next day.
    ASSERT_TRUE(book->dateUnpack(36526.99999999999, &y, &mo, &d, &h, &mi, &s, &ms));
    EXPECT_EQ(d, 2);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(ms, 0);
    ASSERT_TRUE(book->dateUnpack(book->datePack(2020, 5, 6, 7, 8, 9, 570), &y, &mo, &d, &h, &mi, &s, &ms));
    EXPECT_EQ(ms, 570);
    EXPECT_EQ(s, 9);
}

TEST(KitDates, UnpackRefusesWhatIsNoDate) {
    BookPtr book = makeBook(false);
    int y = 7, mo = 7, d = 7;
    const double bad[] = {
        -1,      -0.5, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
        2958466, 1e300};
    for (double value : bad) {
        // A refused value leaves the outputs as they were, so y keeps its 7.
        EXPECT_FALSE(book->dateUnpack(value, &y, &mo, &d)) << value;
        EXPECT_EQ(y, 7);
    }
    EXPECT_STRNE(book->errorMessage(), "ok");
    book->setDate1904(true);
    // The 1904 system's last day, 9999-12-31, is 2958465 - 1462 = 2957003, so one day more is
    // refused.
    EXPECT_FALSE(book->dateUnpack(2957004, &y, &mo, &d));
    EXPECT_TRUE(book->dateUnpack(2957003, &y, &mo, &d));
    EXPECT_EQ(y, 9999);
}

TEST(KitDates, OverflowingMonthsAndDaysCarryOver) {
    BookPtr book = makeBook(true);
    // Month 13 of 2000 carries into January 2001, day 32 into February, and month 0 back to
    // December 1999.
    EXPECT_EQ(book->datePack(2000, 13, 1), book->datePack(2001, 1, 1));
    EXPECT_EQ(book->datePack(2000, 1, 32), book->datePack(2000, 2, 1));
    EXPECT_EQ(book->datePack(2000, 0, 1), book->datePack(1999, 12, 1));
}

}  // namespace
