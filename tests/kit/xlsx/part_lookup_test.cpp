// Parts are found by name through an index of the archive's names: without
// regard to ASCII case, percent-encoding or a leading slash, the first entry
// of a name winning, as a search of the archive from its start would find
// it; and a package of thousands of sheets reads each sheet from its own part.
#include <gtest/gtest.h>

#include <string>

#include "kit/xlsx/zip_reader.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

TEST(PartLookup, NamesMatchAsTheArchiveSearchMatchedThem) {
    const std::string bytes = zipOf({{"xl/Data.xml", "first"},
                                     {"XL/data.XML", "second"},
                                     {"a%zz.xml", "percent"},
                                     {"x y.xml", "space"},
                                     {"\xC3\x84rger.xml", "umlaut"}});
    kit::xlsx::ZipReader zip;
    std::string error;
    ASSERT_TRUE(zip.open(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error)) << error;
    const struct {
        std::string asked;
        std::string entry;  // empty: not found
    } cases[] = {
        {"xl/Data.xml", "xl/Data.xml"},
        {"XL/data.XML", "xl/Data.xml"},  // the first entry of a name wins
        {"/xl/DATA.xml", "xl/Data.xml"},
        {"xl/%44ata.xml", "xl/Data.xml"},
        {std::string("xl/data.xml\0tail", 16), "xl/Data.xml"},  // a name ends at a NUL
        {"A%ZZ.xml", "a%zz.xml"},                               // no escape: taken as written
        {"x%20y.xml", "x y.xml"},
        {"\xC3\x84rger.xml", "\xC3\x84rger.xml"},
        {"\xC3\xA4rger.xml", ""},  // only ASCII letters match in either case
        {"xl/Data.xm", ""},
        {"xl", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zip.has(c.asked), !c.entry.empty()) << c.asked;
        EXPECT_EQ(zip.entryName(c.asked), c.entry) << c.asked;
    }
    std::string text;
    ASSERT_TRUE(zip.read("XL/DATA.XML", text, error)) << error;
    EXPECT_EQ(text, "first");
}

// Sheets named in the workbook's relationships in reverse order, each target
// spelled in another case than its entry: every sheet gets its own part.
TEST(PartLookup, ThousandsOfSheetsEachReadFromItsOwnPart) {
    const int count = 3000;
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    Parts parts = minimalPackage("<worksheet xmlns=\"" + main + "\"><sheetData/></worksheet>");
    std::string sheets, rels;
    for (int i = count; i >= 1; --i) {
        const std::string n = std::to_string(i);
        rels += "<Relationship Id=\"r" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"" +
                (i % 2 ? "WorkSheets/Sheet" : "worksheets/SHEET") + n + ".XML\"/>";
        setPart(parts, "xl/worksheets/sheet" + n + ".xml",
                "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>" + n +
                    "</v></c></row></sheetData></worksheet>");
    }
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        sheets += "<sheet name=\"Sheet " + n + "\" sheetId=\"" + n + "\" r:id=\"r" + n + "\"/>";
    }
    setPart(parts, "xl/workbook.xml",
            "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheets>" + sheets +
                "</sheets></workbook>");
    setPart(parts, "xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
                "</Relationships>");
    std::string error;
    BookPtr book = load(zipOf(parts), &error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheetCount(), count);
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(std::wstring(book->getSheetName(i)), L"Sheet " + std::to_wstring(i + 1));
        ASSERT_EQ(book->getSheet(i)->readNum(0, 0), i + 1) << i;
    }
}

}  // namespace
