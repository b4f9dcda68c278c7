/*
 * Converts the kit's wide texts to and from UTF-8 and UTF-16, and replaces characters that are no
 * scalar values. The text conversions turn invalid values into U+FFFD, while file names keep lone
 * surrogates. Decoding checks every sequence and consumes one byte on failure, so it picks up
 * again at the next byte.
 */
#include "text/utf.h"

#include <cstdint>

namespace kit {

namespace {

// Any code point up to U+10FFFF, surrogates included; callers decide which
// reach it.
void encodeUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

bool repairText(std::wstring_view text, std::wstring& out) {
    std::size_t at = 0;
    while (at < text.size() && isScalarValue(static_cast<char32_t>(text[at]))) ++at;
    if (at == text.size()) return false;
    out.assign(text);
    for (; at < out.size(); ++at)
        if (!isScalarValue(static_cast<char32_t>(out[at]))) out[at] = L'\uFFFD';
    return true;
}

std::wstring validText(std::wstring_view text) {
    std::wstring out;
    if (!repairText(text, out)) out.assign(text);
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    encodeUtf8(out, isScalarValue(c) ? c : 0xFFFD);
}

void appendUtf8(std::string& out, const wchar_t* text) {
    if (!text) return;
    for (; *text; ++text) {
        auto c = static_cast<char32_t>(*text);
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else
            appendUtf8(out, c);
    }
}

std::string toUtf8(const wchar_t* text) {
    std::string out;
    appendUtf8(out, text);
    return out;
}

std::string toUtf8(std::wstring_view text) {
    std::string out;
    // Each character takes at least one byte, so the reserve is a lower bound. Unlike the pointer
    // form, this form encodes a NUL rather than stopping at it.
    out.reserve(text.size());
    for (wchar_t c : text) appendUtf8(out, static_cast<char32_t>(c));
    return out;
}

std::string toPathUtf8(const wchar_t* path) {
    std::string out;
    for (; path && *path; ++path) {
        auto c = static_cast<char32_t>(*path);
        // Surrogates reach encodeUtf8 unchanged and come out in their three-byte form.
        encodeUtf8(out, c > 0x10FFFF ? 0xFFFD : c);
    }
    return out;
}

void appendWide(std::wstring& out, std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        // Runs of ASCII, most of most texts, are widened in one go.
        const auto* run = p;
        while (run < end && *run < 0x80) ++run;
        if (run > p) {
            std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(run - p));
            for (wchar_t* d = &out[at]; p < run; ++p) *d++ = static_cast<wchar_t>(*p);
            continue;
        }
        unsigned char b = *p;
        // The lead byte gives the number of continuation bytes, and a stray continuation byte
        // (0x80 to 0xBF) gives -1. Leads above 0xF4 would start values past U+10FFFF. end - p <=
        // extra means the sequence would run off the end.
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (extra < 0 || b > 0xF4 || end - p <= extra) {
            out.push_back(L'\uFFFD');
            ++p;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07. For E2 82 AC, c goes 0x02,
        // then 0x82, then 0x20AC.
        char32_t c = b & (0x3F >> extra);
        bool ok = true;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (p[i] & 0x3F);
        }
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // This rejects overlong forms such as C0 80, which yields 0 from two bytes, as well as
        // surrogates and values past U+10FFFF. Only the lead byte is consumed, so the bytes after
        // it are decoded again on their own.
        if (!ok || c < minimum[extra] || !isScalarValue(c)) {
            out.push_back(L'\uFFFD');
            ++p;
            continue;
        }
        out.push_back(static_cast<wchar_t>(c));
        p += extra + 1;
    }
}

std::wstring toWide(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    appendWide(out, utf8);
    return out;
}

std::u16string toUtf16(const wchar_t* text) {
    return text ? toUtf16(std::wstring_view(text)) : std::u16string();
}

std::u16string toUtf16(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t unit : text) {
        auto c = static_cast<std::uint32_t>(unit);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // U+1F600 leaves 0xF600 here, which gives the units D83D and DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else if (c > 0x10FFFF) {
            out.push_back(u'\uFFFD');
        } else {
            // Surrogates fall into this branch and pass through unchanged.
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::u16string toUtf16(const wchar_t* text, std::size_t maxUnits) {
    std::u16string out = toUtf16(text);
    if (out.size() > maxUnits)
        out.resize(maxUnits > 0 && isHighSurrogate(out[maxUnits - 1]) ? maxUnits - 1 : maxUnits);
    return out;
}

std::wstring fromUtf16(const char16_t* text, std::size_t count) {
    std::wstring out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t c = text[i];
        if (isHighSurrogate(static_cast<char16_t>(c)) && i + 1 < count && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // half of a pair, alone
        }
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

std::size_t utf16Length(std::wstring_view text) {
    std::size_t n = 0;
    for (wchar_t c : text) n += static_cast<std::uint32_t>(c) >= 0x10000 ? 2 : 1;
    return n;
}

}  // namespace kit
