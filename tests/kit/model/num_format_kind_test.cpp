// Which number formats show a date or time, and which of those show a day:
// only a day's numbers move when a sheet goes to a book of the other date system.
#include "model/num_format_kind.h"

#include <gtest/gtest.h>

namespace kit::model {
namespace {

TEST(NumFormatKind, DayFormatsAreTheDateFormatsShowingADay) {
    struct Case {
        const wchar_t* code;
        bool dateOrTime, day;
    };
    const Case cases[] = {
        {L"yyyy-mm-dd", true, true},
        {L"d-mmm", true, true},
        {L"mmm yyyy", true, true},
        {L"mm/dd hh:mm", true, true},
        {L"yyyy-mm-dd hh:mm:ss AM/PM", true, true},
        {L"h:mm", true, false},
        {L"hh:mm:ss", true, false},
        {L"mm:ss", true, false},
        {L"[h]:mm", true, false},
        {L"[mm]:ss.0", true, false},
        {L"h AM/PM", true, false},
        {L"m", true, true},  // a lone m is the month
        {L"0.00", false, false},
        {L"General", false, false},
        {L"\"day\" 0", false, false},
        {L"[Red]0;\\d0", false, false},
        {L"0 \"yyyy\"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.code)));
        EXPECT_EQ(isDateFormatCode(c.code), c.dateOrTime);
        EXPECT_EQ(showsDay(c.code), c.day);
    }
    for (int id = 0; id < 50; ++id) {
        EXPECT_EQ(isBuiltInDayFormat(id), (id >= 14 && id <= 17) || id == 22) << id;
        if (isBuiltInDayFormat(id)) {
            EXPECT_TRUE(isBuiltInDateFormat(id)) << id;
        }
    }
}

}  // namespace
}  // namespace kit::model
