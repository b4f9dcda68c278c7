// A package in the strict vocabulary (namespaces and relationship types under
// purl.oclc.org, ISO dates in cells), built by hand since no tool here writes one.
#include <gtest/gtest.h>

#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

// These are the strict spreadsheet and relationship namespaces; the package relationship namespace
// is the same in both vocabularies.
const std::string kMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
const std::string kRel = "http://purl.oclc.org/ooxml/officeDocument/relationships";
const std::string kPkg = "http://schemas.openxmlformats.org/package/2006/relationships";

// The parts sit under non-default names, the workbook uses an x: prefix, one target is absolute,
// and another climbs out through ../book, so the loader must follow relationships and namespaces
// rather than fixed paths and prefixes; the content types list defaults only.
Parts strictPackage() {
    return {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels", "<Relationships xmlns=\"" + kPkg + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
                            "/officeDocument\" Target=\"/book/main.xml\"/></Relationships>"},
        {"book/main.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<x:workbook xmlns:x=\"" +
             kMain + "\" xmlns:rel=\"" + kRel +
             "\" conformance=\"strict\">"
             "<x:workbookPr date1904=\"true\"/>"
             "<x:bookViews><x:workbookView activeTab=\"1\"/></x:bookViews>"
             "<x:sheets><x:sheet name=\"Strict\" sheetId=\"1\" rel:id=\"rIdA\"/>"
             "<x:sheet name=\"Second\" sheetId=\"2\" rel:id=\"rIdB\" state=\"hidden\"/></x:sheets>"
             "<x:definedNames><x:definedName name=\"Span\">Strict!$B$2:$C$4</x:definedName>"
             "<x:definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">'Strict'!$A$1:$D$9</x:definedName>"
             "</x:definedNames></x:workbook>"},
        {"book/_rels/main.xml.rels", "<Relationships xmlns=\"" + kPkg +
                                         "\">"
                                         "<Relationship Id=\"rIdA\" Type=\"" +
                                         kRel +
                                         "/worksheet\" Target=\"sheets/one.xml\"/>"
                                         "<Relationship Id=\"rIdB\" Type=\"" +
                                         kRel +
                                         "/worksheet\" Target=\"../book/sheets/two.xml\"/>"
                                         "<Relationship Id=\"rIdS\" Type=\"" +
                                         kRel +
                                         "/styles\" Target=\"look.xml\"/>"
                                         "<Relationship Id=\"rIdT\" Type=\"" +
                                         kRel +
                                         "/sharedStrings\" Target=\"texts.xml\"/>"
                                         "</Relationships>"},
        {"book/look.xml",
         "<styleSheet xmlns=\"" + kMain +
             "\"><numFmts count=\"1\"><numFmt numFmtId=\"170\" "
             "formatCode=\"yyyy/mm/dd\"/></numFmts><fonts count=\"2\"><font><sz val=\"10\"/><name "
             "val=\"Arial\"/></font>"
             "<font><b/><sz val=\"12\"/><color rgb=\"FF0000FF\"/><name val=\"Arial\"/></font></fonts>"
             "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
             "<borders count=\"1\"><border/></borders><cellXfs count=\"3\">"
             "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
             "<xf numFmtId=\"170\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyNumberFormat=\"true\"/>"
             "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\"/></cellXfs></styleSheet>"},
        {"book/texts.xml",
         "<sst xmlns=\"" + kMain +
             "\"><si><t>plain</t></si>"
             "<si><r><rPr><b/></rPr><t xml:space=\"preserve\">rich </t></r><r><t>text</t></r>"
             "<rPh sb=\"0\" "
             "eb=\"1\"><t>PHONETIC</t></rPh></si><si><t>_x0001_ctl_x005F_x0041_</t></si></sst>"},
        {"book/sheets/one.xml",
         "<worksheet xmlns=\"" + kMain +
             "\"><sheetData>"
             "<row r=\"1\"><c r=\"A1\" t=\"d\" s=\"1\"><v>2024-02-29T12:00:00</v></c><c r=\"B1\" "
             "t=\"s\"><v>1</v></c>"
             "<c r=\"C1\" t=\"inlineStr\"><is><t>inline</t></is></c><c r=\"D1\" t=\"b\"><v>true</v></c></row>"
             "<row r=\"2\"><c r=\"A2\"><v>10</v></c><c r=\"B2\" s=\"2\"><f t=\"shared\" ref=\"B2:B4\" "
             "si=\"0\">A2*2</f>"
             "<v>20</v></c><c r=\"D2\" t=\"s\"><v>2</v></c></row>"
             "<row r=\"3\"><c r=\"A3\"><v>11</v></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>22</v></c></row>"
             "<row r=\"4\"><c r=\"A4\"><v>12</v></c><c r=\"B4\"><f t=\"shared\" si=\"0\"/><v>24</v></c>"
             "<c r=\"C4\" t=\"d\"><v>1904-01-02</v></c></row>"
             "</sheetData></worksheet>"},
        {"book/sheets/two.xml", "<worksheet xmlns=\"" + kMain + "\"><sheetData/></worksheet>"},
    };
}

// Checks the book settings taken from workbookPr and bookViews, then cell kinds, string decoding,
// shared formulas, styles and defined names.
TEST(Strict, PackageLoadsWithItsDatesNamesAndStyles) {
    std::string error;
    BookPtr book = load(zipOf(strictPackage()), &error);
    ASSERT_TRUE(book) << error;
    // date1904 is written as the word true, not 1.
    EXPECT_TRUE(book->isDate1904());
    ASSERT_EQ(book->sheetCount(), 2);
    EXPECT_EQ(book->activeSheet(), 1);
    EXPECT_EQ(book->getSheet(1)->hidden(), libxl::SHEETSTATE_HIDDEN);
    libxl::Sheet* s = book->getSheet(0);
    EXPECT_STREQ(s->name(), L"Strict");

    int y = 0, m = 0, d = 0, h = 0;
    // The t="d" cell holds an ISO date, which must come back as a number in the book's 1904
    // system.
    ASSERT_EQ(s->cellType(0, 0), libxl::CELLTYPE_NUMBER);
    ASSERT_TRUE(book->dateUnpack(s->readNum(0, 0), &y, &m, &d, &h));
    EXPECT_EQ(std::vector<int>({y, m, d, h}), std::vector<int>({2024, 2, 29, 12}));
    EXPECT_TRUE(s->isDate(0, 0));
    // A1 uses style 1, whose numFmtId 170 is the custom format yyyy/mm/dd.
    EXPECT_STREQ(book->customNumFormat(s->cellFormat(0, 0)->numFormat()), L"yyyy/mm/dd");
    EXPECT_EQ(s->readNum(3, 2), 1);  // 1904-01-02 in the 1904 system

    // The two rich-text runs are joined, and the phonetic rPh text is left out.
    EXPECT_STREQ(s->readStr(0, 1), L"rich text");
    EXPECT_STREQ(s->readStr(0, 2), L"inline");
    EXPECT_TRUE(s->readBool(0, 3));
    // _x0001_ decodes to control character 1, and _x005F_ is an escaped underscore, so
    // _x005F_x0041_ ends as a literal _x0041_; the literal is split in two so the \x01 escape
    // stops before the c.
    EXPECT_STREQ(s->readStr(1, 3),
                 L"\x01"
                 L"ctl_x0041_");

    // B3 and B4 share B2's formula, moved one and two rows down.
    EXPECT_STREQ(s->readFormula(1, 1), L"A2*2");
    EXPECT_STREQ(s->readFormula(2, 1), L"A3*2");
    EXPECT_STREQ(s->readFormula(3, 1), L"A4*2");
    EXPECT_EQ(s->readNum(3, 1), 24);
    // B2 uses style 2, whose font 1 is bold, 12 points and rgb FF0000FF, which is read as palette
    // blue.
    libxl::Font* font = s->cellFormat(1, 1)->font();
    EXPECT_TRUE(font->bold());
    EXPECT_EQ(font->size(), 12);
    EXPECT_EQ(font->color(), libxl::COLOR_BLUE);

    // The _xlnm.Print_Area name local to sheet 0 becomes the print area: $A$1:$D$9 gives rows 0 to
    // 8 and columns 0 to 3.
    int r1, r2, c1, c2;
    ASSERT_TRUE(s->printArea(&r1, &r2, &c1, &c2));
    EXPECT_EQ(std::vector<int>({r1, r2, c1, c2}), std::vector<int>({0, 8, 0, 3}));
    // Only Span is listed as a named range, and its B2:C4 comes back as rows 1 to 3 and columns 1
    // to 2.
    ASSERT_EQ(s->namedRangeSize(), 1);
    EXPECT_STREQ(s->namedRange(0, &r1, &r2, &c1, &c2), L"Span");
    EXPECT_EQ(std::vector<int>({r1, r2, c1, c2}), std::vector<int>({1, 3, 1, 2}));
}

// loadInfoRaw must take the sheet names and their count from the workbook part, even though the
// first sheet's part is not XML.
TEST(Strict, SheetNamesComeFromTheWorkbookPartAlone) {
    Parts parts = strictPackage();
    setPart(parts, "book/sheets/one.xml", "not even XML");  // never opened by loadInfo
    std::string bytes = zipOf(parts);
    BookPtr book = newBook();
    ASSERT_TRUE(book->loadInfoRaw(bytes.data(), static_cast<unsigned>(bytes.size()))) << book->errorMessage();
    ASSERT_EQ(book->sheetCount(), 2);
    EXPECT_STREQ(book->getSheetName(0), L"Strict");
    EXPECT_STREQ(book->getSheetName(1), L"Second");
}

}  // namespace

namespace {

// Four sheets named A, a, A (2) and A all point at rId1, and loadInfoRaw must make their names
// unique.
TEST(SheetNames, RepeatedNamesGetSuffixesOnLoadInfo) {
    // The sheet part has empty sheetData; the workbook part is replaced below.
    Parts parts = minimalPackage("<worksheet xmlns=\"" + kMain + "\"><sheetData/></worksheet>");
    std::string list;
    int id = 0;
    for (const char* name : {"A", "a", "A (2)", "A"})
        list += std::string("<sheet name=\"") + name + "\" sheetId=\"" + std::to_string(++id) +
                "\" r:id=\"rId1\"/>";
    setPart(parts, "xl/workbook.xml",
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" +
                list + "</sheets></workbook>");
    std::string bytes = zipOf(parts);
    BookPtr book = newBook();
    ASSERT_TRUE(book->loadInfoRaw(bytes.data(), static_cast<unsigned>(bytes.size()))) << book->errorMessage();
    // Names clash regardless of case: a meets A and becomes a (2), A (2) then meets a (2) and
    // becomes A (2) (2), and the last A finds A (2) taken by a (2) and gets A (3).
    ASSERT_EQ(book->sheetCount(), 4);
    EXPECT_STREQ(book->getSheetName(0), L"A");
    EXPECT_STREQ(book->getSheetName(1), L"a (2)");
    EXPECT_STREQ(book->getSheetName(2), L"A (2) (2)");
    EXPECT_STREQ(book->getSheetName(3), L"A (3)");
}

}  // namespace
