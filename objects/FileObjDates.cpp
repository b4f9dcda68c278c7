// Host dates to serial dates of a book and back. The serial's kind is the
// built-in number format that shows it, so a date written without a format
// can borrow one from the number-format manager.
#include "FileObj.h"
#include "ZuvanTools.h"

std::pair<XLDateFormat, double> NVObjWorkbook::getDateForEXTFldVal(const EXTfldval& value,
                                                                   const BookHandle& book) {
    const qshort subtype = ZuvanTools::getType(value).second;
    datestamptype date;
    value.getDate(date, subtype);

    const bool hasDate = date.mDateOk && subtype != dpTime;
    const int year = hasDate ? date.year : 0;
    const int month = hasDate ? date.month : 0;
    const int day = hasDate ? date.day : 0;

    bool hasTime = false;
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (subtype >= dpDateTimeMin) {
        if (date.mTimeOk) {
            hasTime = true;
            hour = date.hour;
            minute = date.minute;
        }
        if (date.mSecOk) second = date.sec;
        if (date.mHunOk) msec = date.hun * 10;
    }

    const double serial = book ? book->datePack(year, month, day, hour, minute, second, msec) : 0.0;
    XLDateFormat kind = XLDATE_DATE;
    if (hasTime) kind = hasDate ? XLDATE_DATETIME : (date.mSecOk ? XLDATE_TIME_SEC : XLDATE_TIME);
    return std::make_pair(kind, serial);
}

void NVObjWorkbook::getEXTFldValForDate(EXTfldval& value, const BookHandle& book, double serial) {
    datestamptype date;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    if (book) book->dateUnpack(serial, &year, &month, &day, &hour, &minute, &second, &msec);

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
    if (hour != 0 || minute != 0 || second != 0 || msec != 0) {
        date.hour = qbyte(hour);
        date.minute = qbyte(minute);
        date.sec = qbyte(second);
        date.hun = qbyte(msec / 10);
        date.mTimeOk = date.mSecOk = date.mHunOk = 1;
        subtype = any ? dpDateTime : dpTime;
    }
    value.setDate(date, subtype);
}
