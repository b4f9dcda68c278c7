// The fast scanner of the bulk parts against expat: the same events for
// well-formed documents whatever the chunking, a refusal where expat refuses
// the faults that matter, and no crash on damaged input.
#include "kit/xlsx/xml_scanner.h"

#include <gtest/gtest.h>

#include <random>

#include "kit/xlsx/xml_reader.h"

namespace {

using namespace kit::xlsx;

// Each parser callback becomes one line of text, so two parsers can be compared as strings. Text
// is buffered and written as a single T line just before the next tag. Because of this, text split
// over several characters calls by chunking records the same as text delivered in one call.
class Recorder : public XmlHandler {
public:
    void startElement(std::string_view name, const char** attrs) override {
        flush();
        events += "S " + std::string(name);
        // attrs is a null-terminated list of name and value pairs. Each pair is printed as
        // name=[value] in the order it was given.
        for (; attrs[0]; attrs += 2) events += std::string(" ") + attrs[0] + "=[" + attrs[1] + "]";
        events += "\n";
    }
    void endElement(std::string_view name) override {
        flush();
        events += "E " + std::string(name) + "\n";
    }
    void characters(const char* s, int len, std::size_t) override { text.append(s, len); }
    void flush() {
        if (!text.empty()) events += "T [" + text + "]\n";
        text.clear();
    }
    std::string events, text;
};

// The document is fed in pieces of chunk bytes, and the last piece may be shorter. The first
// refusal stops the feed with error set. The final flush records any text still buffered when the
// scanner finishes.
bool scan(const std::string& doc, std::size_t chunk, std::string& events, std::string& error) {
    Recorder r;
    XmlScanner scanner("part.xml", r);
    for (std::size_t at = 0; at < doc.size(); at += chunk)
        if (!scanner.feed(doc.data() + at, std::min(chunk, doc.size() - at), error)) return false;
    if (!scanner.finish(error)) return false;
    r.flush();
    events = r.events;
    return true;
}

// The reference reading goes through parseXmlText under the same part name, so the error messages
// from both parsers can be checked for it.
bool expat(const std::string& doc, std::string& events, std::string& error) {
    Recorder r;
    if (!parseXmlText("part.xml", doc, r, error)) return false;
    r.flush();
    events = r.events;
    return true;
}

const char* kWellFormed[] = {
    "<a/>",
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<x:root xmlns:x=\"u\"><x:c r=\"A1\" "
    "s='2'>"
    "<x:v>1.5</x:v></x:c></x:root>",
    "\xEF\xBB\xBF<r a=\"&lt;&amp;&gt;&quot;&apos;\" b='say \"hi\"'>t&#65;&#x42;&#x1F600;</r>",
    "<r><!-- a comment with <tags> --><?pi stuff?><![CDATA[raw <b>&amp; text]]>tail</r>",
    "<r>\r\nline\rnext\r\n</r   >",
    "<r a=\"x\ty\nz\"><e  b = \"1\"  /><e\nc=\"2\"/></r>",
    "<r>\xC3\xA9\xE4\xB8\xAD &#233; </r>",
    "  <r>pre</r>  \n",
};

TEST(XmlScanner, SameEventsAsExpatAtAnyChunking) {
    for (const char* doc : kWellFormed) {
        std::string want, error;
        ASSERT_TRUE(expat(doc, want, error)) << doc << ": " << error;
        // A chunk of 1 splits every multi-byte character, reference and tag. A chunk of 100000 is
        // longer than every document, so the document goes in one call.
        for (std::size_t chunk : {1, 2, 3, 7, 64, 100000}) {
            std::string got;
            ASSERT_TRUE(scan(doc, chunk, got, error)) << doc << " chunk " << chunk << ": " << error;
            EXPECT_EQ(got, want) << doc << " chunk " << chunk;
        }
    }
}

TEST(XmlScanner, RefusesWhatExpatRefuses) {
    const std::pair<const char*, const char*> cases[] = {
        {"<a><b></a>", "mismatched tag"},
        {"<a>", "unclosed element <a>"},
        {"<a>&bogus;</a>", "undefined entity"},
        {"<a b=\"<\"/>", "'<' in an attribute value"},
        {"<a b=1/>", "unquoted attribute value"},
        {"<a b=\"1\" b=\"2\"/>", "duplicate attribute"},
        {"<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", "document type declarations are not allowed"},
        {"<a/>text", "text outside the root element"},
        {"<a/><b/>", "content after the root element"},
        {"<a>&#0;</a>", "reference to a character XML forbids"},
        {"<a><!-- never closed", "unterminated comment"},
        {"", "no root element"},
        {"<a>\n\n<b></c></a>", "at line 3"},
    };
    // Both parsers must refuse each case. The reason text and the part name are looked for in
    // error once both calls have run. The scanner is fed in pieces of 3 bytes.
    for (auto [doc, reason] : cases) {
        std::string events, error;
        EXPECT_FALSE(expat(doc, events, error)) << doc;
        EXPECT_FALSE(scan(doc, 3, events, error)) << doc;
        EXPECT_NE(error.find(reason), std::string::npos) << doc << ": " << error;
        EXPECT_NE(error.find("part.xml"), std::string::npos) << error;
    }
    // 1000 nested open tags must be refused because of their depth. Only the scanner is checked
    // for this case.
    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += "<a>";
    std::string events, error;
    EXPECT_FALSE(scan(deep, 4096, events, error));
    EXPECT_NE(error.find("nesting deeper"), std::string::npos) << error;
}

TEST(XmlScanner, OtherEncodingsGoToExpat) {
    // needsExpat looks only at the start of the buffer. A buffer starting with those two bytes, or
    // one that declares another encoding, goes to expat. A utf-8 declaration in lower case, or no
    // declaration at all, stays with the scanner.
    EXPECT_TRUE(XmlScanner::needsExpat("\xFF\xFE<\0a\0", 6));
    EXPECT_TRUE(XmlScanner::needsExpat("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", 46));
    EXPECT_FALSE(XmlScanner::needsExpat("<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", 41));
    EXPECT_FALSE(XmlScanner::needsExpat("<a/>", 4));
}

// Each round makes three random edits to the joined base: it replaces a byte, deletes 1 to 8
// bytes, or inserts one of ten markup characters. An emptied document becomes "<" so that the
// modulo by doc.size() never divides by zero. More than 1000 refusals out of 3000 rounds shows
// that the damage reaches the error paths, and each refusal must name the part.
TEST(XmlScanner, DamagedInputNeverCrashes) {
    std::string base = kWellFormed[1];
    base += std::string(kWellFormed[3]).substr(3);
    std::mt19937 random(1234);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string doc = base;
        for (int k = 0; k < 3; ++k) {
            std::size_t at = random() % doc.size();
            switch (random() % 3) {
                case 0:
                    doc[at] = static_cast<char>(random() % 256);
                    break;
                case 1:
                    doc.erase(at, 1 + random() % 8);
                    break;
                default:
                    doc.insert(at, 1, "<>&;\"'/!?["[random() % 10]);
            }
            if (doc.empty()) doc = "<";
        }
        std::string events, error;
        if (!scan(doc, 1 + random() % 50, events, error)) {
            ++refused;
            EXPECT_NE(error.find("part.xml"), std::string::npos) << error;
        }
    }
    EXPECT_GT(refused, 1000);
}

}  // namespace
