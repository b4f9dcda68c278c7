#include "xml_writer.h"

#include <charconv>
#include <cmath>

#include "utf.h"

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
    return (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF;
}

void appendHexEscape(std::string& out, char32_t c) {
    static const char digits[] = "0123456789ABCDEF";
    if (c > 0xFFFF) c = 0xFFFD;
    out.append("_x");
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(digits[(c >> shift) & 0xF]);
    out.push_back('_');
}

}  // namespace

void appendEscaped(std::string& out, std::wstring_view text, bool attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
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
    return text.find_first_of(L"\n\r") != std::wstring_view::npos;
}

void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) value = 0;  // no text form in SpreadsheetML
    if (value == 0) value = 0;             // -0 reads back as 0 anyway
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void appendInt(std::string& out, long long value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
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
