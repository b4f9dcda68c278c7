#include "shared_strings_reader.h"

#include "text/utf.h"
#include "xml_reader.h"
#include "xml_scanner.h"

namespace kit::xlsx {
namespace {

class SharedStringsHandler : public XmlHandler {
public:
    explicit SharedStringsHandler(SharedStrings& out) : out_(out) {}

    void startElement(std::string_view name, const char**) override {
        if (name == "si") {
            if (out_.size() >= kMaxStrings) {
                fault = "too many shared strings";
                return;
            }
            inItem_ = true;
            utf8_.clear();
            spelled_ = 0;
        } else if (name == "rPh") {
            ++phonetic_;
        } else if (name == "t" && inItem_ && phonetic_ == 0) {
            inText_ = true;
        }
    }
    void endElement(std::string_view name) override {
        if (name == "t") {
            inText_ = false;
        } else if (name == "rPh") {
            --phonetic_;
        } else if (name == "si" && inItem_) {
            inItem_ = false;
            contentBytes += contentCredit(spelled_, utf8_.size(), kMaxContentTextChars);
            text_.clear();
            appendWide(text_, utf8_);
            decodeEscapes(text_);
            out_.add(text_);
        }
    }
    void characters(const char* s, int len, std::size_t spelled) override {
        if (!inText_) return;
        utf8_.append(s, len);
        spelled_ += spelled;
    }

private:
    static constexpr std::size_t kMaxStrings = 1u << 25;  // bounds the index arrays
    SharedStrings& out_;
    bool inItem_ = false, inText_ = false;
    int phonetic_ = 0;
    std::string utf8_;
    std::size_t spelled_ = 0;  // bytes of the document utf8_ came from
    std::wstring text_;
};

}  // namespace

bool readSharedStrings(ZipReader& zip, const std::string& part, SharedStrings& out, std::string& error) {
    SharedStringsHandler handler(out);
    return parseBulkXmlPart(zip, part, handler, error);
}

}  // namespace kit::xlsx
