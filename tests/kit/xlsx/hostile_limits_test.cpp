// Packages that are well-formed but hostile in size or value: parts whose
// declared size is absurd, DTDs and deep nesting in every kind of part,
// counts and indexes far past the format's limits, formulas nested deeper
// than any parser stack. Each load ends (true or false) in bounded time and
// memory; a refusal leaves the book empty, and either way it stays usable.
#include <gtest/gtest.h>

#include <cstdint>

#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Wraps body in a worksheet root that declares the main namespace as default and the relationships
// namespace under r, so body needs no declarations of its own.
std::string sheet(const std::string& body) {
    return "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\">" + body + "</worksheet>";
}

// Builds a worksheet whose only row is row 1, holding rowContent; the cases that need just one row
// of cells go through this.
std::string cells(const std::string& rowContent) {
    return sheet("<sheetData><row r=\"1\">" + rowContent + "</row></sheetData>");
}

// Concatenates n copies of s after reserving their total size once, so building the
// 200,000-repetition inputs below does not reallocate as the string grows; n of zero gives an
// empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * n);
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The minimal package with a styles part added and the given parts replaced.
std::string package(const Parts& changes) {
    // Namespace URIs of the SpreadsheetML main schema and of office relationships; sheet, package
    // and workbookOf splice them into the root elements they build.
    Parts parts = minimalPackage(sheet("<sheetData/>"));
    setPart(parts, "xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" +
                kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                kRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" Type=\"" +
                kRel + "/styles\" Target=\"styles.xml\"/></Relationships>");
    // The default styles part holds one font, one fill, one border and one cell format pointing at
    // font 0, each table with a count of 1.
    setPart(parts, "xl/styles.xml",
            "<styleSheet xmlns=\"" + kMain +
                "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
                "<borders count=\"1\"><border/></borders><cellXfs count=\"1\"><xf fontId=\"0\"/></cellXfs>"
                "</styleSheet>");
    // Changes are applied after both defaults, so a change naming xl/styles.xml or the workbook
    // relationships overrides what was just set.
    for (const auto& change : changes) setPart(parts, change.first, change.second);
    return zipOf(parts);
}

// Shortcut for a package whose only change is the worksheet part.
std::string withSheet(const std::string& xml) {
    return package({{"xl/worksheets/sheet1.xml", xml}});
}

// Builds a workbook part around the given sheet elements; the sheet-count test feeds it thousands
// of entries.
std::string workbookOf(const std::string& sheets) {
    return "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\"><sheets>" + sheets +
           "</sheets></workbook>";
}

// Sets the uncompressed size that both zip headers declare for one entry.
std::string declareSize(std::string bytes, const std::string& name, std::uint32_t size) {
    // Reads the little-endian 16-bit value at offset at, as zip headers store their name lengths.
    auto le16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) |
                                        (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    // Writes size little-endian over the four bytes at offset at.
    auto put32 = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    // Scans every offset for both header kinds and patches each one whose name matches. In a local
    // file header the name length sits at 26, the name at 30 and the uncompressed size at 22; in a
    // central directory header they sit at 28, 46 and 24.
    for (std::size_t i = 0; i + 46 < bytes.size(); ++i) {
        if (bytes.compare(i, 4, "PK\x03\x04") == 0 && le16(i + 26) == name.size() &&
            bytes.compare(i + 30, name.size(), name) == 0)
            put32(i + 22);
        if (bytes.compare(i, 4, "PK\x01\x02") == 0 && le16(i + 28) == name.size() &&
            bytes.compare(i + 46, name.size(), name) == 0)
            put32(i + 24);
    }
    // Only the declared uncompressed sizes change; the compressed data and the CRC are untouched.
    return bytes;
}

// Moves the central directory of an archive whose last entry is name by gap
// bytes of padding, which that entry's headers then count as compressed data:
// its declared compressed size overstates what its data really takes.
std::string overstateLastEntry(std::string bytes, const std::string& name, std::uint32_t gap) {
    // Reads size bytes at offset at as a little-endian unsigned value.
    auto get = [&](std::size_t at, int size) {
        std::uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    auto get32 = [&](std::size_t at) { return get(at, 4); };
    // Adds gap to the 32-bit little-endian field at offset at, wrapping modulo 2^32.
    auto add32 = [&](std::size_t at) {
        const std::uint32_t v = get32(at) + gap;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The end-of-central-directory record is found by searching for its signature from the back;
    // its field at offset 16 is where the central directory starts.
    const std::size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
    const std::size_t directory = get32(end + 16);
    std::size_t local = std::string::npos, central = std::string::npos;
    // Records the offsets of the local and central headers whose name field starts with name; a
    // later match replaces an earlier one.
    for (std::size_t i = 0; i + 46 < bytes.size(); ++i) {
        if (bytes.compare(i, 4, "PK\x03\x04") == 0 && bytes.compare(i + 30, name.size(), name) == 0)
            local = i;
        if (bytes.compare(i, 4, "PK\x01\x02") == 0 && bytes.compare(i + 46, name.size(), name) == 0)
            central = i;
    }
    EXPECT_NE(local, std::string::npos);
    EXPECT_NE(central, std::string::npos);
    // With either header missing there is nothing consistent to patch, so the bytes come back
    // unchanged after the failed expectations.
    if (local == std::string::npos || central == std::string::npos) return bytes;
    // Where the entry's data ends: 30 header bytes, plus the name and extra-field lengths from
    // offsets 26 and 28, plus the compressed size from offset 18. This meets the directory offset
    // only when the entry is the last one before the directory.
    const std::size_t dataEnd = local + 30 + get(local + 26, 2) + get(local + 28, 2) + get32(local + 18);
    EXPECT_EQ(dataEnd, directory) << "not the last entry";
    // The three fields move together so the archive stays self-consistent. The local (offset 18)
    // and central (offset 20) compressed sizes grow by gap, and so does the directory offset. For
    // gap 1 << 20 and a directory at offset D, the entry claims 1,048,576 more compressed bytes
    // and the directory sits at D + 1,048,576.
    add32(local + 18);
    add32(central + 20);
    add32(end + 16);
    // The padding fills the space between the real data and the moved directory; its 0x55 bytes
    // belong to the entry only by the headers' claim.
    bytes.insert(directory, std::string(gap, '\x55'));
    return bytes;
}

// Returns only a prolog. Its internal subset declares a 1,000-character entity a and an entity b
// made of 1,000 references to a, which would be 1,000,000 characters if expanded. Callers append a
// root that references neither entity, so a refusal must come from the declaration itself.
std::string dtd(const std::string& root) {
    return "<?xml version=\"1.0\"?><!DOCTYPE " + root + " [<!ENTITY a \"" + std::string(1000, 'a') +
           "\"><!ENTITY b \"" + repeat("&a;", 1000) + "\">]>";
}

// Gives depth opening tags followed by depth closing ones; at 50,000 with <a> and </a> that is
// 350,000 bytes of nesting 50,000 deep.
std::string nested(const std::string& open, const std::string& close, int depth) {
    return repeat(open, depth) + repeat(close, depth);
}

// The book must still take a sheet and a value and write itself out.
void expectUsable(libxl::Book& book) {
    // Each step reports book.errorMessage() on failure; an ASSERT failing here returns from this
    // helper only, so the caller's loop goes on to the next case.
    libxl::Sheet* s = book.addSheet(L"Afterwards");
    ASSERT_NE(s, nullptr) << book.errorMessage();
    EXPECT_TRUE(s->writeNum(0, 0, 1)) << book.errorMessage();
    const char* image = nullptr;
    unsigned size = 0;
    // saveRaw fills image and size; only its success is checked, and the image is not read.
    EXPECT_TRUE(book.saveRaw(&image, &size)) << book.errorMessage();
}

// One case that must be refused: a label for SCOPED_TRACE, the package bytes, and a substring the
// error message must contain.
struct Refused {
    const char* name;
    std::string bytes;
    const char* reason;
};

TEST(HostileLimits, RefusedWithTheirReasonAndAnEmptyUsableBook) {
    // The first case claims 0xFFFFFFF0 uncompressed bytes for styles.xml in both headers while its
    // data stays small. The other six put a DTD or 50,000-deep nesting into a worksheet, styles,
    // relationships or shared strings part.
    const Refused cases[] = {
        {"part read whole declares more than its limit",
         declareSize(withSheet(cells("<c r=\"A1\"><v>1</v></c>")), "xl/styles.xml", 0xFFFFFFF0u),
         "xl/styles.xml is too large"},
        {"DTD in a worksheet", withSheet(dtd("worksheet") + cells("<c r=\"A1\"><v>1</v></c>")),
         "document type declarations are not allowed in xl/worksheets/sheet1.xml"},
        {"DTD in the styles",
         package({{"xl/styles.xml", dtd("styleSheet") + "<styleSheet xmlns=\"" + kMain + "\"/>"}}),
         "document type declarations are not allowed in xl/styles.xml"},
        {"DTD in the relationships",
         package({{"xl/_rels/workbook.xml.rels", dtd("Relationships") + "<Relationships/>"}}),
         "document type declarations are not allowed"},
        {"deep nesting in the styles",
         package({{"xl/styles.xml",
                   "<styleSheet xmlns=\"" + kMain + "\">" + nested("<a>", "</a>", 50000) + "</styleSheet>"}}),
         "XML nesting deeper"},
        {"deep nesting in the shared strings",
         package({{"xl/sharedStrings.xml",
                   "<sst xmlns=\"" + kMain + "\"><si>" + nested("<r>", "</r>", 50000) + "</si></sst>"}}),
         "XML nesting deeper"},
        {"deep nesting inside a cell",
         withSheet(cells("<c r=\"A1\" t=\"inlineStr\"><is>" + nested("<x>", "</x>", 50000) + "</is></c>")),
         "XML nesting deeper"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        BookPtr book = newBook();
        // A sheet added before the load lets sheetCount() == 0 show that the refused load emptied
        // the book, rather than merely adding nothing.
        book->addSheet(L"Before");
        EXPECT_FALSE(book->loadRaw(c.bytes.data(), static_cast<unsigned>(c.bytes.size())));
        // The reason is matched as a substring, so each case gives only the part of the message
        // that names the cause.
        EXPECT_NE(std::string(book->errorMessage()).find(c.reason), std::string::npos)
            << book->errorMessage();
        EXPECT_EQ(book->sheetCount(), 0);
        expectUsable(*book);
    }
}

// A case whose only expectation is a bounded, consistent outcome, so it carries no reason.
struct Odd {
    const char* name;
    std::string bytes;
};

// Values far outside what the format allows, inside well-formed parts. The
// load may succeed (dropping or clamping what it cannot hold) or refuse;
// either way it ends and the book works, and what loaded saves and reloads.
TEST(HostileLimits, AbsurdValuesEndCleanly) {
    const std::string sst = "xl/sharedStrings.xml";
    // Values sit at the edges of 32-bit ranges (2147483648 is 2^31, 4294967295 is 2^32 − 1) or
    // past the range of doubles (1e400), beside negatives and words such as nan and sideways.
    // Formula lengths: 1 plus 4,095 copies of "+1" is 8,191 characters, 1 plus 8,191 percent signs
    // is 8,192, and A1 plus 2,700 copies of " A1" is 8,102.
    const Odd cases[] = {
        {"huge shared-string counts",
         package({{sst, "<sst xmlns=\"" + kMain +
                            "\" count=\"2147483648\" uniqueCount=\"4294967295\"><si><t>x</t></si></sst>"}})},
        {"negative and huge shared-string index",
         withSheet(cells("<c r=\"A1\" t=\"s\"><v>-1</v></c><c r=\"B1\" t=\"s\"><v>4294967296</v></c>"))},
        {"style index past every table", withSheet(cells("<c r=\"A1\" s=\"4294967295\"><v>1</v></c>"))},
        {"negative style index", withSheet(cells("<c r=\"A1\" s=\"-7\"><v>1</v></c>"))},
        {"huge style counts",
         package({{"xl/styles.xml", "<styleSheet xmlns=\"" + kMain +
                                        "\"><cellXfs count=\"4294967295\"><xf fontId=\"99999\" "
                                        "fillId=\"-1\" borderId=\"4294967295\" "
                                        "numFmtId=\"4294967295\"/></cellXfs></styleSheet>"}})},
        {"column range past the last column",
         withSheet(sheet("<cols><col min=\"1\" max=\"4294967295\" width=\"1e308\"/><col min=\"0\" max=\"-5\" "
                         "width=\"-1\"/></cols><sheetData/>"))},
        {"row with absurd spans and height",
         withSheet(sheet("<sheetData><row r=\"1\" spans=\"1:4294967295\" ht=\"1e308\" customHeight=\"1\" "
                         "outlineLevel=\"255\"/></sheetData>"))},
        {"merge of the whole sheet and a reversed one",
         withSheet(sheet("<sheetData/><mergeCells count=\"4294967295\"><mergeCell ref=\"A1:XFD1048576\"/>"
                         "<mergeCell ref=\"C3:A1\"/><mergeCell ref=\"A1:XFE1\"/></mergeCells>"))},
        {"thousands of overlapping merges",
         withSheet(sheet("<sheetData/><mergeCells>" + repeat("<mergeCell ref=\"A1:B2\"/>", 20000) +
                         "</mergeCells>"))},
        {"page set-up out of range",
         withSheet(sheet("<sheetData/><pageMargins left=\"1e400\" right=\"-1e400\" top=\"nan\" bottom=\"-0\" "
                         "header=\"inf\" footer=\"1\"/><pageSetup scale=\"4294967295\" paperSize=\"-1\" "
                         "fitToWidth=\"99999999\" orientation=\"sideways\"/>"))},
        {"views out of range",
         withSheet(
             sheet("<sheetViews><sheetView zoomScale=\"0\" workbookViewId=\"4294967295\"><pane "
                   "xSplit=\"1e308\" ySplit=\"-1\" topLeftCell=\"XFE1048577\" state=\"frozen\"/></sheetView>"
                   "</sheetViews><sheetData/>"))},
        {"error of no known kind", withSheet(cells("<c r=\"A1\" t=\"e\"><v>#BOGUS!</v></c>"))},
        {"text longer than a cell may hold", withSheet(cells("<c r=\"A1\" t=\"inlineStr\"><is><t>" +
                                                             std::string(100000, 'x') + "</t></is></c>"))},
        {"formula nested far deeper than a parser stack",
         withSheet(cells("<c r=\"A1\"><f>" + repeat("(", 200000) + "1" + repeat(")", 200000) +
                         "</f><v>1</v></c>"))},
        {"formula of nested calls", withSheet(cells("<c r=\"A1\"><f>" + repeat("SUM(", 100000) + "1" +
                                                    repeat(")", 100000) + "</f><v>1</v></c>"))},
        {"formula of a long operator chain",
         withSheet(cells("<c r=\"A1\"><f>1" + repeat("+1", 200000) + "</f><v>1</v></c>"))},
        {"operator chain as long as a formula may be",
         withSheet(cells("<c r=\"A1\"><f>1" + repeat("+1", 4095) + "</f><v>1</v></c>"))},
        {"percent signs as many as a formula may hold",
         withSheet(cells("<c r=\"A1\"><f>1" + repeat("%", 8191) + "</f><v>1</v></c>"))},
        {"intersections as many as a formula may hold",
         withSheet(cells("<c r=\"A1\"><f>A1" + repeat(" A1", 2700) + "</f><v>1</v></c>"))},
        {"formula of unary minus signs",
         withSheet(cells("<c r=\"A1\"><f>" + repeat("-", 200000) + "1</f></c>"))},
        {"the last cell, many times",
         withSheet(sheet("<sheetData>" +
                         repeat("<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>", 20000) +
                         "</sheetData>"))},
        {"defined name nested deeply",
         package(
             {{"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                                      "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                                      "<definedNames><definedName name=\"N\">" +
                                      repeat("(", 100000) + "S!A1" + repeat(")", 100000) +
                                      "</definedName></definedNames></workbook>"}})},
    };
    for (const Odd& c : cases) {
        SCOPED_TRACE(c.name);
        BookPtr book = newBook();
        // A refusal must leave an error other than ok, an empty book, and a book that still works;
        // the loop then moves on to the next case.
        if (!book->loadRaw(c.bytes.data(), static_cast<unsigned>(c.bytes.size()))) {
            EXPECT_STRNE(book->errorMessage(), "ok");
            EXPECT_EQ(book->sheetCount(), 0);
            expectUsable(*book);
            continue;
        }
        // Reads at most a 4 by 4 block from each loaded sheet's first row and column; return
        // values are ignored, since only that the reads end matters.
        for (int i = 0; i < book->sheetCount(); ++i) {
            libxl::Sheet* s = book->getSheet(i);
            for (int r = s->firstRow(); r < s->lastRow() && r < s->firstRow() + 4; ++r)
                for (int col = s->firstCol(); col < s->lastCol() && col < s->firstCol() + 4; ++col) {
                    s->readStr(r, col);
                    s->readFormula(r, col);
                }
        }
        const char* image = nullptr;
        unsigned size = 0;
        // A loaded book must save; the image is copied into again before a fresh book parses it,
        // and that reload must succeed.
        ASSERT_TRUE(book->saveRaw(&image, &size)) << book->errorMessage();
        std::string again(image, size);
        BookPtr reread = newBook();
        EXPECT_TRUE(reread->loadRaw(again.data(), size)) << reread->errorMessage();
        // The original book must still take a sheet and save after its image was reloaded.
        expectUsable(*book);
    }
}

// A part that inflates to far more than real spreadsheet XML ever does from
// its compressed size: a file of a few hundred kilobytes must not become
// millions of cells.
TEST(HostileLimits, PartsInflatingFarBeyondTheirSizeAreRefused) {
    // Each <c s="0"/> is 10 characters, so one row of 16,384 such cells is 163,851 bytes. 120 rows
    // make about 19.7 MB of sheet XML, which the assertion below requires to zip to under
    // 1,000,000 bytes.
    const std::string rows = "<row>" + repeat("<c s=\"0\"/>", 16384) + "</row>";
    const std::string bytes = withSheet(sheet("<sheetData>" + repeat(rows, 120) + "</sheetData>"));
    ASSERT_LT(bytes.size(), 1000000u);
    BookPtr book = newBook();
    // The refusal must name a possible zip bomb and leave the book empty and usable.
    EXPECT_FALSE(book->loadRaw(bytes.data(), static_cast<unsigned>(bytes.size())));
    EXPECT_NE(std::string(book->errorMessage()).find("possible zip bomb"), std::string::npos)
        << book->errorMessage();
    EXPECT_EQ(book->sheetCount(), 0);
    expectUsable(*book);
}

// The ratio counts the compressed bytes a part has consumed, not the size
// its header declares. Here a bomb's header claims padding after its data as
// compressed bytes too: against that size the part would inflate in full (40
// times), and against the archive's size the package may inflate to 200 MB;
// counted as consumed, it is stopped once past the floor.
TEST(HostileLimits, BombsAreMeasuredByTheBytesTheyConsume) {
    const std::string part = "xl/worksheets/sheet1.xml";
    // 40 << 20 is 41,943,040 spaces inside the worksheet root.
    Parts parts = minimalPackage(sheet(std::string(40 << 20, ' ')));
    // overstateLastEntry needs the sheet to be the archive's last entry, so the test stops if the
    // parts are ordered otherwise.
    ASSERT_EQ(parts.back().first, part);
    const std::string honest = zipOf(parts);
    // Pads 1,048,576 bytes after the sheet's data and counts them in its compressed size.
    const std::string lying = overstateLastEntry(honest, part, 1 << 20);
    ASSERT_GT(lying.size(), honest.size());
    for (const std::string* bytes : {&honest, &lying}) {
        BookPtr book = newBook();
        EXPECT_FALSE(book->loadRaw(bytes->data(), static_cast<unsigned>(bytes->size())));
        const std::string message = book->errorMessage();
        EXPECT_NE(message.find("possible zip bomb"), std::string::npos) << message;
        // Only the overstated archive must name the part's own ratio; the honest one need only be
        // called a possible zip bomb.
        if (bytes == &lying) {
            EXPECT_NE(message.find("part " + part + " inflates more than 200 times"), std::string::npos)
                << message;
        }
        EXPECT_EQ(book->sheetCount(), 0);
    }
}

// Sheet lists far longer than any real workbook: the work grows with the
// number of sheets, not with its square or cube.
TEST(HostileLimits, ThousandsOfSheetsEndCleanly) {
    // Builds 20,000 sheet entries, all pointing at rId1. In one list every name is Same; in the
    // other the names run S1 to S20000. Both lists use distinct sheetIds.
    std::string same, distinct, rels;
    for (int i = 1; i <= 20000; ++i) {
        same += "<sheet name=\"Same\" sheetId=\"" + std::to_string(i) + "\" r:id=\"rId1\"/>";
        distinct += "<sheet name=\"S" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i) +
                    "\" r:id=\"rId1\"/>";
    }
    for (const std::string* list : {&same, &distinct}) {
        const std::string bytes = package({{"xl/workbook.xml", workbookOf(*list)}});
        BookPtr book = newBook();
        // The info-only load may accept or refuse the list; on success at least one sheet must be
        // listed, on refusal none.
        if (book->loadInfoRaw(bytes.data(), static_cast<unsigned>(bytes.size()))) {
            EXPECT_GT(book->sheetCount(), 0);
        } else {
            EXPECT_EQ(book->sheetCount(), 0);
        }
        expectUsable(*book);
        // A full load of either list must fail, since every entry names the one worksheet part.
        BookPtr full = newBook();
        EXPECT_FALSE(full->loadRaw(bytes.data(), static_cast<unsigned>(bytes.size())))
            << "every sheet names the same part";
        expectUsable(*full);
    }
}

// Defined names by the ten thousand, distinct and all alike.
TEST(HostileLimits, ThousandsOfDefinedNamesEndCleanly) {
    // Builds two lists of 20,000 names, each referring to S!$A$1: one named N0 to N19999, the
    // other named N every time.
    std::string distinct, same;
    for (int i = 0; i < 20000; ++i) {
        distinct += "<definedName name=\"N" + std::to_string(i) + "\">S!$A$1</definedName>";
        same += "<definedName name=\"N\">S!$A$1</definedName>";
    }
    for (const std::string* names : {&distinct, &same}) {
        const std::string bytes = package(
            {{"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                                     "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                                     "<definedNames>" +
                                     *names + "</definedNames></workbook>"}});
        BookPtr book = newBook();
        // Either outcome is allowed; a refusal must leave no sheets, and the book must work
        // afterwards in both cases.
        if (!book->loadRaw(bytes.data(), static_cast<unsigned>(bytes.size()))) {
            EXPECT_EQ(book->sheetCount(), 0);
        }
        expectUsable(*book);
    }
}

// Partial loads asked for with ranges that make no sense.
TEST(HostileLimits, AbsurdPartialLoadRangesEndCleanly) {
    const std::string bytes = withSheet(cells("<c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c>"));
    // Each triple fills the three trailing int arguments of loadRaw, covering indexes past the one
    // sheet or below zero and reversed or extreme row bounds. INT_MIN is written as -2147483647 -
    // 1 because -2147483648 would negate a literal too large for int.
    const int ranges[][3] = {
        {99999, -1, -1},         {-5, -1, -1}, {0, 40, 3}, {0, -7, 2}, {0, 2147483647, 2147483647},
        {-1, 0, -2147483647 - 1}};
    for (const auto& r : ranges) {
        // The trace names the triple, so a failing range can be identified.
        SCOPED_TRACE(std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]));
        BookPtr book = newBook();
        if (!book->loadRaw(bytes.data(), static_cast<unsigned>(bytes.size()), r[0], r[1], r[2])) {
            EXPECT_EQ(book->sheetCount(), 0);
        }
        expectUsable(*book);
    }
}

}  // namespace
