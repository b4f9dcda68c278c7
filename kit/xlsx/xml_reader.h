// Streaming XML reading through expat, hardened for untrusted packages: a
// document type declaration stops the parser (so no entity is ever
// expanded), nesting is capped, and every fault names the part and line.
// Element and attribute names reach handlers without their prefix, so
// transitional and strict documents read alike. The kit's only expat path:
// the small parts' tree (xml_dom.h) is built on it, and the bulk scanner
// hands it the documents it does not read itself.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zip_reader.h"

namespace kit::xlsx {

constexpr int kMaxXmlDepth = 256;

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // attrs: name, value, name, value, ..., null (names still prefixed; use attrOf).
    virtual void startElement(std::string_view name, const char** attrs) = 0;
    virtual void endElement(std::string_view name) = 0;
    // Text, decoded; spelled is the bytes of the document it was read from
    // (entities, character references, line ends and CDATA markers as written).
    virtual void characters(const char*, int, std::size_t /*spelled*/) {}

    // A handler that meets bad content sets this; parsing stops and the
    // fault is reported with the part and line.
    std::string fault;
    // Bytes of the part the handler has taken into the model as content,
    // each text counted once by contentCredit; the zip-bomb ratios leave
    // them out (see ZipReader).
    std::uint64_t contentBytes = 0;
};

// The most characters of one text, and of one formula, the model holds.
constexpr std::uint64_t kMaxContentTextChars = 32767, kMaxContentFormulaChars = 8192;

// What one text the reader takes into the model (a cell's value or formula,
// a shared string, a comment, a defined name's formula) counts as content:
// the bytes the document spells it with, but at most 8 for each byte it
// decodes to (the longest plain spelling, "&quot;", takes 6) and at most 8 a
// character for the longest such text the model holds (the writer spells a
// character in 7 at most, "_x0001_"). Padding inside a text the model cuts
// or takes small is no content, and neither is a text the book does not
// keep: a shared string repeating an entry before it, a comment that a later
// one on its cell replaces.
inline std::uint64_t contentCredit(std::uint64_t spelled, std::uint64_t decoded, std::uint64_t maxChars) {
    constexpr std::uint64_t kMaxSpelling = 8;
    return std::min({spelled, kMaxSpelling * decoded, kMaxSpelling * maxChars});
}

// The local part of a possibly prefixed name.
inline std::string_view localName(std::string_view name) {
    std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
inline std::string_view localName(const char* name) {
    const char* start = name;
    const char* p = name;
    for (; *p; ++p)
        if (*p == ':') start = p + 1;
    return std::string_view(start, static_cast<std::size_t>(p - start));
}

// Value of the attribute with the given local name, or null.
const char* attrOf(const char** attrs, std::string_view local);

bool parseXmlPart(ZipReader& zip, const std::string& part, XmlHandler& handler, std::string& error,
                  std::uint64_t maxBytes = 0);
bool parseXmlText(const std::string& part, std::string_view text, XmlHandler& handler, std::string& error);

// Decodes the _xHHHH_ escapes SpreadsheetML uses for characters XML cannot carry.
void decodeEscapes(std::wstring& text);
// A text of the file as the kit's wide string, escapes decoded.
std::wstring decodedText(std::string_view utf8);

}  // namespace kit::xlsx
