// The scanner's shortcut for worksheet cells. Nearly every tag of a big
// worksheet belongs to a plain cell, so such a cell is read in one pass over
// the buffer and handed over as views, with no per-tag copies. Anything it
// does not fully recognise (prefixes, other attributes, entities, formulas,
// inline strings, comments, a cell cut by the chunk boundary) is left to the
// general path, which also reports every fault; the shortcut itself never
// refuses a document.
#include <cstring>

#include "xml_scanner.h"

namespace kit::xlsx {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

const char* skipSpace(const char* p, const char* end) {
    while (p < end && isSpace(*p)) ++p;
    return p;
}

// Matches the literal at p; null when it is not there in full.
const char* expect(const char* p, const char* end, const char* literal, std::size_t size) {
    if (static_cast<std::size_t>(end - p) < size || std::memcmp(p, literal, size) != 0) return nullptr;
    return p + size;
}

// "</name" then optional white space and '>'.
const char* closingTag(const char* p, const char* end, char name) {
    const char tag[3] = {'<', '/', name};
    p = expect(p, end, tag, 3);
    if (!p) return nullptr;
    p = skipSpace(p, end);
    return p < end && *p == '>' ? p + 1 : nullptr;
}

// One attribute value; null for one the general path must decode or judge.
const char* attributeValue(const char* p, const char* end, std::string_view& value) {
    if (p >= end || (*p != '"' && *p != '\'')) return nullptr;
    const char quote = *p++;
    const char* start = p;
    for (; p < end && *p != quote; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == '&' || ch == '<' || ch < 0x20) return nullptr;
    }
    if (p >= end) return nullptr;
    value = std::string_view(start, static_cast<std::size_t>(p - start));
    return p + 1;
}

}  // namespace

// At pos_ is "<c" followed by white space, '/' or '>'.
bool XmlScanner::shortcutCell() {
    const char* const begin = buffer_.data();
    const char* const end = begin + buffer_.size();
    const char* p = begin + pos_ + 2;
    ScannedCell cell;
    bool selfClosing = false;
    for (;;) {
        if (p >= end) return false;
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/') {
            if (p + 1 >= end || p[1] != '>') return false;
            p += 2;
            selfClosing = true;
            break;
        }
        if (!isSpace(*p)) return false;
        p = skipSpace(p, end);
        if (p >= end) return false;
        if (*p == '>' || *p == '/') continue;
        const char name = *p++;
        if (p >= end || (*p != '=' && !isSpace(*p))) return false;  // only one-letter names
        p = skipSpace(p, end);
        if (p >= end || *p != '=') return false;
        p = skipSpace(p + 1, end);
        std::string_view value;
        p = attributeValue(p, end, value);
        if (!p) return false;
        std::string_view* slot;
        bool* seen;
        switch (name) {
            case 'r':
                slot = &cell.ref, seen = &cell.hasRef;
                break;
            case 's':
                slot = &cell.style, seen = &cell.hasStyle;
                break;
            case 't':
                slot = &cell.type, seen = &cell.hasType;
                break;
            default:
                return false;
        }
        if (*seen) return false;  // a duplicate: the general path refuses it
        *seen = true;
        *slot = value;
    }
    const char* const startTagEnd = p;
    if (!selfClosing) {
        p = skipSpace(p, end);
        if (const char* v = expect(p, end, "<v>", 3)) {
            const char* lt = static_cast<const char*>(std::memchr(v, '<', static_cast<std::size_t>(end - v)));
            if (!lt) return false;
            for (const char* q = v; q < lt; ++q)
                if (*q == '&' || *q == '\r') return false;
            cell.value = std::string_view(v, static_cast<std::size_t>(lt - v));
            cell.hasValue = true;
            p = closingTag(lt, end, 'v');
            if (!p) return false;
            p = skipSpace(p, end);
        }
        p = closingTag(p, end, 'c');
        if (!p) return false;
    }
    if (!cells_->cell(cell)) return false;
    // A fault is reported where the general path would report it.
    pos_ = static_cast<std::size_t>((handler_.fault.empty() ? p : startTagEnd) - begin);
    return true;
}

}  // namespace kit::xlsx
