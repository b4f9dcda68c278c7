// Damaged, truncated and hostile packages answer false with a reason that
// names the fault, and leave the book empty and usable.
#include <gtest/gtest.h>

#include "kit/xlsx/package_reader.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;
using namespace std::string_literals;

namespace {

const std::string kSheetHead =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

// Wraps a worksheet body in the root element with the main namespace.
std::string sheet(const std::string& body) {
    return kSheetHead + body + "</worksheet>";
}

// Each case built here is the minimal package with one part replaced by name, so only that part
// differs from a package that loads.
std::string withPart(const std::string& name, const std::string& content) {
    Parts parts = minimalPackage(sheet("<sheetData/>"));
    setPart(parts, name, content);
    return zipOf(parts);
}

// Builds depth nested <a> elements inside the worksheet; 100000 of them is used to pass the
// nesting limit.
std::string deepNesting(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<a>";
        close += "</a>";
    }
    return sheet(open + close);
}

// Nine entity levels, each naming the one below ten times, so lol9 would expand to 10^9 copies of
// lol; i == 1 names the plain lol entity, which has no number. The reader is expected to refuse
// the DTD before any expansion.
std::string billionLaughs() {
    std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    for (int i = 1; i < 10; ++i) {
        dtd += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) dtd += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        dtd += "\">";
    }
    return dtd +
           "]><sst "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>&lol9;</t></si></sst>";
}

// The end-of-central-directory signature followed by 18 zero bytes is the 22-byte minimal record
// of a zip with no entries and no comment.
std::string emptyZip() {
    return std::string("PK\x05\x06", 4) + std::string(18, '\0');
}

// 200 rows make a file large enough that halving it cuts off the central directory at its end,
// leaving a broken zip archive.
std::string truncatedKitFile() {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    for (int r = 0; r < 200; ++r) s->writeStr(r, 0, (L"row " + std::to_wstring(r)).c_str());
    std::string bytes = save(*book);
    return bytes.substr(0, bytes.size() / 2);
}

// name labels the case in SCOPED_TRACE; expected must occur somewhere in the error message.
struct HostileCase {
    const char* name;
    std::string bytes;
    const char* expected;  // part of the error message
};

// Each case pairs the bytes of one damaged package with the text its refusal must mention; the
// relationship case keeps only the second part of the minimal package, stored as _rels/.rels, with
// no workbook beside it.
std::vector<HostileCase> hostileCases() {
    return {
        {"not a zip", "this is plainly not a zip archive, just some text", "it is a plain text file"},
        {"empty zip", emptyZip(), "no entries"},
        {"truncated", truncatedKitFile(), "zip archive"},
        {"no workbook", zipOf({{"hello.txt", "hi"}}), "missing workbook part"},
        {"relationship to a missing workbook", zipOf({{"_rels/.rels", minimalPackage("")[1].second}}),
         "missing workbook part"},
        {"workbook is not XML", withPart("xl/workbook.xml", "<workbook><sheets>"),
         "malformed XML in xl/workbook.xml at line 1"},
        {"missing worksheet part",
         [] {
             Parts parts = minimalPackage("");
             // Dropping the last part of the minimal package removes its worksheet, as the
             // expected message names.
             parts.pop_back();
             return zipOf(parts);
         }(),
         "missing worksheet part xl/worksheets/sheet1.xml"},
        {"one worksheet part for two sheets",
         withPart(
             "xl/workbook.xml",
             "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
             "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"B\" sheetId=\"2\" r:id=\"rId1\"/>"
             "</sheets></workbook>"),
         "named by two sheets"},
        {"DTD in the workbook part",
         withPart("xl/workbook.xml",
                  "<?xml version=\"1.0\"?><!DOCTYPE workbook SYSTEM \"file:///etc/passwd\"><workbook/>"),
         "document type declarations are not allowed in xl/workbook.xml"},
        {"billion laughs in shared strings", withPart("xl/sharedStrings.xml", billionLaughs()),
         "document type declarations are not allowed in xl/sharedStrings.xml"},
        {"NUL in a shared string",
         withPart(
             "xl/sharedStrings.xml",
             "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>one</t></si>"
             "<si><t>a\0b</t></si></sst>"s),
         "malformed XML in xl/sharedStrings.xml at line 1: a NUL character"},
        {"deep nesting", withPart("xl/worksheets/sheet1.xml", deepNesting(100000)), "XML nesting deeper"},
        {"malformed sheet",
         withPart("xl/worksheets/sheet1.xml", kSheetHead + "\n<sheetData><row></sheetData>"),
         "malformed XML in xl/worksheets/sheet1.xml at line 2"},
        {"column past the last",
         withPart("xl/worksheets/sheet1.xml",
                  sheet("<sheetData><row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData>")),
         "cell reference out of range (\"XFE1\") in xl/worksheets/sheet1.xml"},
        {"row past the last",
         withPart("xl/worksheets/sheet1.xml",
                  sheet("<sheetData><row r=\"1\"><c r=\"A1048577\"><v>1</v></c></row></sheetData>")),
         "cell reference out of range"},
        {"garbage reference",
         withPart("xl/worksheets/sheet1.xml",
                  sheet("<sheetData><row><c r=\"1A\"><v>1</v></c></row></sheetData>")),
         "cell reference out of range"},
        {"row number out of range",
         withPart("xl/worksheets/sheet1.xml", sheet("<sheetData><row r=\"0\"/></sheetData>")),
         "row number out of range"},
        {"shared string index out of range",
         withPart("xl/worksheets/sheet1.xml",
                  sheet("<sheetData><row><c r=\"A1\" t=\"s\"><v>7</v></c></row></sheetData>")),
         "shared string index out of range"},
        {"malformed number",
         withPart("xl/worksheets/sheet1.xml",
                  sheet("<sheetData><row><c r=\"A1\"><v>1.2.3</v></c></row></sheetData>")),
         "malformed number"},
        {"malformed ISO date",
         withPart("xl/worksheets/sheet1.xml",
                  sheet("<sheetData><row><c r=\"A1\" t=\"d\"><v>2024-13-45</v></c></row></sheetData>")),
         "malformed ISO date"},
    };
}

// Each case is loaded into a book that already holds a sheet: the refusal must leave no sheets,
// and the book must still take a new sheet and a write.
TEST(HostileInput, EachIsRefusedWithItsReasonAndTheBookStaysUsable) {
    for (const HostileCase& c : hostileCases()) {
        SCOPED_TRACE(c.name);
        BookPtr book = newBook();
        book->addSheet(L"Before");
        EXPECT_FALSE(book->loadRaw(c.bytes.data(), static_cast<unsigned>(c.bytes.size())));
        std::string message = book->errorMessage();
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_EQ(book->sheetCount(), 0);
        ASSERT_NE(book->addSheet(L"After"), nullptr);
        EXPECT_TRUE(book->getSheet(0)->writeNum(0, 0, 1));
    }
}

// loadInfoRaw reads the same cases; a success must list at least one sheet, a refusal must leave
// none and a message other than the success text ok.
TEST(HostileInput, LoadInfoRefusesTheSameWay) {
    for (const HostileCase& c : hostileCases()) {
        SCOPED_TRACE(c.name);
        BookPtr book = newBook();
        bool ok = book->loadInfoRaw(c.bytes.data(), static_cast<unsigned>(c.bytes.size()));
        // Faults inside sheets are not seen by a read of the workbook part alone.
        if (ok) {
            EXPECT_GE(book->sheetCount(), 1);
            continue;
        }
        EXPECT_EQ(book->sheetCount(), 0);
        EXPECT_STRNE(book->errorMessage(), "ok");
    }
}

// Rewrites the uncompressed size the zip headers declare for one entry.
std::string lieAboutSize(std::string bytes, const std::string& name, std::uint32_t size) {
    // put32 writes size little-endian into the four bytes at the given offset.
    auto put32 = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    // le16 reads a little-endian 16-bit field, here a file-name length.
    auto le16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) |
                                        (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    // Stops 46 bytes short of the end, the size of a central directory header before its name.
    for (std::size_t i = 0; i + 46 < bytes.size(); ++i) {
        // A local file header holds its name at offset 30, the name's length at 26 and the
        // uncompressed size at 22; the length check keeps a longer name with the same start from
        // matching.
        if (bytes.compare(i, 4, "PK\x03\x04") == 0 && bytes.compare(i + 30, name.size(), name) == 0 &&
            le16(i + 26) == name.size())
            put32(i + 22);
        // A central directory header holds its name at 46, the name's length at 28 and the
        // uncompressed size at 24; both copies are rewritten so they agree.
        if (bytes.compare(i, 4, "PK\x01\x02") == 0 && bytes.compare(i + 46, name.size(), name) == 0 &&
            le16(i + 28) == name.size())
            put32(i + 24);
    }
    return bytes;
}

const char kSstHead[] = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

// The shared strings are kept whole by the model, so their bytes are what bounds them.
TEST(HostileInput, ZipBombStopsAtTheSizeLimits) {
    // 8 MiB of spaces compresses to under 100000 bytes, so the part is far larger inflated than
    // stored.
    const std::string part = "xl/sharedStrings.xml";
    std::string bytes = withPart(part, kSstHead + std::string(8 << 20, ' ') + "</sst>");
    ASSERT_LT(bytes.size(), 100000u);
    std::string error;

    kit::xlsx::PackageLimits limits;
    // A 1 MiB limit per part refuses the 8 MiB shared strings.
    limits.zip.maxPartBytes = 1 << 20;
    EXPECT_FALSE(readWithLimits(bytes, limits, error));
    EXPECT_NE(error.find("part " + part + " is too large"), std::string::npos) << error;

    // Declared sizes can lie: the inflated bytes are counted as they come.
    std::string lying = lieAboutSize(bytes, part, 1000);
    // With both headers declaring 1000 bytes the declared size passes, so the refusal must come
    // from counting while inflating.
    EXPECT_FALSE(readWithLimits(lying, limits, error));
    EXPECT_NE(error.find(part), std::string::npos) << error;

    // Back to default limits with only the total lowered to 4 MiB, so the whole package trips the
    // check.
    limits = kit::xlsx::PackageLimits{};
    limits.zip.maxTotalBytes = 4 << 20;
    EXPECT_FALSE(readWithLimits(bytes, limits, error));
    EXPECT_NE(error.find("package inflates past the size limit"), std::string::npos) << error;
}

// A worksheet is streamed into the model, so what bounds it is its cells, not
// its bytes: one several times the byte limit of a part read whole loads in
// full, by the scanner and by expat alike, and one cell more than the sheet
// may hold is refused.
TEST(HostileInput, WorksheetsAreBoundedByTheirCellsNotTheirBytes) {
    // 20000 rows of a number in A and a 100-character str cell in B make a body over twice the 1
    // MiB part limit, as the ASSERT below checks.
    const int rows = 20000;
    std::string data;
    for (int r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        data += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
                "\" t=\"str\"><v>" + std::string(100, 'x') + "</v></c></row>";
    }
    const std::string body = sheet("<sheetData>" + data + "</sheetData>");
    kit::xlsx::PackageLimits limits;
    limits.zip.maxPartBytes = 1 << 20;
    ASSERT_GT(body.size(), 2u * limits.zip.maxPartBytes);
    // The plain body goes through the UTF-8 scanner and the ISO-8859-1 one through expat.
    for (const std::string& xml : {body, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body}) {
        SCOPED_TRACE(xml.substr(0, 20));
        const std::string bytes = withPart("xl/worksheets/sheet1.xml", xml);
        std::string error;
        BookPtr book;
        // Exactly 2 * rows = 40000 cells are allowed, so the sheet loads in full.
        limits.maxSheetCells = 2 * rows;
        ASSERT_TRUE(readWithLimits(bytes, limits, error, &book)) << error;
        libxl::Sheet* s = book->getSheet(0);
        // lastRow is one past the last zero-based row, so 20000 rows give 20000.
        EXPECT_EQ(s->lastRow(), rows);
        EXPECT_EQ(s->readNum(rows - 1, 0), rows);
        EXPECT_STREQ(s->readStr(rows - 1, 1), std::wstring(100, L'x').c_str());

        // One cell below the count, 39999, must be refused with that limit in the message.
        limits.maxSheetCells = 2 * rows - 1;
        EXPECT_FALSE(readWithLimits(bytes, limits, error));
        EXPECT_NE(error.find("the worksheet holds more than " + std::to_string(2 * rows - 1) + " cells"),
                  std::string::npos)
            << error;
    }
}

// Parts each inflating below the floor the ratio starts from are held to it
// together: the package may not inflate more than the ratio times its size.
TEST(HostileInput, PartsBelowTheRatioFloorAreHeldToItTogether) {
    // Each part is 900 KiB of spaces, under the 1 MiB ratio floor alone but about 1.8 MiB
    // together, and both compress to a small package, so the ratio of 200 applies to their sum.
    Parts parts = minimalPackage(sheet(std::string(900 << 10, ' ')));
    setPart(parts, "xl/sharedStrings.xml", kSstHead + std::string(900 << 10, ' ') + "</sst>");
    const std::string bytes = zipOf(parts);
    kit::xlsx::PackageLimits limits;
    limits.zip.ratioFloorBytes = 1 << 20;
    std::string error;
    EXPECT_FALSE(readWithLimits(bytes, limits, error));
    EXPECT_NE(error.find("the package inflates more than 200 times its size"), std::string::npos) << error;

    // Either part alone passes.
    const std::pair<std::string, std::string> emptied[] = {
        {"xl/worksheets/sheet1.xml", sheet("<sheetData/>")},
        {"xl/sharedStrings.xml", kSstHead + std::string("</sst>")}};
    // Each copy empties one of the two large parts, leaving the other alone under the floor.
    for (const auto& [part, empty] : emptied) {
        Parts one = parts;
        setPart(one, part, empty);
        EXPECT_TRUE(readWithLimits(zipOf(one), limits, error)) << part << ": " << error;
    }
}

TEST(HostileInput, TooManyEntriesIsRefused) {
    Parts parts = minimalPackage(sheet("<sheetData/>"));
    // 20 extra entries on top of the minimal parts exceed a limit of 10.
    for (int i = 0; i < 20; ++i) parts.emplace_back("extra/" + std::to_string(i), "x");
    std::string bytes = zipOf(parts);
    kit::xlsx::PackageLimits limits;
    limits.zip.maxEntries = 10;
    std::string error;
    EXPECT_FALSE(readWithLimits(bytes, limits, error));
    EXPECT_NE(error.find("too many entries"), std::string::npos) << error;
}

// What the model cannot hold is dropped, not fatal: a formula it refuses keeps its value.
TEST(HostileInput, UnknownFunctionKeepsTheCachedValue) {
    // Neither function is known to the kit; the load still succeeds and each cell keeps its cached
    // value, a number in A1 and a str in B1.
    std::string bytes =
        withPart("xl/worksheets/sheet1.xml",
                 sheet("<sheetData><row r=\"1\"><c r=\"A1\"><f>NOSUCHFUNCTION(1)</f><v>5</v></c>"
                       "<c r=\"B1\" t=\"str\"><f>_xlfn.UNKNOWN()</f><v>text</v></c></row></sheetData>"));
    std::string error;
    BookPtr book = load(bytes, &error);
    ASSERT_TRUE(book) << error;
    libxl::Sheet* s = book->getSheet(0);
    EXPECT_EQ(s->readNum(0, 0), 5);
    EXPECT_STREQ(s->readStr(0, 1), L"text");
}

}  // namespace
