// The parts as written: exact XML for the small fixed ones, and the order
// the schema requires for the sections of a worksheet (Excel repairs a file
// whose sections are out of order).
#include <gtest/gtest.h>

#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

// A book with one sheet and no formats must produce exactly this stylesheet: one font, the two
// fills none and gray125, one empty border, and one xf in each list.
TEST(PartWriters, StylesOfAFreshBook) {
    BookPtr book = newBook();
    book->addSheet(L"S");
    std::string styles = zipPart(save(*book), "xl/styles.xml");
    EXPECT_EQ(styles,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
              "<fonts count=\"1\"><font><sz val=\"11\"/><color indexed=\"8\"/><name val=\"Calibri\"/>"
              "<family val=\"2\"/></font></fonts>"
              "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
              "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
              "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
              "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
              "borderId=\"0\"/></cellStyleXfs>"
              "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
              "xfId=\"0\"/></cellXfs>"
              "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
              "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>");
}

TEST(PartWriters, EqualFormatsShareOneCellFormatAndFontsAreDeduplicated) {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    // Each pass creates a new Font and Format with the same content.
    for (int i = 0; i < 3; ++i) {
        libxl::Font* font = book->addFont();
        font->setBold(true);
        libxl::Format* f = book->addFormat();
        f->setFont(font);
        f->setBorderTop(libxl::BORDERSTYLE_THIN);
        s->writeNum(i, 0, i, f);
    }
    std::string bytes = save(*book);
    std::string styles = zipPart(bytes, "xl/styles.xml");
    // The default font plus one bold font gives 2 fonts. The same holds for borders and cellXfs,
    // and all three cells must share style 1, as A3, which holds 2, shows.
    EXPECT_NE(styles.find("<fonts count=\"2\">"), std::string::npos) << styles;
    EXPECT_NE(styles.find("<borders count=\"2\">"), std::string::npos) << styles;
    EXPECT_NE(styles.find("<cellXfs count=\"2\">"), std::string::npos) << styles;
    std::string sheet = zipPart(bytes, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<c r=\"A3\" s=\"1\"><v>2</v></c>"), std::string::npos) << sheet;
}

TEST(PartWriters, WorksheetSectionsInSchemaOrder) {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"All");
    // The summary setting gives the sheet a sheetPr section so that its place at the head of the
    // order can be checked.
    s->setGroupSummaryBelow(false);
    s->writeNum(0, 0, 1);
    s->writeFormula(1, 0, L"A1+1");
    s->split(1, 1);
    s->setCol(0, 0, 20);
    s->setProtect(true, L"pw");
    s->setMerge(3, 4, 0, 1);
    s->setPrintGridlines(true);
    s->setLandscape(true);
    s->setHeader(L"&CHead");
    s->setHorPageBreak(10);
    s->setVerPageBreak(3);
    std::string png = tinyPng();
    s->setPicture2(5, 5, book->addPicture2(png.data(), static_cast<unsigned>(png.size())), 20, 10);
    s->writeComment(0, 0, L"note");
    std::string bytes = save(*book);
    std::string xml = zipPart(bytes, "xl/worksheets/sheet1.xml");
    const char* order[] = {"<sheetPr>",      "<dimension ",   "<sheetViews>",      "<sheetFormatPr ",
                           "<cols>",         "<sheetData>",   "<sheetProtection ", "<mergeCells ",
                           "<printOptions ", "<pageMargins ", "<pageSetup ",       "<headerFooter>",
                           "<rowBreaks ",    "<colBreaks ",   "<drawing ",         "<legacyDrawing "};
    // Only the first occurrence of each tag is found, and each must come strictly after the
    // previous one. The XML declaration means sheetPr is never at offset 0.
    std::size_t previous = 0;
    for (const char* tag : order) {
        std::size_t at = xml.find(tag);
        ASSERT_NE(at, std::string::npos) << tag << " missing from " << xml;
        EXPECT_GT(at, previous) << tag << " out of order";
        previous = at;
    }
    // A formula without a cached value makes the book recalculate on open.
    EXPECT_NE(zipPart(bytes, "xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
    std::string types = zipPart(bytes, "[Content_Types].xml");
    // The png and vml extensions must be declared, and the comments part and the drawing part need
    // their own entries.
    for (const char* needed :
         {"Extension=\"png\"", "Extension=\"vml\"", "/xl/comments1.xml", "/xl/drawings/drawing1.xml"})
        EXPECT_NE(types.find(needed), std::string::npos) << needed;
}

}  // namespace
