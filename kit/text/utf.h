// The kit's one set of conversions between its wide texts (UTF-32 in
// wchar_t) and UTF-8 or UTF-16, with the rule for what a wide text may hold.
// Every kit library links it; it depends on nothing else of the kit.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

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

// UTF-8. Invalid code points (surrogates, values past U+10FFFF) become U+FFFD.
void appendUtf8(std::string& out, char32_t c);
void appendUtf8(std::string& out, const wchar_t* text);
std::string toUtf8(const wchar_t* text);
std::string toUtf8(std::wstring_view text);
// UTF-8 of a file name (null reads as empty): the system takes a name's bytes
// as they come, so a lone surrogate keeps its own three-byte form; values past
// U+10FFFF become U+FFFD.
std::string toPathUtf8(const wchar_t* path);

// From UTF-8. Malformed sequences become U+FFFD; never reads past the end.
void appendWide(std::wstring& out, std::string_view utf8);
std::wstring toWide(std::string_view utf8);

// UTF-16, as the binary format stores text. Values past U+10FFFF become
// U+FFFD; a lone surrogate stays as it is (null reads as empty).
std::u16string toUtf16(const wchar_t* text);
std::u16string toUtf16(std::wstring_view text);
// At most maxUnits units of text (null reads as empty); a surrogate pair the
// limit would cut is left out whole.
std::u16string toUtf16(const wchar_t* text, std::size_t maxUnits);
// The first unit of a surrogate pair: a text is never cut after one.
constexpr bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
// A surrogate without its partner becomes U+FFFD.
std::wstring fromUtf16(const char16_t* text, std::size_t count);
// UTF-16 units text takes against a limit, each character from U+10000 up
// counted as a pair.
std::size_t utf16Length(std::wstring_view text);

}  // namespace kit
