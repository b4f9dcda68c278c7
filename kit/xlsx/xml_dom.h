// A small element tree for the small parts (workbook, styles, relationships,
// content types, drawings), built on the hardened streaming reader:
// every small part is read this way, so the streaming reader is the one expat
// path beside the bulk scanner. Names are local (prefixes dropped).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zip_reader.h"

namespace kit::xlsx {

// Small parts are read whole; one larger than this is refused.
constexpr std::uint64_t kMaxSmallPartBytes = 64ull << 20;

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attrs;
    std::string text;  // character data directly inside
    std::vector<XmlElement> children;

    const char* attr(std::string_view local) const;
    const XmlElement* child(std::string_view local) const;
    // All text below, in document order (runs of rich text joined).
    void appendAllText(std::string& out, std::string_view skip = {}) const;

    template <class F>
    void forEach(std::string_view local, F f) const {
        for (const XmlElement& c : children)
            if (c.name == local) f(c);
    }
};

// The text a part's reader takes into the model, which counts as content
// (see contentCredit): in each item element, the text of its text elements
// (the item itself may be one) not below a skip element; an item holds up to
// maxChars characters.
struct DomContent {
    std::string_view item, text, skip;
    std::uint64_t maxChars = 0;
};

// Credits the content a DomContent names as a part's events go by, for the
// tree and for a reader that streams the same part, so that both judge a
// file alike.
class ContentTally {
public:
    explicit ContentTally(const DomContent& content) : content_(content) {}
    void start(std::string_view name);
    // The credit of the item that ends here, if any.
    std::uint64_t end(std::string_view name);
    // Text directly inside the innermost open element.
    void text(std::size_t decoded, std::size_t spelled);

private:
    DomContent content_;
    int items_ = 0, skipped_ = 0;
    std::vector<bool> inText_;  // whether each open element is a text element
    std::uint64_t itemSpelled_ = 0, itemDecoded_ = 0;
};

bool parseXmlDom(ZipReader& zip, const std::string& part, XmlElement& root, std::string& error,
                 const DomContent& content = {});

}  // namespace kit::xlsx
