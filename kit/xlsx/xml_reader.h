// Streaming XML reading through expat, hardened for untrusted packages: a
// document type declaration stops the parser (so no entity is ever
// expanded), nesting is capped, and every fault names the part and line.
// Element and attribute names reach handlers without their prefix, so
// transitional and strict documents read alike. The kit's only expat path:
// the small parts' tree (xml_dom.h) is built on it, and the bulk scanner
// hands it the documents it does not read itself.
#pragma once
#include <cstddef>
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
    virtual void characters(const char*, int) {}

    // A handler that meets bad content sets this; parsing stops and the
    // fault is reported with the part and line.
    std::string fault;
};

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
