/*
 * Drives expat over one part, streamed from the zip or taken from text in memory, and forwards
 * element and character events to an XmlHandler. Element names are passed with their prefixes
 * stripped. ParseState is shared with the callbacks through expat's user data: it counts nesting
 * depth and records why a callback stopped the parser. A handler's fault also stops parsing.
 * Parser owns the expat parser and turns a failed parse into one message naming the part and line.
 * decodeEscapes and decodedText turn the file's UTF-8 text into wide strings with _xHHHH_ escapes
 * resolved.
 */
#include "xml_reader.h"

#include <expat.h>

#include "text/utf.h"

namespace kit::xlsx {
namespace {

struct ParseState {
    XML_Parser parser;
    XmlHandler& handler;
    int depth = 0;
    std::string stopReason;
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attrs) {
    auto* s = static_cast<ParseState*>(data);
    // An element past the cap never reaches the handler. Stopping makes XML_Parse fail, and report
    // then words the error from stopReason.
    if (++s->depth > kMaxXmlDepth) {
        s->stopReason = "XML nesting deeper than " + std::to_string(kMaxXmlDepth) + " levels";
        XML_StopParser(s->parser, XML_FALSE);
        return;
    }
    s->handler.startElement(localName(name), attrs);
    // Checked after every handler call, so a fault set by the handler halts the parse before the
    // next event.
    if (!s->handler.fault.empty()) XML_StopParser(s->parser, XML_FALSE);
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
    auto* s = static_cast<ParseState*>(data);
    --s->depth;
    s->handler.endElement(localName(name));
    if (!s->handler.fault.empty()) XML_StopParser(s->parser, XML_FALSE);
}

void XMLCALL onText(void* data, const XML_Char* text, int len) {
    auto* s = static_cast<ParseState*>(data);
    // XML_GetCurrentByteCount gives the bytes of the document behind this event. It is passed as
    // spelled, so contentCredit sees the written length rather than the decoded one.
    s->handler.characters(text, len, static_cast<std::size_t>(XML_GetCurrentByteCount(s->parser)));
    if (!s->handler.fault.empty()) XML_StopParser(s->parser, XML_FALSE);
}

// Any document type declaration stops the parse as soon as it starts, so no internal subset and no
// entity in it is processed.
void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* s = static_cast<ParseState*>(data);
    s->stopReason = "document type declarations are not allowed";
    XML_StopParser(s->parser, XML_FALSE);
}

void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                      const XML_Char*, const XML_Char*, const XML_Char*) {
    auto* s = static_cast<ParseState*>(data);
    s->stopReason = "entity declarations are not allowed";
    XML_StopParser(s->parser, XML_FALSE);
}

class Parser {
public:
    Parser(const std::string& part, XmlHandler& handler)
        : part_(part), state_{XML_ParserCreate(nullptr), handler, 0, {}} {
        // When creation failed, no handlers are set and feed reports out of memory instead of
        // parsing.
        if (!state_.parser) return;
        XML_SetUserData(state_.parser, &state_);
        XML_SetElementHandler(state_.parser, onStart, onEnd);
        XML_SetCharacterDataHandler(state_.parser, onText);
        XML_SetStartDoctypeDeclHandler(state_.parser, onDoctype);
        XML_SetEntityDeclHandler(state_.parser, onEntity);
        XML_SetParamEntityParsing(state_.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    }
    ~Parser() {
        if (state_.parser) XML_ParserFree(state_.parser);
    }

    bool feed(const char* data, std::size_t size, bool last, std::string& error) {
        if (!state_.parser) {
            error = "out of memory while reading " + part_;
            return false;
        }
        while (size > 0 || last) {
            // XML_Parse takes an int length, so large input goes in slices of at most 1 GiB.
            // Example: 3 GiB with last set goes as three slices, and only the third is final.
            int chunk = static_cast<int>(size > (1u << 30) ? (1u << 30) : size);
            bool final = last && static_cast<std::size_t>(chunk) == size;
            if (XML_Parse(state_.parser, data, chunk, final) != XML_STATUS_OK) {
                report(error);
                return false;
            }
            data += chunk;
            size -= chunk;
            // With size 0 and last set, one zero-length final call is made and then the loop ends;
            // without last, an empty feed makes no call.
            if (final) break;
        }
        return true;
    }

private:
    void report(std::string& error) {
        std::string line = std::to_string(XML_GetCurrentLineNumber(state_.parser));
        // A handler fault takes precedence, then a callback's stop reason, and only then expat's
        // own error code.
        if (!state_.handler.fault.empty())
            error = state_.handler.fault + " in " + part_ + " at line " + line;
        else if (!state_.stopReason.empty())
            error = state_.stopReason + " in " + part_ + " at line " + line;
        else
            error = "malformed XML in " + part_ + " at line " + line + ": " +
                    XML_ErrorString(XML_GetErrorCode(state_.parser));
    }

    std::string part_;
    ParseState state_;
};

}  // namespace

const char* attrOf(const char** attrs, std::string_view local) {
    for (; attrs && attrs[0]; attrs += 2)
        if (localName(attrs[0]) == local) return attrs[1];
    return nullptr;
}

bool parseXmlPart(ZipReader& zip, const std::string& part, XmlHandler& handler, std::string& error,
                  std::uint64_t maxBytes) {
    Parser parser(part, handler);
    bool streamed = zip.stream(
        part, [&](const char* data, std::size_t size) { return parser.feed(data, size, false, error); },
        error, maxBytes, &handler.contentBytes);
    // A failed stream keeps the error set by the stream or by feed.
    if (!streamed) return false;
    // Chunks are fed without the final flag; this empty final call makes expat check that the
    // document is complete.
    return parser.feed(nullptr, 0, true, error);
}

bool parseXmlText(const std::string& part, std::string_view text, XmlHandler& handler, std::string& error) {
    Parser parser(part, handler);
    return parser.feed(text.data(), text.size(), true, error);
}

std::wstring decodedText(std::string_view utf8) {
    std::wstring text = toWide(utf8);
    decodeEscapes(text);
    return text;
}

void decodeEscapes(std::wstring& text) {
    std::size_t pos = text.find(L"_x");
    if (pos == std::wstring::npos) return;
    auto hex = [](wchar_t c) {
        return c >= L'0' && c <= L'9'   ? c - L'0'
               : c >= L'a' && c <= L'f' ? c - L'a' + 10
               : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                        : -1;
    };
    std::wstring out;
    out.reserve(text.size());
    // Text before the first "_x" is copied in one step; text with no "_x" at all was returned
    // untouched above.
    out.append(text, 0, pos);
    for (std::size_t i = pos; i < text.size();) {
        // An escape is exactly seven characters: "_x", four hex digits and "_". For example,
        // "_x0041_" becomes the single character 0x41.
        if (text[i] == L'_' && i + 6 < text.size() && text[i + 1] == L'x' && text[i + 6] == L'_') {
            int value = 0;
            bool ok = true;
            for (std::size_t k = i + 2; k < i + 6; ++k) {
                int h = hex(text[k]);
                if (h < 0) {
                    ok = false;
                    break;
                }
                value = value * 16 + h;
            }
            if (ok) {
                // A pair of escaped surrogates stands for one character.
                if (value >= 0xDC00 && value <= 0xDFFF && !out.empty() && out.back() >= 0xD800 &&
                    out.back() <= 0xDBFF)
                    out.back() =
                        static_cast<wchar_t>(0x10000 + ((out.back() - 0xD800) << 10) + (value - 0xDC00));
                else
                    out.push_back(static_cast<wchar_t>(value));
                i += 7;
                continue;
            }
        }
        // Anything that is not a complete escape is copied as it stands, for example an "_x"
        // followed by non-hex characters.
        out.push_back(text[i++]);
    }
    text.swap(out);
}

}  // namespace kit::xlsx
