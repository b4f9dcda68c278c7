// A worksheet part named by two sheets is refused, also when the second name
// differs only in case, percent-encoding or a leading slash: archive names
// match loosely, so each spelling reaches the same entry and would have it
// read once per sheet.
#include <gtest/gtest.h>

#include <string>

#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Two sheets: the first reads worksheets/sheet1.xml, the second secondTarget.
std::string twoSheets(const std::string& secondTarget) {
    Parts parts =
        minimalPackage("<worksheet xmlns=\"" + kMain +
                       "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>");
    setPart(parts, "xl/workbook.xml",
            "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
                "<sheet name=\"T\" sheetId=\"2\" r:id=\"rId3\"/></sheets></workbook>");
    setPart(parts, "xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" +
                kRel +
                "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                "<Relationship Id=\"rId2\" Type=\"" +
                kRel +
                "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                "<Relationship Id=\"rId3\" Type=\"" +
                kRel + "/worksheet\" Target=\"" + secondTarget + "\"/></Relationships>");
    setPart(parts, "xl/worksheets/sheet2.xml",
            "<worksheet xmlns=\"" + kMain +
                "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c></row></sheetData></worksheet>");
    return zipOf(parts);
}

TEST(WorksheetPartAliases, EverySpellingOfTheSamePartIsRefused) {
    for (const char* alias :
         {"worksheets/sheet1.xml", "worksheets/SHEET1.xml", "Worksheets/Sheet1.XML",
          "worksheets/sheet%31.xml", "/xl/worksheets/sheet1.xml", "/XL/worksheets/sheet1.xml"}) {
        std::string error;
        BookPtr book = load(twoSheets(alias), &error);
        EXPECT_FALSE(book) << alias;
        EXPECT_NE(error.find("is named by two sheets"), std::string::npos) << alias << ": " << error;
    }
}

TEST(WorksheetPartAliases, DistinctPartsStillLoad) {
    std::string error;
    BookPtr book = load(twoSheets("worksheets/sheet2.xml"), &error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheetCount(), 2);
    EXPECT_EQ(book->getSheet(0)->readNum(0, 0), 1);
    EXPECT_EQ(book->getSheet(1)->readNum(0, 0), 2);
}

}  // namespace
