#include "xml_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "text/utf.h"

namespace kit::xlsx {
namespace {

bool isHex(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
}

// "_xHHHH_" at text[i], which a reader would decode unless the underscore is escaped.
bool startsEscapeLike(std::wstring_view text, std::size_t i) {
    if (i + 7 > text.size() || text[i + 1] != L'x' || text[i + 6] != L'_') return false;
    for (std::size_t k = i + 2; k < i + 6; ++k)
        if (!isHex(text[k])) return false;
    return true;
}

bool forbidden(char32_t c) {
    if (c < 0x20) return c != 0x9 && c != 0xA && c != 0xD;
    return !isScalarValue(c) || c == 0xFFFE || c == 0xFFFF;
}

void appendHexEscape(std::string& out, char32_t c) {
    static const char digits[] = "0123456789ABCDEF";
    if (c > 0xFFFF) c = 0xFFFD;
    out.append("_x");
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(digits[(c >> shift) & 0xF]);
    out.push_back('_');
}

// Values of at least 1 with at most ten binary places (x.5, x.25, x.125, ...)
// whose exact decimal form has at most 15 significant digits: no other decimal
// of 15 digits or fewer reads back as the same double, so that exact form is
// the shortest one, and at 1 or more its fixed notation is shorter than the
// exponent one. Anything else is left to the general conversion.
char* writeShortFraction(char* at, double value) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    const double scaled = value * 1024.0;          // exact: a power of two
    if (!(std::fabs(value) >= 1 && std::fabs(scaled) < kExact)) return nullptr;
    const auto whole = static_cast<long long>(scaled);
    if (static_cast<double>(whole) != scaled) return nullptr;
    const unsigned long long magnitude =
        whole < 0 ? 0ULL - static_cast<unsigned long long>(whole) : static_cast<unsigned long long>(whole);
    unsigned binary = static_cast<unsigned>(magnitude & 1023);
    if (binary == 0) return nullptr;  // whole numbers have their own path
    // n binary places are exactly n decimal places: m / 2^n = m * 5^n / 10^n.
    int places = 10;
    while ((binary & 1) == 0) {
        binary >>= 1;
        --places;
    }
    static const unsigned kPowersOf5[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625};
    unsigned long long fraction = binary * static_cast<unsigned long long>(kPowersOf5[places]);
    if (whole < 0) *at++ = '-';
    char* dot = std::to_chars(at, at + kNumberChars - 1, magnitude >> 10).ptr;
    if ((dot - at) + places > 15) return nullptr;
    *dot = '.';
    for (int i = places; i > 0; --i, fraction /= 10) dot[i] = static_cast<char>('0' + fraction % 10);
    return dot + places + 1;
}

// Written as it is in element content and attribute values alike.
bool plainAscii(wchar_t c) {
    return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '_';
}

}  // namespace

void appendEscaped(std::string& out, std::wstring_view text, bool attribute) {
    // Most texts are plain ASCII, at least at the start: that run is narrowed
    // in one go, the rest goes character by character.
    std::size_t plain = 0;
    while (plain < text.size() && plainAscii(text[plain])) ++plain;
    if (plain > 0) {
        const std::size_t at = out.size();
        out.resize(at + plain);
        char* p = &out[at];
        for (std::size_t i = 0; i < plain; ++i) p[i] = static_cast<char>(text[i]);
    }
    for (std::size_t i = plain; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(text[i]);
        switch (c) {
            case '&':
                out.append("&amp;");
                continue;
            case '<':
                out.append("&lt;");
                continue;
            case '>':
                out.append("&gt;");
                continue;
            case '"':
                if (attribute) {
                    out.append("&quot;");
                    continue;
                }
                break;
            case '\r':
                out.append("&#13;");
                continue;
            case '\n':
                if (attribute) {
                    out.append("&#10;");
                    continue;
                }
                break;
            case '\t':
                if (attribute) {
                    out.append("&#9;");
                    continue;
                }
                break;
            case '_':
                if (startsEscapeLike(text, i)) {
                    out.append("_x005F_");
                    continue;
                }
                break;
            default:
                break;
        }
        if (c < 0x80 && !forbidden(c)) {
            out.push_back(static_cast<char>(c));
        } else if (forbidden(c)) {
            appendHexEscape(out, c);
        } else {
            appendUtf8(out, c);
        }
    }
}

void appendEscaped(std::string& out, std::string_view utf8, bool attribute) {
    for (char ch : utf8) {
        switch (ch) {
            case '&':
                out.append("&amp;");
                break;
            case '<':
                out.append("&lt;");
                break;
            case '>':
                out.append("&gt;");
                break;
            case '"':
                if (attribute)
                    out.append("&quot;");
                else
                    out.push_back(ch);
                break;
            case '\n':
                if (attribute)
                    out.append("&#10;");
                else
                    out.push_back(ch);
                break;
            case '\r':
                out.append("&#13;");
                break;
            default:
                out.push_back(ch);
        }
    }
}

bool needsSpacePreserve(std::wstring_view text) {
    if (text.empty()) return false;
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; };
    if (blank(text.front()) || blank(text.back())) return true;
    for (wchar_t c : text)
        if (c == L'\n' || c == L'\r') return true;
    return false;
}

char* writeNumber(char* at, double value) {
    if (!std::isfinite(value)) value = 0;  // no text form in SpreadsheetML
    if (value == 0) value = 0;             // -0 reads back as 0 anyway
    char* const end = at + kNumberChars;
    // Most numbers of a sheet are whole: printed as integers they read the same
    // as the shortest form, unless the exponent form is shorter ("1e+06"),
    // which the general conversion then writes, as it always would.
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (value > -kExact && value < kExact) {
        const auto whole = static_cast<long long>(value);
        if (static_cast<double>(whole) == value) {
            auto res = std::to_chars(at, end, whole);
            const char* digits = at + (whole < 0 ? 1 : 0);
            const auto length = static_cast<int>(res.ptr - digits);
            int zeros = 0;
            while (zeros < length - 1 && res.ptr[-1 - zeros] == '0') ++zeros;
            const int significant = length - zeros;
            const int exponentForm = significant + (significant > 1 ? 1 : 0) + 4;  // "d.ddde+XX"
            if (length <= exponentForm) return res.ptr;
        }
    }
    if (char* written = writeShortFraction(at, value)) return written;
    return std::to_chars(at, end, value).ptr;
}

char* writeInt(char* at, long long value) {
    return std::to_chars(at, at + kNumberChars, value).ptr;
}

void appendNumber(std::string& out, double value) {
    char buf[kNumberChars];
    out.append(buf, static_cast<std::size_t>(writeNumber(buf, value) - buf));
}

void appendInt(std::string& out, long long value) {
    char buf[kNumberChars];
    out.append(buf, static_cast<std::size_t>(writeInt(buf, value) - buf));
}

void XmlWriter::textElementW(std::string_view name, std::wstring_view text) {
    open(name);
    if (needsSpacePreserve(text)) attr("xml:space", "preserve");
    close();
    textW(text);
    end(name);
}

void XmlWriter::valElement(std::string_view name, std::string_view val) {
    open(name);
    attr("val", val);
    closeEmpty();
}

void XmlWriter::valElement(std::string_view name, int val) {
    open(name);
    attr("val", val);
    closeEmpty();
}

}  // namespace kit::xlsx
