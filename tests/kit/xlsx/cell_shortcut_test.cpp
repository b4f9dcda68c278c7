// The scanner's shortcut for plain worksheet cells against the general path:
// the same events as expat for cells in every shape and at every chunking,
// the same refusals, and the same book when a whole worksheet is read either
// way.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kit/xlsx/xml_reader.h"
#include "kit/xlsx/xml_scanner.h"
#include "xlsx_test_support.h"

namespace {

using namespace kit::xlsx;
using namespace std::string_literals;
using namespace xlsx_test;

// Writes events in one normal form: attributes sorted, white-space-only
// text left out (the worksheet reader ignores both differences).
class Recorder : public XmlHandler, public CellSink {
public:
    // With takeCells false, cell() declines every cell, and the scanner must then give expat's
    // events on its own.
    explicit Recorder(bool takeCells) : takeCells_(takeCells) {}

    // attrs is a null-terminated list of name and value pairs. Each pair becomes name=[value], and
    // the brackets keep values with spaces unambiguous.
    void startElement(std::string_view name, const char** attrs) override {
        std::vector<std::string> list;
        for (; attrs[0]; attrs += 2) list.push_back(std::string(attrs[0]) + "=[" + attrs[1] + "]");
        start(name, list);
    }
    void endElement(std::string_view name) override {
        flush();
        events += "E " + std::string(name) + "\n";
    }
    // Chunking can split text into pieces. They are gathered and written as one T event at the
    // next start or end, so the events do not depend on chunk size.
    void characters(const char* s, int len, std::size_t) override { text.append(s, len); }

    // For a taken cell, writes the events the general path gives: S c with its r, s and t
    // attributes, then S v, T and E v if it has a value, then E c. Nothing else of the cell is
    // recorded, so the events can match expat's only for cells made of these parts. Returns
    // whether the cell was taken.
    bool cell(const ScannedCell& c) override {
        if (!takeCells_) return false;
        ++taken;
        std::vector<std::string> list;
        if (c.hasRef) list.push_back("r=[" + std::string(c.ref) + "]");
        if (c.hasStyle) list.push_back("s=[" + std::string(c.style) + "]");
        if (c.hasType) list.push_back("t=[" + std::string(c.type) + "]");
        start("c", list);
        if (c.hasValue) {
            start("v", {});
            text.assign(c.value);
            endElement("v");
        }
        endElement("c");
        return true;
    }

    void flush() {
        // Text made only of whitespace, such as the line breaks around E1's <v>, is dropped. Other
        // text keeps its spaces, so " 3 " records as T [ 3 ].
        if (text.find_first_not_of(" \t\r\n") != std::string::npos) events += "T [" + text + "]\n";
        text.clear();
    }

    std::string events, text;
    int taken = 0;

private:
    // Pending text is flushed first. Sorting makes B1, written t, s, r, record as r, s, t.
    void start(std::string_view name, std::vector<std::string> attrs) {
        flush();
        std::sort(attrs.begin(), attrs.end());
        events += "S " + std::string(name);
        for (const std::string& a : attrs) events += " " + a;
        events += "\n";
    }
    bool takeCells_;
};

struct Outcome {
    bool ok = false;
    std::string events, error;
    int taken = 0;
};

// Feeds doc in pieces of chunk bytes, for example 10 bytes at chunk 3 as 3, 3, 3 and 1, and stops
// at the first failure. finish runs only when every piece was accepted, and the last flush records
// any text still pending.
Outcome scan(const std::string& doc, std::size_t chunk, bool takeCells = true) {
    Recorder r(takeCells);
    XmlScanner scanner("sheet.xml", r, &r);
    Outcome out;
    out.ok = true;
    for (std::size_t at = 0; at < doc.size() && out.ok; at += chunk)
        out.ok = scanner.feed(doc.data() + at, std::min(chunk, doc.size() - at), out.error);
    out.ok = out.ok && scanner.finish(out.error);
    r.flush();
    out.events = r.events;
    out.taken = r.taken;
    return out;
}

// The reference: expat parses the whole document at once and no cell is taken.
Outcome expat(const std::string& doc) {
    Recorder r(false);
    Outcome out;
    out.ok = parseXmlText("sheet.xml", doc, r, out.error);
    r.flush();
    out.events = r.events;
    return out;
}

// The default namespace and the prefix x share one URI, so <x:c> cells are the same elements to
// the general path.
std::string sheetOf(const std::string& cells) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
           "<row r=\"1\">" +
           cells + "</row></sheetData></worksheet>";
}

// Cells the shortcut takes and cells it must leave to the general path.
const char* kCells[] = {
    "<c r=\"A1\"><v>1.5</v></c>",
    "<c t=\"s\" s=\"1\" r=\"B1\"><v>1</v></c>",  // attributes in any order
    "<c  r = 'C1'\n t = \"b\" ><v>1</v></c >",
    "<c><v>2</v></c>",  // no reference: the next column
    "<c r=\"E1\">\n  <v> 3 </v>\n</c>",
    "<c r=\"F1\" s=\"1\"/>",
    "<c/>",
    "<c r=\"H1\"><v></v></c>",
    "<c r=\"I1\" t=\"str\"><v>a&amp;b &lt;c&gt;</v></c>",  // entities in the value
    "<c r=\"J1\" t=\"str\"><v>x\r\ny</v></c>",
    "<c r=\"K1\"><v><![CDATA[7]]></v></c>",
    "<c r=\"L1\" t=\"inlineStr\"><is><t>hi</t></is></c>",
    "<c r=\"M1\"><f>1+1</f><v>2</v></c>",
    "<c r=\"N1\" cm=\"1\"><v>5</v></c>",  // an attribute the shortcut does not know
    "<c r=\"&#79;1\"><v>6</v></c>",       // an entity in an attribute
    "<c r=\"P1\"><!-- note --><v>7</v></c>",
    "<c r=\"Q1\" t=\"e\"><v>#N/A</v></c>",
    "<c r=\"R1\" t=\"d\"><v>2020-01-02T03:04:05</v></c>",
    "<c r=\"S1\"><v/></c>",
    "<x:c r=\"T1\"><x:v>8</x:v></x:c>",
    "<c r=\"U1\" s=\"\u00e9\"><v>\xC3\xA9</v></c>",
    "<c r=\"V1\"><v>9</v ></c\t>",
    "<c\tr=\"W1\"\n/>",
};

// At chunk 1 every cell is split at every byte; at 100000 the document arrives whole. The events
// must equal expat's at each size.
TEST(CellShortcut, SameEventsAsExpatForEveryShapeAndChunking) {
    std::string all;
    for (const char* c : kCells) all += c;
    const std::string doc = sheetOf(all);
    const Outcome want = expat(doc);
    ASSERT_TRUE(want.ok) << want.error;
    for (std::size_t chunk : {1, 2, 3, 5, 7, 13, 64, 100000}) {
        const Outcome got = scan(doc, chunk);
        ASSERT_TRUE(got.ok) << "chunk " << chunk << ": " << got.error;
        EXPECT_EQ(got.events, want.events) << "chunk " << chunk;
    }
    // Whole in one chunk, every cell the shortcut can take is taken.
    EXPECT_EQ(scan(doc, 100000).taken, 13);
    // With every cell declined, the scanner's general path alone must also match expat.
    EXPECT_EQ(scan(doc, 100000, false).events, want.events);
}

TEST(CellShortcut, RefusesWhatTheGeneralPathRefuses) {
    const std::pair<std::string, const char*> cases[] = {
        {sheetOf("<c r=\"A1\" r=\"B1\"><v>1</v></c>"), "duplicate attribute"},
        {sheetOf("<c r=\"A1\"><v>1</v></x>"), "mismatched tag"},
        {sheetOf("<c r=\"A1\"><v>1</v></c>") + "<c/>", "content after the root element"},
        {"<worksheet><row><c r=\"A1\"><v>1</v></c>", "unclosed element <row>"},
        {sheetOf("<c r=\"A1\" s=1><v>1</v></c>"), "unquoted attribute value"},
        {sheetOf("<c r=\"A1\"><v>&bogus;</v></c>"), "undefined entity"},
        // A NUL would cut the text short where the reader takes it as a C string.
        {sheetOf("<c r=\"A1\" t=\"str\"><v>a\0b</v></c>"s), "NUL character"},
        {sheetOf("<c r=\"A1\" t=\"inlineStr\"><is><t>a\0b</t></is></c>"s), "NUL character"},
        {sheetOf("<c r=\"A1\0\"><v>1</v></c>"s), "NUL character"},
        {sheetOf("<c r=\"A1\"><f>1+\0</f><v>1</v></c>"s), "NUL character"},
    };
    // Each case must fail in expat and in the scanner at every chunk size, and the scanner's
    // message must name the reason.
    for (const auto& [doc, reason] : cases) {
        EXPECT_FALSE(expat(doc).ok) << doc;
        for (std::size_t chunk : {1, 7, 100000}) {
            const Outcome got = scan(doc, chunk);
            EXPECT_FALSE(got.ok) << doc;
            EXPECT_NE(got.error.find(reason), std::string::npos) << doc << ": " << got.error;
        }
    }
    // kMaxXmlDepth - 1 levels of <a> put <c> at level kMaxXmlDepth and its <v> one past it. The
    // shortcut must count the levels of a cell it takes, as the general path does.
    std::string deep;
    for (int i = 0; i < kMaxXmlDepth - 1; ++i) deep += "<a>";
    const Outcome got = scan(deep + "<c r=\"A1\"><v>1</v></c>", 100000);
    EXPECT_FALSE(got.ok);
    EXPECT_NE(got.error.find("nesting deeper"), std::string::npos) << got.error;
}

TEST(CellShortcut, DamagedCellsGiveTheSameOutcomeWithAndWithout) {
    std::string all;
    for (const char* c : kCells) all += c;
    const std::string base = sheetOf(all);
    std::mt19937 random(4321);
    // A fixed seed gives 3000 documents, each the cell sheet with two random edits, read at one
    // random chunk size with and without the shortcut. Success and exact error text must agree,
    // and so must the events when reading succeeds.
    for (int round = 0; round < 3000; ++round) {
        std::string doc = base;
        for (int k = 0; k < 2; ++k) {
            std::size_t at = random() % doc.size();
            switch (random() % 3) {
                case 0:
                    // Replaces a byte with a markup character, a letter from the element and
                    // attribute names, a digit or a control character.
                    doc[at] = "<>/=\"' \nvcrst&;0\x01"[random() % 17];
                    break;
                case 1:
                    doc.erase(at, 1 + random() % 6);
                    break;
                default:
                    doc.insert(at, 1, "<>/=\"' \nvcrst&;0"[random() % 16]);
            }
            // An erase can empty the document, and random() % doc.size() would then divide by
            // zero.
            if (doc.empty()) doc = "<";
        }
        const std::size_t chunk = 1 + random() % 300;
        const Outcome with = scan(doc, chunk), without = scan(doc, chunk, false);
        ASSERT_EQ(with.ok, without.ok) << doc;
        EXPECT_EQ(with.error, without.error) << doc;
        if (with.ok) {
            EXPECT_EQ(with.events, without.events) << doc;
        }
    }
}

// The same worksheet with every cell prefixed, which only the general path reads.
std::string prefixed(const std::string& xml) {
    // Turns "<c" into "<x:c" when a space, tab, newline, "/" or ">" follows, and "</c" into
    // "</x:c" when a space, tab or ">" follows, so other names that begin with c are left alone.
    // For example, <c r="A1"/> becomes <x:c r="A1"/>, and <v> stays unprefixed under the shared
    // default namespace.
    std::string out;
    for (std::size_t i = 0; i < xml.size(); ++i) {
        bool open = xml.compare(i, 2, "<c") == 0 && i + 2 < xml.size() &&
                    std::string(" \t\n/>").find(xml[i + 2]) != std::string::npos;
        bool close = xml.compare(i, 3, "</c") == 0 && i + 3 < xml.size() &&
                     std::string(" \t>").find(xml[i + 3]) != std::string::npos;
        if (open || close) {
            out += close ? "</x:c" : "<x:c";
            // Skips the rest of the matched "<c" or "</c"; the loop's ++i steps past its last
            // character.
            i += close ? 2 : 1;
        } else {
            out += xml[i];
        }
    }
    return out;
}

struct Loaded {
    std::string dump, error;
};

// error stays empty on success, and dump is filled only when the book loaded.
Loaded loadSheet(const std::string& sheetXml) {
    Loaded out;
    BookPtr book = load(zipOf(minimalPackage(sheetXml)), &out.error);
    if (book) out.dump = dump(*book);
    return out;
}

TEST(CellShortcut, WholeWorksheetReadsAlikeEitherWay) {
    // Many rows, so the inflated chunks end inside cells too.
    std::string rows;
    for (int r = 1; r <= 6000; ++r) {
        const std::string n = std::to_string(r);
        // Each row has nine cells: a decimal, a shared string with no reference (so column B),
        // then D to J as boolean, string with an entity, inline string, formula, error, empty and
        // ISO date.
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + ".25</v></c><c t=\"s\"><v>" +
                std::to_string(r % 2) + "</v></c><c r=\"D" + n + "\" t=\"b\">\n<v>1</v></c><c r=\"E" + n +
                "\" t=\"str\"><v>a&amp;" + n + "</v></c><c r=\"F" + n + "\" t=\"inlineStr\"><is><t>i" + n +
                "</t></is></c><c r=\"G" + n + "\"><f>A" + n + "*2</f><v>1</v></c><c r=\"H" + n +
                "\" t=\"e\"><v>#DIV/0!</v></c><c r=\"I" + n + "\"/><c r=\"J" + n +
                "\" t=\"d\"><v>2021-03-04</v></c></row>";
    }
    const std::string sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
        rows + "</sheetData></worksheet>";
    ASSERT_GT(sheet.size(), 1200000u);  // past the size that inflates on a second thread
    const Loaded fast = loadSheet(sheet);
    const Loaded general = loadSheet(prefixed(sheet));
    ASSERT_TRUE(fast.error.empty()) << fast.error;
    ASSERT_TRUE(general.error.empty()) << general.error;
    // Shows that E3000's a&amp;3000 was decoded before the dumps are compared.
    EXPECT_NE(fast.dump.find("a&3000"), std::string::npos);
    EXPECT_EQ(fast.dump, general.dump);
}

TEST(CellShortcut, BadCellsFailAlikeEitherWay) {
    const std::pair<const char*, const char*> cases[] = {
        {"<c r=\"A0\"><v>1</v></c>", "cell reference out of range"},
        {"<c r=\"XFE1\"/>", "cell reference out of range"},
        {"<c r=\"A1\" t=\"s\"><v>2</v></c>", "shared string index out of range"},
        {"<c r=\"A1\" t=\"s\"><v>-1</v></c>", "shared string index out of range"},
        {"<c r=\"A1\"><v>abc</v></c>", "malformed number"},
        {"<c r=\"A1\"><v>1e</v></c>", "malformed number"},
        {"<c r=\"A1\"><v>1e999</v></c>", "malformed number"},
        {"<c r=\"A1\" t=\"d\"><v>yesterday</v></c>", "malformed ISO date"},
        {"</row><row r=\"+5\"><c><v>1</v></c>",
         "row number out of range (\"+5\")"},  // signed, unlike a reference
    };
    // The fast path's message must name the reason and equal the general path's message exactly.
    for (auto [cell, reason] : cases) {
        const std::string sheet = sheetOf(cell);
        const Loaded fast = loadSheet(sheet);
        const Loaded general = loadSheet(prefixed(sheet));
        EXPECT_NE(fast.error.find(reason), std::string::npos) << cell << ": " << fast.error;
        EXPECT_EQ(fast.error, general.error) << cell;
    }
}

}  // namespace
