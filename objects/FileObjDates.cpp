// Host dates to serial dates of a book and back. The serial's kind is the
// built-in number format that shows it, so a date written without a format
// can borrow one from the number-format manager.
#include <cstdio>

#include "FileObj.h"
#include "ZuvanTools.h"

namespace {

// The calendar of both date systems, whose 1900 has a 29 February.
int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 || year == 1900;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::string dayIssue(int year, int month, int day) {
    if (month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month)) return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "the day %04d-%02d-%02d does not exist", year, month, day);
    return text;
}

// Hundredths are shown only when they are given and not 0.
std::string timeIssue(int hour, int minute, int second, int hundredths) {
    if (hour <= 23 && minute <= 59 && second <= 59 && hundredths <= 99) return std::string();
    char part[32];
    std::snprintf(part, sizeof part, "%02d:%02d:%02d", hour, minute, second);
    std::string clock = part;
    if (hundredths > 0) {
        std::snprintf(part, sizeof part, ".%02d", hundredths);
        clock += part;
    }
    return "the time " + clock + " is not a valid time of day";
}

// The serial holds the date exactly when it unpacks to the same day: a day
// outside the book's date system packs to a serial that unpacks to another
// day (1899-12-31 of the 1900 system gives no day) or to none at all.
bool dayHeldBySerial(const libxl::IBookT<wchar_t>& book, double serial, int year, int month, int day) {
    int y = 0, m = 0, d = 0;
    return book.dateUnpack(serial, &y, &m, &d) && y == year && m == month && d == day;
}

}  // namespace

SerialDate NVObjWorkbook::getDateForEXTFldVal(const EXTfldval& value, const BookHandle& book) {
    const qshort subtype = ZuvanTools::getType(value).second;
    datestamptype date;
    value.getDate(date, subtype);

    SerialDate result;
    result.hasDate = date.mDateOk && subtype != dpTime;
    const int year = result.hasDate ? date.year : 0;
    const int month = result.hasDate ? date.month : 0;
    const int day = result.hasDate ? date.day : 0;

    int hour = 0, minute = 0, second = 0, hundredths = 0;
    if (subtype >= dpDateTimeMin) {
        if (date.mTimeOk) {
            result.hasTime = true;
            hour = date.hour;
            minute = date.minute;
        }
        if (date.mSecOk) second = date.sec;
        if (date.mHunOk) hundredths = date.hun;
    }
    const int msec = hundredths * 10;

    // A part out of range would carry into the next (12:61 would be 13:01,
    // 24:00 the next day) and be written as another day or time.
    if (result.hasDate) result.invalid = dayIssue(year, month, day);
    if (result.invalid.empty()) result.invalid = timeIssue(hour, minute, second, hundredths);
    if (!result.invalid.empty()) return result;

    if (book) {
        result.serial = book->datePack(year, month, day, hour, minute, second, msec);
        if (result.hasDate) result.inBook = dayHeldBySerial(*book, result.serial, year, month, day);
    }
    if (result.hasTime) {
        result.kind = result.hasDate ? XLDATE_DATETIME : (date.mSecOk ? XLDATE_TIME_SEC : XLDATE_TIME);
    }
    return result;
}

// A blank cell gives a date with no part; a time-only format gives a time
// also at serial 0, where a date format of the 1900 system gives nothing.
void NVObjWorkbook::getEXTFldValForDate(EXTfldval& value, const BookHandle& book, double serial,
                                        DateCellShows shows) {
    datestamptype date;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    if (book) book->dateUnpack(serial, &year, &month, &day, &hour, &minute, &second, &msec);
    if (shows == DateCellShows::Nothing) {
        value.setDate(date, dpDateTime);
        return;
    }
    const bool timeAlone = shows == DateCellShows::TimeOnly && serial >= 0 && serial < 1;
    if (timeAlone) year = month = day = 0;

    qshort subtype = dpDateTime;
    bool any = false;
    if (year != 0 || month != 0 || day != 0) {
        date.year = qshort(year);
        date.month = qbyte(month);
        date.day = qbyte(day);
        date.mDateOk = 1;
        subtype = dpDate;
        any = true;
    }
    if (timeAlone || hour != 0 || minute != 0 || second != 0 || msec != 0) {
        date.hour = qbyte(hour);
        date.minute = qbyte(minute);
        date.sec = qbyte(second);
        date.hun = qbyte(msec / 10);
        date.mTimeOk = date.mSecOk = date.mHunOk = 1;
        subtype = any ? dpDateTime : dpTime;
    }
    value.setDate(date, subtype);
}
