// Whether a number format shows a date or a time.
#pragma once
#include <string_view>

namespace kit::model {

// Built-in ids 14-22 and 45-47.
bool isBuiltInDateFormat(int id);
// Date/time codes (y m d h s, AM/PM, A/P, [h] [mm] [ss]) outside quoted text,
// escaped characters and bracketed colours, conditions or locales.
bool isDateFormatCode(std::wstring_view code);
// Formats that show a calendar day (a year, month or day, perhaps with a
// time), where a value's whole days count; times alone and elapsed times
// are not among them. Built-in ids 14-17 and 22.
bool isBuiltInDayFormat(int id);
bool showsDay(std::wstring_view code);

}  // namespace kit::model
