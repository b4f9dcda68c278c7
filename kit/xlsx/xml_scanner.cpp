/*
 * Scans bulk XML parts without expat and gives an XmlHandler the same start, end and character
 * events as the expat reader. feed appends each chunk to buffer_, and scan walks whole tokens from
 * pos_; a token cut by the chunk boundary stays in the buffer until the next chunk.
 * Well-formedness is checked along the way: tag matching through openStarts_ offsets into
 * openNames_, quoted and distinct attributes, valid references, and a single root. Error messages
 * name the part and a line counted only when needed. finish scans the rest and checks that the
 * document closed. parseBulkXmlPart picks this scanner or, for a non-UTF-8 start, expat.
 */
#include "xml_scanner.h"

#include <algorithm>
#include <cstring>

#include "text/utf.h"

namespace kit::xlsx {
namespace {

constexpr std::size_t kMaxToken = 16u << 20;  // one tag, comment or text run held at once

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isNameEnd(char c) {
    return isSpace(c) || c == '/' || c == '>' || c == '=' || c == '\0';
}

// Sheets are often written as a single line, so this mostly skips.
unsigned long countLineEnds(const char* p, std::size_t size) {
    unsigned long lines = 0;
    const char* end = p + size;
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
        ++lines;
        ++p;
    }
    return lines;
}

bool asciiEqualNoCase(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// Judges only the first chunk. Example: encoding="UTF-8" or no declaration at all gives false;
// encoding="ISO-8859-1" gives true.
bool XmlScanner::needsExpat(const char* data, std::size_t size) {
    if (size >= 2 && ((data[0] == '\xFE' && data[1] == '\xFF') || (data[0] == '\xFF' && data[1] == '\xFE')))
        return true;  // UTF-16
    if (size >= 3 && data[0] == '\xEF' && data[1] == '\xBB' && data[2] == '\xBF') {
        data += 3;
        size -= 3;
    }
    // Checked after the UTF-8 byte order mark is skipped, so a leading zero byte still sends the
    // part to expat.
    if (size >= 2 && data[0] == '\0') return true;  // UTF-16 without a byte order mark
    if (size < 5 || std::strncmp(data, "<?xml", 5) != 0) return false;
    const char* end = static_cast<const char*>(std::memchr(data, '>', size));
    // The declaration's '>' lies beyond the first chunk, so the part goes to expat rather than
    // being guessed.
    if (!end) return true;  // a declaration too long to judge here
    std::string decl(data, end);
    std::size_t at = decl.find("encoding");
    if (at == std::string::npos) return false;
    std::size_t quote = decl.find_first_of("\"'", at);
    // A malformed encoding value also goes to expat, which can report it properly.
    if (quote == std::string::npos) return true;
    std::size_t close = decl.find(decl[quote], quote + 1);
    if (close == std::string::npos) return true;
    std::string encoding = decl.substr(quote + 1, close - quote - 1);
    return !(encoding.size() == 5 && asciiEqualNoCase(encoding.c_str(), "utf-8", 5)) &&
           !(encoding.size() == 4 && asciiEqualNoCase(encoding.c_str(), "utf8", 4));
}

std::string XmlScanner::message(const std::string& reason) const {
    // Lines are counted only when a message needs them.
    std::size_t upTo = pos_ < buffer_.size() ? pos_ : buffer_.size();
    // linesBefore_ counts the line ends in bytes already dropped from the buffer; adding those
    // before pos_ gives the 1-based line of the fault.
    unsigned long line = linesBefore_ + 1 + countLineEnds(buffer_.data(), upTo);
    const std::string where = " in " + part_ + " at line " + std::to_string(line);
    const std::string malformed = "malformed XML: ";
    if (reason.compare(0, malformed.size(), malformed) == 0)
        return "malformed XML" + where + ": " + reason.substr(malformed.size());  // as expat's are worded
    return reason + where;
}

bool XmlScanner::fail(const std::string& reason) {
    reason_ = reason;
    return false;
}

bool XmlScanner::feed(const char* data, std::size_t size, std::string& error) {
    buffer_.append(data, size);
    // startChecked_ stays false while the buffer holds only a prefix of the mark. A first chunk of
    // just two of its bytes returns with nothing scanned until more arrive.
    if (!startChecked_) {  // a byte order mark, possibly cut by the chunking
        static const char bom[] = "\xEF\xBB\xBF";
        std::size_t n = std::min<std::size_t>(buffer_.size(), 3);
        if (buffer_.compare(0, n, bom, n) == 0) {
            if (n < 3) return true;
            buffer_.erase(0, 3);
        }
        startChecked_ = true;
    }
    // XML forbids NUL, and handlers take names, values and text as C strings,
    // where one would cut them short. The bytes before it are scanned first, so
    // an earlier fault is the one reported, whatever the chunking.
    const std::size_t fresh = buffer_.size() > size ? buffer_.size() - size : 0;
    const void* nul = std::memchr(buffer_.data() + fresh, '\0', buffer_.size() - fresh);
    // The buffer is cut at the NUL, so scan handles only the bytes before it.
    if (nul) buffer_.resize(static_cast<std::size_t>(static_cast<const char*>(nul) - buffer_.data()));
    // scan(false) leaves an unfinished last token in place and returns NeedMore, which feed treats
    // as success.
    Step step = scan(false);
    if (step == Step::Failed) {
        error = message(reason_);
        return false;
    }
    if (nul) {
        // pos_ is put at the cut, so the line reported is the one holding the NUL.
        pos_ = buffer_.size();
        error = message("malformed XML: a NUL character, which XML forbids");
        return false;
    }
    // Consumed bytes are dropped and their line ends added to linesBefore_, so only an unfinished
    // token remains.
    linesBefore_ += countLineEnds(buffer_.data(), pos_);
    buffer_.erase(0, pos_);
    pos_ = 0;
    // After a scan only one unfinished token is left, so a larger remainder means a tag, comment
    // or held-back text longer than kMaxToken.
    if (buffer_.size() > kMaxToken) {
        error = message("XML token longer than " + std::to_string(kMaxToken >> 20) + " MB");
        return false;
    }
    return true;
}

bool XmlScanner::finish(std::string& error) {
    // A buffer still holding only part of a byte order mark is scanned as ordinary content.
    startChecked_ = true;
    Step step = scan(true);
    if (step == Step::Failed) {
        error = message(reason_);
        return false;
    }
    if (pos_ < buffer_.size()) {
        error = message("malformed XML: unexpected end of document");
        return false;
    }
    // Example: "<a><b></b>" ends with a's offset still in openStarts_, giving "unclosed element
    // <a>".
    if (!openStarts_.empty() || !rootSeen_) {
        error = message(openStarts_.empty() ? "malformed XML: no root element"
                                            : "malformed XML: unclosed element <" +
                                                  openNames_.substr(openStarts_.back()) + ">");
        return false;
    }
    return true;
}

XmlScanner::Step XmlScanner::scan(bool last) {
    // Each pass handles one token at pos_. NeedMore or Failed returns at once, leaving pos_ at the
    // token's start.
    while (pos_ < buffer_.size()) {
        if (buffer_[pos_] == '<') {
            Step s = markup(last);
            if (s != Step::Done) return s;
        } else {
            std::size_t lt = buffer_.find('<', pos_);
            // A run ending at a '<' in the buffer is complete; a run that reaches the buffer's end
            // is complete only on the last call.
            Step s = text(lt == std::string::npos ? buffer_.size() : lt, last || lt != std::string::npos);
            if (s != Step::Done) return s;
        }
        // The handler's fault is checked after every token and becomes the reported reason.
        if (!handler_.fault.empty()) {
            reason_ = handler_.fault;
            return Step::Failed;
        }
    }
    return Step::Done;
}

XmlScanner::Step XmlScanner::text(std::size_t end, bool complete) {
    // An entity cut by the chunk boundary waits for the rest.
    if (!complete) {
        // A trailing '\r' is held back because a "\r\n" pair must be decoded together into one
        // '\n'.
        if (end > pos_ && buffer_[end - 1] == '\r') --end;  // its \n may follow in the next chunk
        std::size_t amp = end;
        while (amp > pos_ && buffer_[amp - 1] != '&') --amp;  // only this text, not the whole buffer
        // Example: text ending "12 &am" with no ';' after it delivers "12 " now, and "&am" waits
        // for the next chunk.
        if (amp > pos_ && buffer_.find(';', amp - 1) == std::string::npos) end = amp - 1;
        // Nothing deliverable yet (the run is only a cut reference or a '\r'), so the scan waits.
        if (end == pos_) return Step::NeedMore;
    }
    const char* p = buffer_.data() + pos_;
    const char* e = buffer_.data() + end;
    // Only whitespace may stand outside the root, and it is dropped without an event.
    if (openStarts_.empty()) {
        for (const char* q = p; q < e; ++q)
            if (!isSpace(*q)) return fail("malformed XML: text outside the root element"), Step::Failed;
    } else if (std::memchr(p, '&', static_cast<std::size_t>(e - p)) ||
               std::memchr(p, '\r', static_cast<std::size_t>(e - p))) {
        // Only text holding a reference or a '\r' is copied through decode; other text reaches the
        // handler straight from the buffer.
        decoded_.clear();
        if (!decode(p, e, decoded_, false)) return Step::Failed;
        // spelled is the raw span, so "&amp;" counts as 5 bytes spelled for 1 decoded.
        handler_.characters(decoded_.data(), static_cast<int>(decoded_.size()), end - pos_);
    } else if (e > p) {
        handler_.characters(p, static_cast<int>(e - p), end - pos_);
    }
    pos_ = end;
    return Step::Done;
}

XmlScanner::Step XmlScanner::markup(bool last) {
    const std::size_t start = pos_;
    // On the last call a cut token is a fault named by its kind; otherwise the scan waits for more
    // bytes.
    auto need = [&](const char* what) {
        if (last) return fail(std::string("malformed XML: unterminated ") + what), Step::Failed;
        return Step::NeedMore;
    };
    // One byte after '<' cannot tell which kind of markup follows.
    if (buffer_.size() - start < 2) return need("markup");
    char c = buffer_[start + 1];
    if (c == '?' || c == '!') {
        if (buffer_.compare(start, 4, "<!--") == 0) {
            std::size_t close = buffer_.find("-->", start + 4);
            if (close == std::string::npos) return need("comment");
            pos_ = close + 3;
            return Step::Done;
        }
        if (buffer_.compare(start, 9, "<![CDATA[") == 0) {
            std::size_t close = buffer_.find("]]>", start + 9);
            if (close == std::string::npos) return need("CDATA section");
            if (openStarts_.empty())
                return fail("malformed XML: CDATA outside the root element"), Step::Failed;
            // CDATA content goes to the handler undecoded, and its spelled length includes the
            // "<![CDATA[" and "]]>" markers.
            handler_.characters(buffer_.data() + start + 9, static_cast<int>(close - start - 9),
                                close + 3 - start);
            pos_ = close + 3;
            return Step::Done;
        }
        // Fewer than nine bytes could be a cut "<!DOCTYPE", so the scan waits rather than
        // misjudging it.
        if (buffer_.size() - start < 9 && !last) return Step::NeedMore;
        if (buffer_.compare(start, 9, "<!DOCTYPE") == 0)
            return fail("document type declarations are not allowed"), Step::Failed;
        // Any other "<!" form is refused, while "<?" processing instructions, the XML declaration
        // among them, are skipped up to "?>".
        if (c == '!') return fail("malformed XML: unexpected markup declaration"), Step::Failed;
        std::size_t close = buffer_.find("?>", start + 2);
        if (close == std::string::npos) return need("processing instruction");
        pos_ = close + 2;
        return Step::Done;
    }
    // For a "c" start tag inside an open element, with room for one more level, shortcutCell is
    // tried when cells_ is set; if it returns false, ordinary tag parsing follows.
    if (cells_ && c == 'c' && !openStarts_.empty() && openStarts_.size() + 1 < kMaxXmlDepth &&
        buffer_.size() - start > 2) {
        const char after = buffer_[start + 2];
        if ((isSpace(after) || after == '>' || after == '/') && shortcutCell()) return Step::Done;
    }
    // A tag ends at the first '>' outside quotes.
    char quote = 0;
    // Quotes are tracked so a '>' inside an attribute value does not end the tag: <c a="x>y"> ends
    // at the last '>'.
    std::size_t end = start + 1;
    for (; end < buffer_.size(); ++end) {
        char ch = buffer_[end];
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
        } else if (ch == '>') {
            break;
        } else if (ch == '<') {
            return fail("malformed XML: '<' inside a tag"), Step::Failed;
        }
    }
    if (end >= buffer_.size()) return need("tag");
    // pos_ moves past '>' only when the tag is accepted, so a fault in it reports the tag's own
    // line.
    Step s = c == '/' ? endTag(end) : startTag(end);
    if (s != Step::Done) return s;
    pos_ = end + 1;
    return Step::Done;
}

XmlScanner::Step XmlScanner::startTag(std::size_t end) {
    // rootClosed_ is set once the root ends, so a second top-level element is refused.
    if (rootClosed_) return fail("malformed XML: content after the root element"), Step::Failed;
    const char* p = buffer_.data() + pos_ + 1;
    const char* e = buffer_.data() + end;
    // For "<x/>" the slash is dropped from the span, and the element later gets both its start and
    // end events.
    bool empty = e > p && e[-1] == '/';
    if (empty) --e;
    const char* n = p;
    while (p < e && !isNameEnd(*p)) ++p;
    if (p == n) return fail("malformed XML: element without a name"), Step::Failed;
    const std::string_view name(n, static_cast<std::size_t>(p - n));
    std::size_t count = 0;
    for (;;) {
        while (p < e && isSpace(*p)) ++p;
        if (p >= e) break;
        const char* an = p;
        while (p < e && !isNameEnd(*p)) ++p;
        if (p == an) return fail("malformed XML: bad attribute in <" + std::string(name) + ">"), Step::Failed;
        const char* anEnd = p;
        while (p < e && isSpace(*p)) ++p;
        if (p >= e || *p != '=')
            return fail("malformed XML: attribute without a value in <" + std::string(name) + ">"),
                   Step::Failed;
        ++p;
        while (p < e && isSpace(*p)) ++p;
        if (p >= e || (*p != '"' && *p != '\''))
            return fail("malformed XML: unquoted attribute value in <" + std::string(name) + ">"),
                   Step::Failed;
        char q = *p++;
        const char* v = p;
        while (p < e && *p != q) ++p;
        if (p >= e)
            return fail("malformed XML: unterminated attribute value in <" + std::string(name) + ">"),
                   Step::Failed;
        // attrStore_ only grows and is reused across tags. attrs_ is rebuilt from it for each tag,
        // so the pointers the handler receives are overwritten by the next tag.
        if (attrStore_.size() < 2 * count + 2) attrStore_.resize(2 * count + 2);
        std::string& storedName = attrStore_[2 * count];
        std::string& storedValue = attrStore_[2 * count + 1];
        storedName.assign(an, anEnd);
        // Values with no '&', '<' or control byte are copied verbatim; others go through decode,
        // which turns tabs and line ends into spaces.
        const char* plain = v;
        while (plain < p && *plain != '&' && *plain != '<' && static_cast<unsigned char>(*plain) >= 0x20)
            ++plain;
        if (plain == p) {
            storedValue.assign(v, p);
        } else {
            storedValue.clear();
            if (!decode(v, p, storedValue, true)) return Step::Failed;
        }
        // Full prefixed names are compared, so a="1" a="2" is refused.
        for (std::size_t k = 0; k < count; ++k)
            if (attrStore_[2 * k] == storedName)
                return fail("malformed XML: duplicate attribute " + storedName), Step::Failed;
        ++count;
        ++p;  // closing quote
        // Whitespace must follow a closing quote unless the tag ends there, so a="1"b="2" is
        // refused.
        if (p < e && !isSpace(*p))
            return fail("malformed XML: attributes run together in <" + std::string(name) + ">"),
                   Step::Failed;
    }
    attrs_.clear();
    // Name and value pointers alternate and end with a null, the same layout expat gives handlers.
    for (std::size_t i = 0; i < 2 * count; ++i) attrs_.push_back(attrStore_[i].c_str());
    attrs_.push_back(nullptr);
    // The depth cap matches the expat reader's kMaxXmlDepth and is checked before the handler sees
    // the element.
    if (openStarts_.size() >= static_cast<std::size_t>(kMaxXmlDepth))
        return fail("XML nesting deeper than " + std::to_string(kMaxXmlDepth) + " levels"), Step::Failed;
    rootSeen_ = true;
    // The handler gets the local name, but the full name goes into openNames_, so the end tag must
    // repeat the same prefix.
    std::string_view local = localName(name);
    handler_.startElement(local, attrs_.data());
    if (empty) {
        handler_.endElement(local);
        if (openStarts_.empty()) rootClosed_ = true;
    } else {
        // Example: after "<a:x><y>", openNames_ is "a:xy" with offsets 0 and 3, and the innermost
        // name is the suffix from the last offset.
        openStarts_.push_back(openNames_.size());
        openNames_.append(name);
    }
    return Step::Done;
}

XmlScanner::Step XmlScanner::endTag(std::size_t end) {
    const char* p = buffer_.data() + pos_ + 2;
    const char* e = buffer_.data() + end;
    while (e > p && isSpace(e[-1])) --e;
    const std::string_view name(p, static_cast<std::size_t>(e - p));
    if (openStarts_.empty() || std::string_view(openNames_).substr(openStarts_.back()) != name)
        return fail("malformed XML: mismatched tag </" + std::string(name) + ">"), Step::Failed;
    openNames_.resize(openStarts_.back());
    openStarts_.pop_back();
    // rootClosed_ is set before the handler sees the root's end.
    if (openStarts_.empty()) rootClosed_ = true;
    handler_.endElement(localName(name));
    return Step::Done;
}

bool XmlScanner::decode(const char* p, const char* end, std::string& out, bool attribute) {
    while (p < end) {
        char c = *p;
        if (c == '&') {
            const char* semi =
                static_cast<const char*>(std::memchr(p, ';', static_cast<std::size_t>(end - p)));
            // The ';' must lie within this span and at most 12 bytes after the '&'.
            if (!semi || semi - p > 12) return fail("malformed XML: bad entity reference");
            std::string_view ref(p + 1, static_cast<std::size_t>(semi - p - 1));
            if (ref == "lt")
                out.push_back('<');
            else if (ref == "gt")
                out.push_back('>');
            else if (ref == "amp")
                out.push_back('&');
            else if (ref == "quot")
                out.push_back('"');
            else if (ref == "apos")
                out.push_back('\'');
            else if (ref.size() > 1 && ref[0] == '#') {
                unsigned long value = 0;
                bool hex = ref[1] == 'x';
                std::size_t i = hex ? 2 : 1;
                if (i >= ref.size()) return fail("malformed XML: bad character reference");
                for (; i < ref.size(); ++i) {
                    char d = ref[i];
                    int digit = d >= '0' && d <= '9'          ? d - '0'
                                : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                                : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                              : -1;
                    if (digit < 0) return fail("malformed XML: bad character reference");
                    value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
                    // The bound is checked after every digit, so the value never grows past it;
                    // "&#x110000;" fails on its last digit.
                    if (value > 0x10FFFF) return fail("malformed XML: bad character reference");
                }
                bool allowed = value == 0x9 || value == 0xA || value == 0xD ||
                               (value >= 0x20 && value <= 0xD7FF) || (value >= 0xE000 && value <= 0xFFFD) ||
                               value >= 0x10000;
                // Only the characters XML 1.0 allows may be referenced, so "&#1;" is refused.
                if (!allowed) return fail("malformed XML: reference to a character XML forbids");
                appendUtf8(out, static_cast<char32_t>(value));
            } else {
                return fail("malformed XML: undefined entity &" + std::string(ref) + ";");
            }
            p = semi + 1;
            continue;
        }
        // Text runs end at '<', so only an attribute value can bring one here.
        if (c == '<') return fail("malformed XML: '<' in an attribute value");
        // Example: "a\r\nb" becomes "a\nb" in text and "a b" in an attribute value.
        if (c == '\r') {  // line ends normalise to \n
            out.push_back(attribute ? ' ' : '\n');
            if (p + 1 < end && p[1] == '\n') ++p;
        } else if (attribute && (c == '\n' || c == '\t')) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
        ++p;
    }
    return true;
}

bool parseBulkXmlPart(ZipReader& zip, const std::string& part, XmlHandler& handler, std::string& error,
                      CellSink* cells, std::uint64_t maxBytes) {
    XmlScanner scanner(part, handler, cells);
    bool first = true, useExpat = false;
    bool streamed = zip.streamAhead(
        part,
        [&](const char* data, std::size_t size) {
            if (first) {
                first = false;
                // Returning false stops the stream, and the part is then read again from its start
                // through expat.
                if (XmlScanner::needsExpat(data, size)) {
                    useExpat = true;
                    return false;
                }
            }
            return scanner.feed(data, size, error);
        },
        error, maxBytes, &handler.contentBytes);
    if (useExpat) {
        // Any error left by the stopped stream is cleared, so only the expat pass reports.
        error.clear();
        return parseXmlPart(zip, part, handler, error, maxBytes);
    }
    // finish runs only after a complete stream; otherwise the error set by the stream or by feed
    // stands.
    return streamed && scanner.finish(error);
}

}  // namespace kit::xlsx
