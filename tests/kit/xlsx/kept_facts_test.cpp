// What other writers put in a workbook and the kit keeps through a load and
// a save: defined names of any formula, widths and heights without a custom
// flag, paper codes beyond the listed ones, diagonal borders. openpyxl reads
// the kit's file back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/independent_readers.h"
#include "support/name_lines.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

// Default namespace of the sheet and workbook parts built here.
const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The sheet sets its default row height to 12.8. Rows 1, 2 and 4 carry ht without customHeight,
// while rows 3 and 5 have it. Columns A:B, D and E get widths 20, 11.57 and 8.43. C1's formula
// uses the names rate and twice defined in the workbook.
Parts foreignPackage() {
    Parts parts = minimalPackage(
        std::string("<worksheet xmlns=\"") + kMain +
        "\"><sheetFormatPr defaultRowHeight=\"12.8\"/>"
        "<cols><col min=\"1\" max=\"2\" width=\"20\"/><col min=\"4\" max=\"4\" width=\"11.57\"/>"
        "<col min=\"5\" max=\"5\" width=\"8.43\"/></cols>"
        "<sheetData><row r=\"1\" ht=\"30\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>5</v></c>"
        "<c r=\"C1\"><f>rate*twice</f><v>2</v></c></row>"
        "<row r=\"2\" ht=\"15\"><c r=\"A2\"><v>2</v></c></row><row r=\"3\" ht=\"15\" customHeight=\"1\"/>"
        "<row r=\"4\" ht=\"12.8\"/><row r=\"5\" ht=\"12.8\" customHeight=\"1\"/>"
        "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
        "footer=\"0.3\"/><pageSetup paperSize=\"66\"/></worksheet>");
    // Ten defined names: a constant, a formula, a union, a plain reference, #REF!, a sheet-scoped
    // constant and four _xlnm names, among them a hidden filter database and print titles.
    setPart(
        parts, "xl/workbook.xml",
        std::string("<workbook xmlns=\"") + kMain +
            "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets><definedNames>"
            "<definedName name=\"rate\">0.2</definedName>"
            "<definedName name=\"twice\">S!$B$1*2</definedName>"
            "<definedName name=\"both\">S!$A$1:$A$2,S!$C$3</definedName>"
            "<definedName name=\"cell\">S!$B$1</definedName>"
            "<definedName name=\"broken\">#REF!</definedName>"
            "<definedName name=\"tax\" localSheetId=\"0\">0.07</definedName>"
            "<definedName name=\"_xlnm.Sheet_Title\" localSheetId=\"0\">\"S\"</definedName>"
            "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" "
            "hidden=\"1\">S!$A$1:$B$3</definedName>"
            "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">S!$A$1:$B$2,S!$D$1:$E$2</definedName>"
            "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">S!$1:$2</definedName>"
            "</definedNames></workbook>");
    return parts;
}

// Prints each defined name openpyxl sees, the sheet's print area and title rows, each set column
// width and row height, and the paper code, one fact per line.
const char* kOpenpyxlSummary = R"PY(
import sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
for n in wb.defined_names.definedName:
    print("name %s=%s scope=%s hidden=%s" % (n.name, n.attr_text, n.localSheetId, bool(n.hidden)))
area = ws.print_area
print("print area %s" % (",".join(area) if isinstance(area, list) else area))
print("print titles %s" % ws.print_title_rows)
for key in sorted(ws.column_dimensions):
    d = ws.column_dimensions[key]
    if d.width:
        print("col %s:%s width=%s" % (openpyxl.utils.get_column_letter(d.min), openpyxl.utils.get_column_letter(d.max), d.width))
for key in sorted(ws.row_dimensions):
    if ws.row_dimensions[key].height:
        print("row %d height=%s" % (key, ws.row_dimensions[key].height))
print("paper %s" % ws.page_setup.paperSize)
)PY";

TEST(KeptFacts, ForeignNamesWidthsHeightsAndPaperSurviveLoadAndSave) {
    std::string error;
    BookPtr book = load(zipOf(foreignPackage()), &error);
    ASSERT_TRUE(book) << error;
    // Nine of the ten names appear; print titles come back through printRepeatRows instead. A name
    // that is just one reference or range gains quotes, as in 'S'!$B$1, while formulas and unions
    // keep their spelling.
    const std::vector<std::string> names = {
        "rate=0.2 scope=-1",
        "twice=S!$B$1*2 scope=-1",
        "both=S!$A$1:$A$2,S!$C$3 scope=-1",
        "cell='S'!$B$1 scope=-1",
        "broken=#REF! scope=-1",
        "tax=0.07 scope=0",
        "_xlnm.Sheet_Title=\"S\" scope=0",
        "_xlnm._FilterDatabase='S'!$A$1:$B$3 scope=0 hidden",
        "_xlnm.Print_Area=S!$A$1:$B$2,S!$D$1:$E$2 scope=0",
    };
    EXPECT_EQ(zxl_test::definedNames(*book), names);
    libxl::Sheet* s = book->getSheet(0);
    int r1 = -1, r2 = -1;
    // S!$1:$2 reads back as zero-based rows 0 and 1.
    EXPECT_TRUE(s->printRepeatRows(&r1, &r2));
    EXPECT_EQ(std::vector<int>({r1, r2}), std::vector<int>({0, 1}));
    EXPECT_DOUBLE_EQ(s->colWidth(0), 20);
    EXPECT_DOUBLE_EQ(s->colWidth(1), 20);
    EXPECT_DOUBLE_EQ(s->colWidth(3), 11.57);
    EXPECT_EQ(s->colInfoSize(), 2);  // column E holds the default width only
    // Row 1's ht of 30 is at neither default height, so it is kept even without a custom flag.
    EXPECT_DOUBLE_EQ(s->rowHeight(0), 30);
    // Heights not set by a person at the book's or the part's default height are any row's.
    EXPECT_FALSE(s->rowInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(s->rowInfo(3, nullptr, nullptr, nullptr, nullptr, nullptr));
    double height = 0;
    EXPECT_TRUE(s->rowInfo(2, &height, nullptr, nullptr, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(height, 15);
    EXPECT_TRUE(s->rowInfo(4, &height, nullptr, nullptr, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(height, 12.8);
    EXPECT_EQ(s->paper(), 66);

    // The saved bytes must reload to the same dump, and saving must leave errorMessage at ok.
    std::string bytes = save(*book);
    ASSERT_FALSE(bytes.empty());
    EXPECT_STREQ(book->errorMessage(), "ok");
    BookPtr again = load(bytes, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(dump(*again), dump(*book));

    // openpyxl keeps no filter database name: the part shows it is written.
    EXPECT_NE(zipPart(bytes, "xl/workbook.xml")
                  .find("<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" "
                        "hidden=\"1\">'S'!$A$1:$B$3</definedName>"),
              std::string::npos)
        << zipPart(bytes, "xl/workbook.xml");

    // From here on the checks run openpyxl over the saved file; everything above needs only the
    // kit.
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    std::string path = tempPath("kept_facts.xlsx");
    writeFile(path, bytes);
    std::string out;
    ASSERT_EQ(runPython(kOpenpyxlSummary, {path}, out), 0) << out;
    // openpyxl lists seven names because it moves the print area and titles onto the sheet and
    // keeps no filter database. Rows 2 and 4 print no height, matching the rows for which rowInfo
    // reported nothing.
    EXPECT_EQ(out,
              "name rate=0.2 scope=None hidden=False\n"
              "name twice=S!$B$1*2 scope=None hidden=False\n"
              "name both=S!$A$1:$A$2,S!$C$3 scope=None hidden=False\n"
              "name cell='S'!$B$1 scope=None hidden=False\n"
              "name broken=#REF! scope=None hidden=False\n"
              "name tax=0.07 scope=0 hidden=False\n"
              "name _xlnm.Sheet_Title=\"S\" scope=0 hidden=False\n"
              "print area $A$1:$B$2,$D$1:$E$2\n"
              "print titles $1:$2\n"
              "col A:B width=20.0\n"
              "col D:D width=11.57\n"
              "row 1 height=30.0\n"
              "row 3 height=15.0\n"
              "row 5 height=12.8\n"
              "paper 66\n");
}

// A diagonal direction set with a colour but no style must come back as a thin line. A direction
// whose style is set to none afterwards must keep the direction with no line.
TEST(KeptFacts, DiagonalWithoutAStyleIsDrawnThin) {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    libxl::Format* f = book->addFormat();
    f->setBorderDiagonal(libxl::BORDERDIAGONAL_BOTH);
    f->setBorderDiagonalColor(libxl::COLOR_RED);
    libxl::Format* none = book->addFormat();
    none->setBorderDiagonal(libxl::BORDERDIAGONAL_UP);
    none->setBorderDiagonalStyle(libxl::BORDERSTYLE_NONE);  // chosen after the direction: no line
    s->writeStr(0, 0, L"x", f);
    s->writeStr(1, 0, L"y", none);
    std::string bytes = save(*book);
    std::string error;
    BookPtr again = load(bytes, &error);
    ASSERT_TRUE(again) << error;
    // Cell A1 holds format f, and cell A2 holds the format none.
    libxl::Format* read = again->getSheet(0)->cellFormat(0, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->borderDiagonal(), libxl::BORDERDIAGONAL_BOTH);
    EXPECT_EQ(read->borderDiagonalStyle(), libxl::BORDERSTYLE_THIN);
    EXPECT_EQ(read->borderDiagonalColor(), libxl::COLOR_RED);
    read = again->getSheet(0)->cellFormat(1, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->borderDiagonal(), libxl::BORDERDIAGONAL_UP);
    EXPECT_EQ(read->borderDiagonalStyle(), libxl::BORDERSTYLE_NONE);

    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    std::string path = tempPath("diagonal.xlsx");
    writeFile(path, bytes);
    std::string out;
    // Prints each cell's diagonal style and its up and down flags.
    ASSERT_EQ(runPython("import sys, openpyxl\n"
                        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                        "for ref in ('A1', 'A2'):\n"
                        "    b = ws[ref].border\n"
                        "    print(ref, b.diagonal.style, bool(b.diagonalUp), bool(b.diagonalDown))\n",
                        {path}, out),
              0)
        << out;
    // openpyxl sees A1's thin line in both directions, and A2's up direction without a style.
    EXPECT_EQ(out, "A1 thin True True\nA2 None True False\n");
}

// A file openpyxl writes loses none of these facts through the kit.
const char* kOpenpyxlWrite = R"PY(
import sys
import openpyxl
from openpyxl.styles import Border, Side
from openpyxl.workbook.defined_name import DefinedName
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws["A1"] = 10
ws["B1"] = "=rate*twice"
ws["C1"].border = Border(diagonal=Side(style="dashed"), diagonalUp=True)
ws.column_dimensions["B"].width = 11.57
ws.row_dimensions[2].height = 30
ws.page_setup.paperSize = 66
ws.print_area = "A1:C3"
ws.print_title_rows = "1:1"
wb.defined_names.append(DefinedName("rate", attr_text="0.2"))
wb.defined_names.append(DefinedName("twice", attr_text="Data!$A$1*2"))
wb.defined_names.append(DefinedName("corner", attr_text="Data!$A$1"))
wb.save(sys.argv[1])
)PY";

// Sorts names, strips single quotes from their texts and the print area, and strips dollar signs
// from the title rows, so writers that quote sheet names differently print the same lines.
const char* kOpenpyxlRead = R"PY(
import sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
for n in sorted(wb.defined_names.definedName, key=lambda n: n.name):
    print("name", n.name, n.attr_text.replace("'", ""), n.localSheetId)
area = ws.print_area
print("area", (",".join(area) if isinstance(area, list) else area).replace("'", ""), "titles", ws.print_title_rows.replace("$", ""))
print("width", ws.column_dimensions["B"].width, "height", ws.row_dimensions[2].height)
print("paper", ws.page_setup.paperSize)
b = ws["C1"].border
print("diagonal", b.diagonal.style, bool(b.diagonalUp), bool(b.diagonalDown))
print("formula", ws["B1"].value)
)PY";

// openpyxl writes a file and summarises it; the kit then loads and resaves it, and the summary of
// the resaved file must match line for line.
TEST(KeptFacts, OpenpyxlFileKeepsItsNamesAndSettings) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    std::string original = tempPath("openpyxl_kept.xlsx");
    std::string out;
    ASSERT_EQ(runPython(kOpenpyxlWrite, {original}, out), 0) << out;
    std::string before;
    ASSERT_EQ(runPython(kOpenpyxlRead, {original}, before), 0) << before;

    std::string error;
    BookPtr book = load(readFile(original), &error);
    ASSERT_TRUE(book) << error;
    std::string resaved = tempPath("openpyxl_kept_resaved.xlsx");
    // The resaved file goes to a second path, so the openpyxl file and the kit's file exist side
    // by side.
    writeFile(resaved, save(*book));
    std::string after;
    ASSERT_EQ(runPython(kOpenpyxlRead, {resaved}, after), 0) << after;
    EXPECT_EQ(after, before);
    // These checks confirm that the first summary really holds the names and paper, so two empty
    // summaries cannot pass.
    EXPECT_NE(before.find("name twice Data!$A$1*2"), std::string::npos) << before;
    EXPECT_NE(before.find("paper 66"), std::string::npos) << before;
}

}  // namespace
