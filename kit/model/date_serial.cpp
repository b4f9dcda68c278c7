/*
 * Converts between calendar parts and serials in either date system by way of days counted from
 * 1970-01-01. packDate turns parts into a serial through dayCount, unpackDate turns a serial back,
 * and moveDateSystem shifts a serial by the whole days between the two systems' epochs. The 1900
 * system's extra day is added past raw serial 59 and taken off again when unpacking.
 */
#include "model/date_serial.h"

#include <cmath>
#include <cstdint>

namespace kit::model {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// Day 0 of each system: 1899-12-31 (serial 1 = 1900-01-01) and 1904-01-01.
const std::int64_t kEpoch1900 = daysFromCivil(1899, 12, 31);
const std::int64_t kEpoch1904 = daysFromCivil(1904, 1, 1);
const std::int64_t kLastDay = daysFromCivil(9999, 12, 31);

std::int64_t dayCount(const DateParts& p, bool date1904) {
    if (p.year == 0 && p.month == 0 && p.day == 0) return 0;
    if (!date1904 && p.year == 1900 && p.month == 2 && p.day == 29) return 60;
    // Months and days outside their range carry over, as DATE() does.
    std::int64_t year = p.year;
    std::int64_t month0 = static_cast<std::int64_t>(p.month) - 1;
    // Month 13 of 2020 becomes January 2021, and month 0 becomes December of the year before; a
    // day of 0 likewise gives the last day of the month before.
    year += month0 >= 0 ? month0 / 12 : -((11 - month0) / 12);
    month0 = ((month0 % 12) + 12) % 12;
    std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month0 + 1), 1) + p.day - 1;
    if (date1904) return days - kEpoch1904;
    std::int64_t serial = days - kEpoch1900;
    // 1900-03-01 lies 60 days past the epoch and becomes 61, leaving 60 to the extra day;
    // 1900-02-28 stays 59.
    return serial >= 60 ? serial + 1 : serial;
}

}  // namespace

double packDate(const DateParts& p, bool date1904) {
    double days = static_cast<double>(dayCount(p, date1904));
    double ms = static_cast<double>(p.hour) * 3600000.0 + static_cast<double>(p.minute) * 60000.0 +
                static_cast<double>(p.second) * 1000.0 + static_cast<double>(p.msec);
    return days + ms / static_cast<double>(kMsPerDay);
}

bool unpackDate(double serial, bool date1904, DateParts& parts) {
    if (!std::isfinite(serial) || serial < 0) return false;
    // maxSerial is one past the serial of 9999-12-31; the 1900 side adds one for its extra day.
    const std::int64_t maxSerial = kLastDay - (date1904 ? kEpoch1904 : kEpoch1900 - 1) + 1;
    if (serial >= static_cast<double>(maxSerial)) return false;
    // Rounding to whole milliseconds can carry a serial just below a day into the next, so days is
    // taken after rounding.
    std::int64_t totalMs = std::llround(serial * static_cast<double>(kMsPerDay));
    std::int64_t days = totalMs / kMsPerDay;
    std::int64_t ms = totalMs % kMsPerDay;
    // A serial just below maxSerial may round up onto it, so the bound is checked again.
    if (days >= maxSerial) return false;
    DateParts p;
    if (days == 0 && !date1904) {
        // Day 0 of the 1900 system (1899-12-31) is no day of it: a time alone.
    } else if (!date1904 && days == 60) {
        p.year = 1900, p.month = 2, p.day = 29;
    } else {
        // Past 60 the extra day is taken off: serial 61 gives the epoch plus 60, 1900-03-01.
        std::int64_t civil = date1904 ? kEpoch1904 + days : kEpoch1900 + (days > 60 ? days - 1 : days);
        civilFromDays(civil, p.year, p.month, p.day);
    }
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.msec = static_cast<int>(ms % 1000);
    parts = p;
    return true;
}

bool moveDateSystem(double& serial, bool from1904, bool to1904) {
    DateParts parts;
    if (from1904 == to1904 || !unpackDate(serial, from1904, parts)) return true;
    // Past 1900-02-29, which only the 1900 system counts, the systems are a
    // whole number of days apart; every day of the 1904 system lies past it.
    const double moved = serial + static_cast<double>(kEpoch1904 - kEpoch1900 + 1) * (from1904 ? 1 : -1);
    if (!unpackDate(moved, to1904, parts)) return false;
    serial = moved;
    return true;
}

}  // namespace kit::model
