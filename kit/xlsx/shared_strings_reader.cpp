#include "shared_strings_reader.h"

#include <algorithm>

#include "xml_reader.h"
#include "xml_scanner.h"

namespace kit::xlsx {
namespace {

// No text holds more characters than the model keeps, and none takes more
// than this many bytes a character as the file spells it ("_x0001_" takes 7):
// what lies past it is never read.
constexpr std::size_t kMaxHeldBytes = 8 * kMaxContentTextChars;

class SharedStringsHandler : public XmlHandler {
public:
    SharedStringsHandler(ZipReader& zip, SharedStringTable& out) : zip_(zip), out_(out) {}

    void startElement(std::string_view name, const char**) override {
        if (name == "si") {
            if (out_.size() >= kMaxStrings) {
                fault = "too many shared strings";
                return;
            }
            inItem_ = true;
            utf8_.clear();
            spelled_ = decoded_ = 0;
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
            endItem();
        }
    }
    void characters(const char* s, int len, std::size_t spelled) override {
        if (!inText_) return;
        if (utf8_.size() < kMaxHeldBytes)
            utf8_.append(s, std::min(static_cast<std::size_t>(len), kMaxHeldBytes - utf8_.size()));
        decoded_ += static_cast<std::size_t>(len);
        spelled_ += spelled;
    }

private:
    static constexpr std::size_t kMaxStrings = 1u << 25;  // bounds the index arrays

    // A table lists each text once: an entry repeating an earlier one is held
    // by it and adds nothing the book could keep, so it is no content and
    // counts against the ratios as any markup does.
    void endItem() {
        if (!out_.add(utf8_)) return;
        contentBytes += contentCredit(spelled_, decoded_, kMaxContentTextChars);
        zip_.keepText(utf8_.size(), fault);
    }

    ZipReader& zip_;
    SharedStringTable& out_;
    bool inItem_ = false, inText_ = false;
    int phonetic_ = 0;
    std::string utf8_;
    // Bytes of the document the text came from, and of the text before any cut.
    std::size_t spelled_ = 0, decoded_ = 0;
};

}  // namespace

bool readSharedStrings(ZipReader& zip, const std::string& part, SharedStringTable& out, std::string& error) {
    SharedStringsHandler handler(zip, out);
    return parseBulkXmlPart(zip, part, handler, error);
}

}  // namespace kit::xlsx
