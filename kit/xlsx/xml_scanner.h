// A fast XML scanner for the bulk parts (worksheets, shared strings): the
// same handler events as the expat reader at several times its speed, for
// UTF-8 documents. It checks what the handlers rely on (tags nest and match,
// entities are the predefined ones or character references, attribute
// values are quoted), refuses document type declarations, caps nesting and
// token length, and counts lines for its messages. Documents in another
// encoding go to expat instead (see parseXmlPart).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml_reader.h"

namespace kit::xlsx {

// A worksheet cell in its everyday shape, <c r=".." s=".." t=".."><v>..</v></c>
// or <c .../>, handed over whole as views of the scanner's buffer, valid for
// the call only. None needs decoding: attribute values hold no entity and no
// control character, the value no entity and no carriage return.
struct ScannedCell {
    std::string_view ref, style, type, value;
    bool hasRef = false, hasStyle = false, hasType = false, hasValue = false;
};

// Takes cells the scanner meets in that shape; answers false to have the
// cell go through the handler's ordinary events instead (nothing may have
// changed then).
class CellSink {
public:
    virtual ~CellSink() = default;
    virtual bool cell(const ScannedCell& cell) = 0;
};

class XmlScanner {
public:
    XmlScanner(const std::string& part, XmlHandler& handler, CellSink* cells = nullptr)
        : part_(part), handler_(handler), cells_(cells) {}

    // Feeds the next chunk; false with a message naming the part and line.
    bool feed(const char* data, std::size_t size, std::string& error);
    bool finish(std::string& error);

    // Whether a document whose first bytes are these must go to expat.
    static bool needsExpat(const char* data, std::size_t size);

private:
    enum class Step { Done, NeedMore, Failed };
    Step scan(bool last);
    Step text(std::size_t end, bool last);
    Step markup(bool last);
    Step startTag(std::size_t end);
    Step endTag(std::size_t end);
    bool shortcutCell();
    bool decode(const char* p, const char* end, std::string& out, bool attribute);
    bool fail(const std::string& reason);
    std::string message(const std::string& reason) const;

    std::string part_;
    XmlHandler& handler_;
    CellSink* cells_;
    std::string buffer_;
    std::size_t pos_ = 0;
    unsigned long linesBefore_ = 0;  // line ends in the bytes already dropped from buffer_
    // Names of the open elements, end to end, and where each starts.
    std::string openNames_;
    std::vector<std::size_t> openStarts_;
    bool startChecked_ = false, rootSeen_ = false, rootClosed_ = false;
    std::string reason_;
    // Scratch space reused for every tag.
    std::string decoded_;
    std::vector<std::string> attrStore_;
    std::vector<const char*> attrs_;
};

// A bulk part through the scanner, or through expat when it is not UTF-8.
// Cells in their everyday shape go to cells, when given, instead of the handler.
// maxBytes bounds the inflated part as ZipReader::stream does.
bool parseBulkXmlPart(ZipReader& zip, const std::string& part, XmlHandler& handler, std::string& error,
                      CellSink* cells = nullptr, std::uint64_t maxBytes = 0);

}  // namespace kit::xlsx
