// Conversions between the kit's wide texts (UTF-32) and UTF-8, and the rule
// for what a wide text may hold.
#pragma once
#include <string>
#include <string_view>

namespace kit::xlsx {

// A character a text may hold: a Unicode scalar value, not a surrogate
// (those exist only in pairs within UTF-16) and not past U+10FFFF.
constexpr bool isScalarValue(char32_t c) {
    return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF);
}
// text with each character that is no scalar value replaced by U+FFFD, so
// that every file written from it holds valid UTF-8 and UTF-16. Returns
// false, leaving out untouched, when text needs no change.
bool repairText(std::wstring_view text, std::wstring& out);
// text as a book stores it: repaired where repairText changes it.
std::wstring validText(std::wstring_view text);

// Invalid code points (surrogates, values past U+10FFFF) become U+FFFD.
void appendUtf8(std::string& out, char32_t c);
void appendUtf8(std::string& out, const wchar_t* text);
std::string toUtf8(const wchar_t* text);
std::string toUtf8(std::wstring_view text);

// Malformed sequences become U+FFFD; never reads past the end.
void appendWide(std::wstring& out, std::string_view utf8);
std::wstring toWide(std::string_view utf8);

}  // namespace kit::xlsx
