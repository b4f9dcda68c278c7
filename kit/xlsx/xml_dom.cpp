#include "xml_dom.h"

#include "xml_reader.h"

namespace kit::xlsx {
namespace {

class DomBuilder : public XmlHandler {
public:
    explicit DomBuilder(const DomContent& content = {}) : content_(content) {}

    void startElement(std::string_view name, const char** attrs) override {
        if (++count_ > kMaxElements) {
            fault = "too many XML elements";
            return;
        }
        if (!content_.item.empty()) {
            if (name == content_.item) {
                ++items_;
                itemSpelled_ = itemDecoded_ = 0;
            }
            if (!content_.skip.empty() && name == content_.skip) ++skipped_;
        }
        XmlElement e;
        e.name = name;
        for (; attrs && attrs[0]; attrs += 2) e.attrs.emplace_back(localName(attrs[0]), attrs[1]);
        stack_.push_back(std::move(e));
    }
    void endElement(std::string_view name) override {
        if (!content_.item.empty()) {
            if (!content_.skip.empty() && name == content_.skip) --skipped_;
            if (name == content_.item && items_ > 0) {
                --items_;
                contentBytes += contentCredit(itemSpelled_, itemDecoded_, content_.maxChars);
                itemSpelled_ = itemDecoded_ = 0;
            }
        }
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
        if (items_ > 0 && skipped_ == 0 && stack_.back().name == content_.text) {
            itemSpelled_ += spelled;
            itemDecoded_ += static_cast<std::size_t>(len);
        }
    }
    XmlElement root_;

private:
    DomContent content_;
    int items_ = 0, skipped_ = 0;
    std::uint64_t itemSpelled_ = 0, itemDecoded_ = 0;
    // Bounds the tree's memory for a hostile part of many tiny elements.
    static constexpr std::size_t kMaxElements = 1000000;
    std::vector<XmlElement> stack_;
    std::size_t count_ = 0;
};

}  // namespace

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
    if (!skip.empty() && name == skip) return;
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
