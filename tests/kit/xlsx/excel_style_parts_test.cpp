// Parts written the way Excel writes them (prefixed VML with single-quoted
// styles, theme colours, rich comment runs), which the kit's own writer never
// produces, so only hand-made packages cover them.
#include <gtest/gtest.h>

#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

// The main namespace is the default namespace of the worksheet, comments and styles parts; kRel
// serves both as the r: prefix of the worksheet and as the stem of every relationship Type below.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Starts from minimalPackage and overwrites or adds parts by name: a worksheet with a frozen pane,
// a cell B2 of style 1 and a legacyDrawing, then the sheet's relationships, a comments part, a VML
// drawing, a styles part and the workbook relationships that make styles reachable.
Parts excelLikePackage() {
    Parts parts = minimalPackage(
        "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
        "\"><sheetViews><sheetView workbookViewId=\"0\"><pane xSplit=\"1\" ySplit=\"2\" topLeftCell=\"B3\" "
        "activePane=\"bottomRight\" state=\"frozen\"/></sheetView></sheetViews><sheetData><row r=\"2\" "
        "spans=\"1:2\">"
        "<c r=\"B2\" s=\"1\"><v>1</v></c></row></sheetData><legacyDrawing r:id=\"rId9\"/></worksheet>");
    // rId9 must match the legacyDrawing r:id of the worksheet; rId8 is named nowhere in the
    // worksheet, so the comments part is reached through its relationship type.
    setPart(parts, "xl/worksheets/_rels/sheet1.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId9\" Type=\"" +
                kRel +
                "/vmlDrawing\" Target=\"../drawings/vmlDrawing1.vml\"/>"
                "<Relationship Id=\"rId8\" Type=\"" +
                kRel + "/comments\" Target=\"../comments1.xml\"/></Relationships>");
    // The comment text is two runs, the first bold; xml:space="preserve" keeps the leading newline
    // of the second, so the joined runs read as the author's name, a colon, a newline and the
    // note.
    setPart(parts, "xl/comments1.xml",
            "<comments xmlns=\"" + kMain +
                "\"><authors><author>Dana</author></authors><commentList>"
                "<comment ref=\"B2\" authorId=\"0\"><text><r><rPr><b/></rPr><t>Dana:</t></r><r><t "
                "xml:space=\"preserve\">"
                "\nsee here</t></r></text></comment></commentList></comments>");
    // Excel's VML: prefixed, single-quoted styles, an unclosed <br> would not even be XML.
    setPart(
        parts, "xl/drawings/vmlDrawing1.vml",
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><o:shapelayout v:ext=\"edit\"><o:idmap "
        "v:ext=\"edit\" "
        "data=\"1\"/></o:shapelayout><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\"/>"
        "<v:shape id=\"_x0000_s1025\" type=\"#_x0000_t202\" style='position:absolute;margin-left:77.25pt;"
        "width:150pt;height:75pt;z-index:1;visibility:hidden' fillcolor=\"#ffffe1\"><br>"
        "<x:ClientData "
        "ObjectType=\"Note\"><x:Row>1</x:Row><x:Column>1</x:Column></x:ClientData></v:shape></xml>");
    // Font 1 takes theme colour 5 with a negative tint, fill 2 is solid with theme 4 in front and
    // indexed 64 behind, and cellXfs entry 1 joins them, which B2 picks with s="1".
    setPart(
        parts, "xl/styles.xml",
        "<styleSheet xmlns=\"" + kMain +
            "\"><fonts count=\"2\"><font><sz val=\"11\"/><color theme=\"1\"/>"
            "<name val=\"Calibri\"/><family val=\"2\"/><scheme val=\"minor\"/></font><font><sz val=\"11\"/>"
            "<color theme=\"5\" tint=\"-0.249977111117893\"/><name val=\"Calibri\"/></font></fonts>"
            "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
            "patternType=\"gray125\"/></fill><fill><patternFill patternType=\"solid\"><fgColor theme=\"4\"/>"
            "<bgColor indexed=\"64\"/></patternFill></fill></fills><borders "
            "count=\"1\"><border><left/><right/><top/>"
            "<bottom/><diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" "
            "fontId=\"0\" "
            "fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"2\"><xf numFmtId=\"0\" "
            "fontId=\"0\" "
            "fillId=\"0\" borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" "
            "borderId=\"0\" "
            "xfId=\"0\" applyFont=\"1\" applyFill=\"1\"/></cellXfs></styleSheet>");
    // Replaces the workbook relationships of the minimal package so that styles.xml is reached
    // alongside the worksheet and the shared strings; B2's format depends on it.
    setPart(parts, "xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" +
                kRel +
                "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                "<Relationship Id=\"rId2\" Type=\"" +
                kRel +
                "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                "<Relationship Id=\"rId3\" Type=\"" +
                kRel + "/styles\" Target=\"styles.xml\"/></Relationships>");
    return parts;
}

TEST(ExcelStyleParts, CommentsThemeColoursAndPanes) {
    std::string error;
    BookPtr book = load(zipOf(excelLikePackage()), &error);
    ASSERT_TRUE(book) << error;
    libxl::Sheet* s = book->getSheet(0);
    ASSERT_EQ(s->commentSize(), 1);
    int row = 0, col = 0, width = 0, height = 0;
    const wchar_t* author = nullptr;
    EXPECT_STREQ(s->comment(0, &row, &col, &author, &width, &height), L"Dana:\nsee here");
    EXPECT_STREQ(author, L"Dana");
    EXPECT_EQ(width, 200);  // 150 pt at 96 dpi
    // 75 pt at 96 dpi is 75 * 96 / 72 = 100 pixels.
    EXPECT_EQ(height, 100);

    // Rows and columns are zero-based, so (1, 1) is B2.
    libxl::Format* f = s->cellFormat(1, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->font()->color(), libxl::COLOR_PLUM_CF);  // accent2 darkened, 903C3A: nearest 993366
    EXPECT_EQ(f->fillPattern(), libxl::FILLPATTERN_SOLID);
    EXPECT_EQ(f->patternForegroundColor(), libxl::COLOR_BLUEGRAY);  // accent1 4F81BD is nearest 666699
    EXPECT_EQ(f->patternBackgroundColor(), libxl::COLOR_DEFAULT_FOREGROUND);
    // Size 11 comes from font 1 of the styles part, the font of cellXfs entry 1.
    EXPECT_EQ(book->getSheet(0)->cellFormat(1, 1)->font()->size(), 11);
    // font(0) is the first font of the styles part, whose colour is theme 1.
    EXPECT_EQ(book->font(0)->color(), libxl::COLOR_BLACK);  // theme 1: dark text

    int splitRow = 0, splitCol = 0;
    // xSplit="1" and ySplit="2" freeze one column and two rows, matching topLeftCell B3, so
    // splitInfo reports row 2 and column 1.
    ASSERT_TRUE(s->splitInfo(&splitRow, &splitCol));
    EXPECT_EQ(splitRow, 2);
    EXPECT_EQ(splitCol, 1);
}

}  // namespace
