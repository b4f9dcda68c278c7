// ISO 8601 date-times as strict SpreadsheetML stores them in cells of type "d".
#pragma once
#include <string_view>

namespace kit::xlsx {

struct DateTime {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, msec = 0;
    bool hasDate = false;
};

// "2024-02-29", "2024-02-29T13:45:10.250", a trailing "Z" or offset ignored,
// or a time alone ("13:45:10"). False when malformed or out of range.
bool parseIsoDateTime(std::string_view text, DateTime& out);

}  // namespace kit::xlsx
