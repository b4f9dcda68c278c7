/*
 * Builds an XmlElement tree from the streaming reader's events. DomBuilder keeps a stack of open
 * elements, attaches each closed one to its parent and keeps the outermost as the root. A
 * ContentTally adds the credit of the text named by a DomContent to the handler's contentBytes.
 * parseXmlDom runs one part through parseXmlPart under the small-part size cap and then moves the
 * finished root out.
 */
#include "xml_dom.h"

#include "xml_reader.h"

namespace kit::xlsx {
namespace {

class DomBuilder : public XmlHandler {
public:
    explicit DomBuilder(const DomContent& content = {}) : tally_(content) {}

    void startElement(std::string_view name, const char** attrs) override {
        // Setting fault makes the reader stop parsing; the element is neither tallied nor pushed.
        if (++count_ > kMaxElements) {
            fault = "too many XML elements";
            return;
        }
        tally_.start(name);
        XmlElement e;
        e.name = name;
        // Attribute names are stored by their local part, so attr("id") finds "r:id".
        for (; attrs && attrs[0]; attrs += 2) e.attrs.emplace_back(localName(attrs[0]), attrs[1]);
        stack_.push_back(std::move(e));
    }
    void endElement(std::string_view name) override {
        contentBytes += tally_.end(name);
        if (stack_.empty()) return;
        XmlElement e = std::move(stack_.back());
        stack_.pop_back();
        if (stack_.empty())
            root_ = std::move(e);
        else
            stack_.back().children.push_back(std::move(e));
    }
    void characters(const char* text, int len, std::size_t spelled) override {
        if (stack_.empty()) return;
        stack_.back().text.append(text, len);
        tally_.text(static_cast<std::size_t>(len), spelled);
    }
    // Set when the outermost element closes; parseXmlDom moves it out after a successful parse.
    XmlElement root_;

private:
    ContentTally tally_;
    // Bounds the tree's memory for a hostile part of many tiny elements.
    static constexpr std::size_t kMaxElements = 1000000;
    std::vector<XmlElement> stack_;
    std::size_t count_ = 0;
};

}  // namespace

void ContentTally::start(std::string_view name) {
    // With no item name, start and end return at once and inText_ stays empty, so text() never
    // credits anything.
    if (content_.item.empty()) return;
    if (name == content_.item) {
        ++items_;
        // items_ counts open item elements, and a new item start zeroes the running counts, so
        // only text since the latest item start is credited.
        itemSpelled_ = itemDecoded_ = 0;
    }
    if (!content_.skip.empty() && name == content_.skip) ++skipped_;
    inText_.push_back(name == content_.text);
}

std::uint64_t ContentTally::end(std::string_view name) {
    if (content_.item.empty()) return 0;
    if (!inText_.empty()) inText_.pop_back();
    if (!content_.skip.empty() && name == content_.skip) --skipped_;
    if (name != content_.item || items_ == 0) return 0;
    --items_;
    // Example: 600 spelled bytes that decode to 50 bytes, with maxChars 32767, credit min(600,
    // 8*50, 8*32767) = 400.
    std::uint64_t credit = contentCredit(itemSpelled_, itemDecoded_, content_.maxChars);
    itemSpelled_ = itemDecoded_ = 0;
    return credit;
}

void ContentTally::text(std::size_t decoded, std::size_t spelled) {
    // Text counts only inside an open item, outside every skip element, and directly within an
    // element whose name is the text name.
    if (items_ > 0 && skipped_ == 0 && !inText_.empty() && inText_.back()) {
        itemSpelled_ += spelled;
        itemDecoded_ += decoded;
    }
}

const char* XmlElement::attr(std::string_view local) const {
    for (const auto& [name, value] : attrs)
        if (name == local) return value.c_str();
    return nullptr;
}

const XmlElement* XmlElement::child(std::string_view local) const {
    for (const XmlElement& c : children)
        if (c.name == local) return &c;
    return nullptr;
}

void XmlElement::appendAllText(std::string& out, std::string_view skip) const {
    // A skipped element's whole subtree is left out, not just its own text.
    if (!skip.empty() && name == skip) return;
    // Only text directly inside "t" elements is collected; text in other elements is passed over
    // while their children are still searched.
    if (name == "t") out += text;
    for (const XmlElement& c : children) c.appendAllText(out, skip);
}

bool parseXmlDom(ZipReader& zip, const std::string& part, XmlElement& root, std::string& error,
                 const DomContent& content) {
    DomBuilder builder(content);
    if (!parseXmlPart(zip, part, builder, error, kMaxSmallPartBytes)) return false;
    root = std::move(builder.root_);
    return true;
}

}  // namespace kit::xlsx
