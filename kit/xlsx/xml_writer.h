// A small streaming XML writer appending to one buffer. Texts come either as
// UTF-8 (names, ids, numbers) or as the kit's wide strings, which are escaped
// as SpreadsheetML expects: characters XML 1.0 forbids become _xHHHH_, a
// literal "_xHHHH_" keeps its underscore as _x005F_, and characters beyond
// the Basic Multilingual Plane are written as raw UTF-8.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kit::xlsx {

// Appends text escaped for element content or (attribute) for an attribute value.
void appendEscaped(std::string& out, std::wstring_view text, bool attribute);
void appendEscaped(std::string& out, std::string_view utf8, bool attribute);
// Whether a reader would lose blanks or line breaks without xml:space="preserve".
bool needsSpacePreserve(std::wstring_view text);
// Shortest text that reads back as the same double.
void appendNumber(std::string& out, double value);
void appendInt(std::string& out, long long value);
// The same into a buffer of at least kNumberChars; the end of what was written.
constexpr std::size_t kNumberChars = 32;
char* writeNumber(char* at, double value);
char* writeInt(char* at, long long value);

class XmlWriter {
public:
    // Takes the text written so far and leaves the buffer empty.
    using Spill = std::function<void(std::string&)>;

    explicit XmlWriter(std::string& out) : out_(out) {}

    // From now on checkpoint() hands the buffer to spill once it holds size bytes.
    void spillTo(const Spill* spill, std::size_t size) {
        spill_ = spill;
        spillAt_ = size;
        reserveForPiece();
    }
    // A place where the text may be cut: called between large repeated elements.
    void checkpoint() {
        if (out_.size() >= spillAt_ && spill_) {
            (*spill_)(out_);
            reserveForPiece();
        }
    }

    void declaration() { raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"); }
    // "<name"; finish with close() or closeEmpty().
    void open(std::string_view name) {
        out_.push_back('<');
        out_.append(name);
    }
    void close() { out_.push_back('>'); }
    void closeEmpty() { out_.append("/>"); }
    void end(std::string_view name) {
        out_.append("</");
        out_.append(name);
        out_.push_back('>');
    }

    void attr(std::string_view name, std::string_view utf8) {
        attrName(name);
        appendEscaped(out_, utf8, true);
        out_.push_back('"');
    }
    void attr(std::string_view name, const char* utf8) { attr(name, std::string_view(utf8)); }
    void attrW(std::string_view name, std::wstring_view text) {
        attrName(name);
        appendEscaped(out_, text, true);
        out_.push_back('"');
    }
    void attr(std::string_view name, int value) { attrInt(name, value); }
    void attr(std::string_view name, unsigned value) { attrInt(name, value); }
    void attr(std::string_view name, long long value) { attrInt(name, value); }
    void attr(std::string_view name, double value) {
        attrName(name);
        appendNumber(out_, value);
        out_.push_back('"');
    }
    void attr(std::string_view name, bool) = delete;  // write "1" explicitly

    void text(std::string_view utf8) { appendEscaped(out_, utf8, false); }
    void textW(std::wstring_view text) { appendEscaped(out_, text, false); }
    void raw(std::string_view s) { out_.append(s); }

    // <name>text</name>, with xml:space="preserve" when the text needs it.
    void textElementW(std::string_view name, std::wstring_view text);
    // <name val="..."/>
    void valElement(std::string_view name, std::string_view val);
    void valElement(std::string_view name, int val);

    std::string& buffer() { return out_; }

private:
    void attrName(std::string_view name) {
        out_.push_back(' ');
        out_.append(name);
        out_.append("=\"");
    }
    void attrInt(std::string_view name, long long value) {
        attrName(name);
        appendInt(out_, value);
        out_.push_back('"');
    }

    // A buffer handed back without room for a piece is sized once, with room
    // for the element that passes the size, instead of doubling up to it.
    void reserveForPiece() {
        if (spill_ && out_.capacity() < spillAt_) out_.reserve(spillAt_ + spillAt_ / 8);
    }

    std::string& out_;
    const Spill* spill_ = nullptr;
    std::size_t spillAt_ = static_cast<std::size_t>(-1);
};

}  // namespace kit::xlsx
