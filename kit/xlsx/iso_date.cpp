/*
 * Parses by consuming a string_view from the front: number takes an exact count of digits, expect
 * takes one character, and parseTime takes the time part. A third character of ':' selects a time
 * alone; otherwise the text is a date followed by an optional T and time. Fields that are not
 * present keep DateTime's defaults.
 */
#include "iso_date.h"

namespace kit::xlsx {
namespace {

bool number(std::string_view& s, int digits, int& out) {
    if (s.size() < static_cast<std::size_t>(digits)) return false;
    out = 0;
    for (int i = 0; i < digits; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    s.remove_prefix(digits);
    return true;
}

bool expect(std::string_view& s, char c) {
    if (s.empty() || s[0] != c) return false;
    s.remove_prefix(1);
    return true;
}

bool parseTime(std::string_view& s, DateTime& out) {
    if (!number(s, 2, out.hour) || !expect(s, ':') || !number(s, 2, out.minute)) return false;
    // Seconds are optional, but once a second ':' is taken, two digits must follow.
    if (expect(s, ':') && !number(s, 2, out.second)) return false;
    if (!s.empty() && s[0] == '.') {
        s.remove_prefix(1);
        // Only the first three fraction digits count, because scale reaches 0; for example, ".25"
        // gives 250 and ".1239" gives 123.
        int scale = 100, ms = 0, digits = 0;
        while (!s.empty() && s[0] >= '0' && s[0] <= '9') {
            ms += (s[0] - '0') * scale;
            scale /= 10;
            s.remove_prefix(1);
            ++digits;
        }
        if (digits == 0) return false;
        out.msec = ms;
    }
    return out.hour <= 24 && out.minute <= 59 && out.second <= 59;
}

}  // namespace

bool parseIsoDateTime(std::string_view s, DateTime& out) {
    out = DateTime{};
    while (!s.empty() && (s.front() == ' ')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ')) s.remove_suffix(1);
    if (s.size() >= 3 && s[2] == ':') {
        if (!parseTime(s, out)) return false;
    } else {
        if (!number(s, 4, out.year) || !expect(s, '-') || !number(s, 2, out.month) || !expect(s, '-') ||
            !number(s, 2, out.day))
            return false;
        // The day is checked only against 31, whatever the month.
        if (out.month < 1 || out.month > 12 || out.day < 1 || out.day > 31) return false;
        out.hasDate = true;
        if (expect(s, 'T') && !parseTime(s, out)) return false;
    }
    // A zone designator is accepted and ignored: serial dates carry no zone.
    if (s.empty() || s == "Z") return true;
    // An offset's text is not checked beyond a leading sign and a length of at most six
    // characters, such as "+05:30"; any other trailing text fails.
    return (s[0] == '+' || s[0] == '-') && s.size() <= 6;
}

}  // namespace kit::xlsx
