// Serial dates: days since the epoch of the book's date system plus the time
// as a fraction of a day. The 1900 system counts the non-existent 1900-02-29
// as serial 60, as spreadsheets always have.
#pragma once

namespace kit::model {

struct DateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
};

// Year, month and day all 0 give day count 0, so a time alone stays below 1.
double packDate(const DateParts& parts, bool date1904);
// False for negative, non-finite or beyond-9999 serials; parts then stay untouched.
// Below 1 the 1900 system gives a time alone; the 1904 system's day 0 is the
// real day 1904-01-01.
bool unpackDate(double serial, bool date1904, DateParts& parts);

// The serial of the same moment in the other date system, for a serial that
// is a date of its own system (others, which show no date, stay as they are);
// false, leaving serial untouched, when the other system cannot hold the moment.
bool moveDateSystem(double& serial, bool from1904, bool to1904);

}  // namespace kit::model
