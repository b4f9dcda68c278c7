#include "comments_reader.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "cell_ref.h"
#include "text/utf.h"
#include "xml_dom.h"
#include "xml_reader.h"

namespace kit::xlsx {
namespace {

using CellKey = std::pair<int, int>;
using BoxSize = std::pair<int, int>;

// A length of a VML style in pixels ("96pt", "128px", "1.5in"); -1 when absent.
int styleLength(const std::string& style, const char* property) {
    std::size_t pos = 0;
    std::string key = std::string(property) + ":";
    while ((pos = style.find(key, pos)) != std::string::npos) {
        if (pos == 0 || style[pos - 1] == ';' || style[pos - 1] == ' ') break;
        pos += key.size();
    }
    if (pos == std::string::npos) return -1;
    const char* start = style.c_str() + pos + key.size();
    char* end = nullptr;
    double value = std::strtod(start, &end);
    if (end == start || !(value >= 0) || value > 1e6) return -1;
    double px = value;
    if (std::strncmp(end, "pt", 2) == 0)
        px = value * 96 / 72;
    else if (std::strncmp(end, "in", 2) == 0)
        px = value * 96;
    else if (std::strncmp(end, "cm", 2) == 0)
        px = value * 96 / 2.54;
    else if (std::strncmp(end, "mm", 2) == 0)
        px = value * 96 / 25.4;
    return static_cast<int>(px + 0.5);
}

std::string between(const std::string& text, std::size_t from, std::size_t to, const char* open,
                    const char* close) {
    std::size_t a = text.find(open, from);
    if (a == std::string::npos || a >= to) return {};
    a += std::strlen(open);
    std::size_t b = text.find(close, a);
    if (b == std::string::npos || b > to) return {};
    return text.substr(a, b - a);
}

// Note shapes of the VML part, by the cell they belong to. VML written by
// Excel is not always well-formed XML, so it is scanned as text.
std::map<CellKey, BoxSize> noteSizes(const std::string& vml) {
    std::map<CellKey, BoxSize> sizes;
    std::size_t pos = 0;
    while ((pos = vml.find("<v:shape", pos)) != std::string::npos) {
        std::size_t after = pos + 8;
        if (after >= vml.size() || !(vml[after] == ' ' || vml[after] == '>' || vml[after] == '\n' ||
                                     vml[after] == '\r' || vml[after] == '\t')) {
            pos = after;
            continue;
        }
        std::size_t end = vml.find("</v:shape>", after);
        if (end == std::string::npos) break;
        std::size_t tagEnd = vml.find('>', after);
        std::string tag = vml.substr(after, tagEnd == std::string::npos || tagEnd > end ? 0 : tagEnd - after);
        std::string style;
        if (std::size_t s = tag.find("style="); s != std::string::npos && s + 6 < tag.size()) {
            char quote = tag[s + 6];  // Excel writes single quotes here, others double
            std::size_t e = tag.find(quote, s + 7);
            if ((quote == '"' || quote == '\'') && e != std::string::npos)
                style = tag.substr(s + 7, e - s - 7);
        }
        std::string row = between(vml, after, end, "<x:Row>", "</x:Row>");
        std::string col = between(vml, after, end, "<x:Column>", "</x:Column>");
        int w = styleLength(style, "width"), h = styleLength(style, "height");
        if (!row.empty() && !col.empty() && w > 0 && h > 0)
            sizes[{std::atoi(row.c_str()), std::atoi(col.c_str())}] = {w, h};
        pos = end;
    }
    return sizes;
}

}  // namespace

bool readComments(ZipReader& zip, const std::string& part, const std::string& vmlPart, libxl::Sheet& sheet,
                  std::string& error) {
    XmlElement root;
    if (!parseXmlDom(zip, part, root, error, {"comment", "t", "rPh", kMaxContentTextChars})) return false;
    std::map<CellKey, BoxSize> sizes;
    if (!vmlPart.empty() && zip.has(vmlPart)) {
        std::string vml;  // some 600 bytes a note, scanned as text: no tree to bound
        if (!zip.read(vmlPart, vml, error)) return false;
        sizes = noteSizes(vml);
    }
    std::vector<std::wstring> authors;
    if (const XmlElement* list = root.child("authors"))
        list->forEach("author", [&](const XmlElement& a) { authors.push_back(decodedText(a.text)); });
    const XmlElement* list = root.child("commentList");
    if (!list) return true;
    list->forEach("comment", [&](const XmlElement& c) {
        int row = 0, col = 0;
        const char* ref = c.attr("ref");
        if (!ref || !parseCellRef(ref, row, col)) return;
        std::string utf8;
        if (const XmlElement* text = c.child("text")) text->appendAllText(utf8, "rPh");
        std::wstring text = toWide(utf8);
        decodeEscapes(text);
        if (text.size() > kMaxContentTextChars) text.resize(kMaxContentTextChars);
        const wchar_t* author = nullptr;
        if (const char* id = c.attr("authorId")) {
            long index = std::atol(id);
            if (index >= 0 && static_cast<std::size_t>(index) < authors.size() && !authors[index].empty())
                author = authors[index].c_str();
        }
        auto size = sizes.find({row, col});
        if (size != sizes.end())
            sheet.writeComment(row, col, text.c_str(), author, size->second.first, size->second.second);
        else
            sheet.writeComment(row, col, text.c_str(), author);
    });
    return true;
}

}  // namespace kit::xlsx
