// Conversions between the kit's wide texts (UTF-32) and UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace kit::xlsx {

// Invalid code points (surrogates, values past U+10FFFF) become U+FFFD.
void appendUtf8(std::string& out, char32_t c);
void appendUtf8(std::string& out, const wchar_t* text);
std::string toUtf8(const wchar_t* text);
std::string toUtf8(std::wstring_view text);

// Malformed sequences become U+FFFD; never reads past the end.
void appendWide(std::wstring& out, std::string_view utf8);
std::wstring toWide(std::string_view utf8);

}  // namespace kit::xlsx
