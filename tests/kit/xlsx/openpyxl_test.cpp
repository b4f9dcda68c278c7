// An independent reader and writer: python3-openpyxl reads what the kit
// writes, and the kit reads what openpyxl writes.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/independent_readers.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

// Each test calls this before it runs Python, so what happens when openpyxl is not installed is
// decided by ZXL_REQUIRE_READER alone.
#define REQUIRE_OPENPYXL() ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl)

// Every mismatch is collected rather than the script stopping at the first one, so a failing run
// prints the whole list, and the C++ side shows it. Exit status 1 means at least one check failed.
// The colours are expected as palette indices, so the kit must write its palette colours as
// indexed entries. The print area is checked by containment because openpyxl prefixes it with the
// sheet name. The zip checks need exactly one image part and one drawing part, with
// [Content_Types].xml as the first entry.
const char* kCheckKitFile = R"PY(
import sys, warnings, zipfile
warnings.simplefilter("error")  # any complaint about the package fails the check
import openpyxl
path = sys.argv[1]
wb = openpyxl.load_workbook(path)
problems = []
def check(what, got, want):
    if got != want:
        problems.append("%s: got %r, want %r" % (what, got, want))

check("sheets", wb.sheetnames, ["Data", "Hidden"])
check("hidden state", wb["Hidden"].sheet_state, "hidden")
ws = wb["Data"]
check("A1", ws["A1"].value, 1.5)
check("A1 type", ws["A1"].data_type, "n")
check("B1", ws["B1"].value, "text with <&> and \u00e9 \U0001F600")
check("B2", ws["B2"].value, "  padded\nlines  ")
check("C1", ws["C1"].value, True)
check("D1", ws["D1"].value, "#DIV/0!")
check("D1 type", ws["D1"].data_type, "e")
check("E1", ws["E1"].value, "=SUM(A1:A3)")
check("F1 date", str(ws["F1"].value), "2024-02-29 00:00:00")
check("F1 format", ws["F1"].number_format, "yyyy-mm-dd")
check("G1 format", ws["G1"].number_format, "0.000")
check("G1 font bold", ws["G1"].font.b, True)
check("G1 font italic", ws["G1"].font.i, True)
check("G1 font size", ws["G1"].font.sz, 14)
check("G1 font name", ws["G1"].font.name, "Arial")
check("G1 font color", ws["G1"].font.color.indexed, 10)
check("G1 fill", ws["G1"].fill.fgColor.indexed, 13)
check("G1 fill type", ws["G1"].fill.fill_type, "solid")
check("G1 border", ws["G1"].border.left.style, "thin")
check("G1 align", ws["G1"].alignment.horizontal, "center")
check("merges", sorted(str(r) for r in ws.merged_cells.ranges), ["A10:C11"])
check("col A width", ws.column_dimensions["A"].width, 25.0)
check("row 3 height", ws.row_dimensions[3].height, 30.0)
check("freeze", ws.freeze_panes, "B2")
check("comment", ws["A1"].comment.text, "a note")
check("comment author", ws["A1"].comment.author, "Ann")
names = {n.name: n.attr_text for n in wb.defined_names.definedName}
check("defined name", names.get("Total"), "'Data'!$A$1:$A$3")
check("print area", "$A$1:$C$5" in str(ws.print_area), True)
check("print titles", ws.print_title_rows, "$1:$1")
check("orientation", ws.page_setup.orientation, "landscape")
check("header", ws.oddHeader.center.text, "Title")
with zipfile.ZipFile(path) as z:
    media = [n for n in z.namelist() if n.startswith("xl/media/")]
    drawings = [n for n in z.namelist() if n.startswith("xl/drawings/drawing")]
    check("media", len(media), 1)
    check("drawings", len(drawings), 1)
    check("first entry", z.namelist()[0], "[Content_Types].xml")
    z.testzip()
if problems:
    print("\n".join(problems))
    sys.exit(1)
print("OK")
)PY";

// The book sets each feature that kCheckKitFile checks, in kit coordinates, which count rows and
// columns from zero; the script reads them in A1 notation.
TEST(Openpyxl, ReadsWhatTheKitWrites) {
    REQUIRE_OPENPYXL();
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"Data");
    // A1:A3 hold 1.5, 2 and 3 so that the SUM in E1 covers real cells. Only A1 is checked, both
    // for its value and for its numeric type.
    s->writeNum(0, 0, 1.5);
    s->writeNum(1, 0, 2);
    s->writeNum(2, 0, 3);
    // The markup characters must be escaped on write. The é and the emoji, which lies outside the
    // Basic Multilingual Plane, must come back as the same characters, so the UTF-8 encoding is
    // tested too.
    s->writeStr(0, 1, L"text with <&> and \u00e9 \U0001F600");
    // Leading and trailing spaces and the embedded newline must reach openpyxl unchanged, so the
    // writer may not trim or collapse whitespace.
    s->writeStr(1, 1, L"  padded\nlines  ");
    s->writeBool(0, 2, true);
    s->writeError(0, 3, libxl::ERRORTYPE_DIV_0);
    // The formula is written without "=", but the script expects "=SUM(A1:A3)" because openpyxl
    // reports formulas with a leading "=".
    s->writeFormula(0, 4, L"SUM(A1:A3)");
    libxl::Format* date = book->addFormat();
    date->setNumFormat(book->addCustomNumFormat(L"yyyy-mm-dd"));
    // datePack turns the leap day into a serial number. Only the date format lets openpyxl return
    // a datetime, whose string form the script compares.
    s->writeNum(0, 5, book->datePack(2024, 2, 29), date);
    libxl::Font* font = book->addFont();
    font->setName(L"Arial");
    font->setSize(14);
    font->setBold(true);
    font->setItalic(true);
    font->setColor(libxl::COLOR_RED);
    libxl::Format* styled = book->addFormat();
    styled->setFont(font);
    styled->setNumFormat(book->addCustomNumFormat(L"0.000"));
    styled->setFillPattern(libxl::FILLPATTERN_SOLID);
    styled->setPatternForegroundColor(libxl::COLOR_YELLOW);
    styled->setBorderLeft(libxl::BORDERSTYLE_THIN);
    styled->setAlignH(libxl::ALIGNH_CENTER);
    s->writeNum(0, 6, 3.14159, styled);
    // Rows 9..10 and columns 0..2, counted from zero, are A10:C11 in the script.
    s->setMerge(9, 10, 0, 2);
    // Column 0 at width 25 is checked as column A with width 25.0. The next line gives row index
    // 2, which is row 3, a height of 30.
    s->setCol(0, 0, 25);
    s->setRow(2, 30);
    // A split after one row and one column puts the first scrolling cell at B2, which openpyxl
    // reports as freeze_panes.
    s->split(1, 1);
    s->writeComment(0, 0, L"a note", L"Ann");
    // Rows 0..2 of column 0, at workbook scope, must be written as 'Data'!$A$1:$A$3, with the
    // sheet name quoted.
    s->setNamedRange(L"Total", 0, 2, 0, 0, libxl::SCOPE_WORKBOOK);
    // Rows 0..4 and columns 0..2 give $A$1:$C$5. The next line repeats row 0, which openpyxl
    // reports as print_title_rows "$1:$1".
    s->setPrintArea(0, 4, 0, 2);
    s->setPrintRepeatRows(0, 0);
    s->setLandscape(true);
    // &C marks the centre section, so openpyxl reads the centre text as "Title".
    s->setHeader(L"&CTitle");
    std::string png = tinyPng();
    // A negative index means the image was not accepted. Nothing later would make sense without
    // it, hence the ASSERT.
    int picture = book->addPicture2(png.data(), static_cast<unsigned>(png.size()));
    ASSERT_GE(picture, 0);
    // The picture anchored at D4 is what produces the single xl/media entry and the single drawing
    // part that the script counts.
    s->setPicture2(3, 3, picture, 50, 20);
    // The second sheet comes after Data, and the script checks both the sheet order and its hidden
    // state.
    book->addSheet(L"Hidden")->setHidden(libxl::SHEETSTATE_HIDDEN);

    std::string path = tempPath("kit_written.xlsx");
    writeFile(path, save(*book));
    std::string output;
    // The script's output is printed only on failure, where it lists every mismatch.
    EXPECT_EQ(runPython(kCheckKitFile, {path}, output), 0) << output;
}

// The script builds a workbook with openpyxl and saves it to argv[1]. Colours are given as ARGB
// text, so the kit has to map them onto its palette when it reads them.
const char* kWriteWithOpenpyxl = R"PY(
import sys, datetime
import openpyxl
from openpyxl.comments import Comment
from openpyxl.styles import Font, PatternFill, Border, Side, Alignment
from openpyxl.workbook.defined_name import DefinedName
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Main"
ws["A1"] = 42
ws["A2"] = -0.125
ws["B1"] = "hello"
ws["B2"] = "wor\u00ebld \U0001F600"
ws["C1"] = True
ws["D1"] = datetime.datetime(2021, 3, 4, 5, 6, 7)
ws["D1"].number_format = "yyyy-mm-dd hh:mm:ss"
ws["E1"] = "=A1*2"
ws["F1"] = 1234.5
ws["F1"].number_format = "#,##0.000"
ws["G1"] = 7
ws["G1"].number_format = "0.00%"
ws["F1"].font = Font(name="Courier New", size=13, bold=True, italic=True, underline="double", color="FFFF0000")
ws["F1"].fill = PatternFill("solid", fgColor="FF00FF00")
ws["F1"].border = Border(top=Side(style="thick", color="FF0000FF"))
ws["F1"].alignment = Alignment(horizontal="right", vertical="top", wrap_text=True, text_rotation=45)
ws["A1"].comment = Comment("remember this", "Bob")
ws.merge_cells("A5:B6")
ws.column_dimensions["B"].width = 33
ws.row_dimensions[4].height = 28
ws.freeze_panes = "C3"
ws.print_area = "A1:D10"
ws.print_title_rows = "1:2"
ws.page_setup.orientation = "landscape"
ws.page_setup.paperSize = ws.PAPERSIZE_A4
wb.defined_names.append(DefinedName("Answer", attr_text="Main!$A$1"))
other = wb.create_sheet("Second")
other["A1"] = "x"
other.sheet_state = "hidden"
wb.save(sys.argv[1])
)PY";

TEST(Openpyxl, KitReadsWhatOpenpyxlWrites) {
    REQUIRE_OPENPYXL();
    std::string path = tempPath("openpyxl_written.xlsx");
    std::string output;
    // If openpyxl failed to write the file there is nothing to load, so the test stops here.
    ASSERT_EQ(runPython(kWriteWithOpenpyxl, {path}, output), 0) << output;
    std::string error;
    // A null book means the load failed; error then holds the reason shown by the ASSERT.
    BookPtr book = load(readFile(path), &error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheetCount(), 2);
    EXPECT_STREQ(book->getSheetName(0), L"Main");
    EXPECT_EQ(book->getSheet(1)->hidden(), libxl::SHEETSTATE_HIDDEN);
    libxl::Sheet* s = book->getSheet(0);
    // openpyxl's A1 and A2 are (0,0) and (1,0) here, and B1 is (0,1).
    EXPECT_EQ(s->readNum(0, 0), 42);
    EXPECT_EQ(s->readNum(1, 0), -0.125);
    EXPECT_STREQ(s->readStr(0, 1), L"hello");
    EXPECT_STREQ(s->readStr(1, 1), L"wor\u00ebld \U0001F600");
    EXPECT_EQ(s->cellType(0, 2), libxl::CELLTYPE_BOOLEAN);
    EXPECT_TRUE(s->readBool(0, 2));
    // The date is recognised through the "yyyy-mm-dd hh:mm:ss" number format. dateUnpack must then
    // recover every field, down to the 7 seconds, from the serial number.
    EXPECT_TRUE(s->isDate(0, 3));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    EXPECT_TRUE(book->dateUnpack(s->readNum(0, 3), &y, &mo, &d, &h, &mi, &sec));
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, sec}), std::vector<int>({2021, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(s->isFormula(0, 4));
    // openpyxl stored "=A1*2", and the kit returns the formula without its leading "=".
    EXPECT_STREQ(s->readFormula(0, 4), L"A1*2");

    libxl::Format* f = s->cellFormat(0, 5);
    ASSERT_NE(f, nullptr);
    // "#,##0.000" is not a built-in format, so its text is looked up through the custom format id.
    EXPECT_STREQ(book->customNumFormat(f->numFormat()), L"#,##0.000");
    ASSERT_NE(s->cellFormat(0, 6), nullptr);
    EXPECT_EQ(s->cellFormat(0, 6)->numFormat(), libxl::NUMFORMAT_PERCENT_D2);  // built-in id 10
    libxl::Font* font = f->font();
    EXPECT_STREQ(font->name(), L"Courier New");
    EXPECT_EQ(font->size(), 13);
    EXPECT_TRUE(font->bold());
    EXPECT_TRUE(font->italic());
    EXPECT_EQ(font->underline(), libxl::UNDERLINE_DOUBLE);
    EXPECT_EQ(font->color(), libxl::COLOR_RED);  // rgb FF0000 maps to the palette
    EXPECT_EQ(f->fillPattern(), libxl::FILLPATTERN_SOLID);
    EXPECT_EQ(f->patternForegroundColor(), libxl::COLOR_BRIGHTGREEN);
    EXPECT_EQ(f->borderTop(), libxl::BORDERSTYLE_THICK);
    EXPECT_EQ(f->borderTopColor(), libxl::COLOR_BLUE);
    EXPECT_EQ(f->alignH(), libxl::ALIGNH_RIGHT);
    EXPECT_EQ(f->alignV(), libxl::ALIGNV_TOP);
    EXPECT_TRUE(f->wrap());
    // text_rotation 45 must come back as a rotation of 45 degrees.
    EXPECT_EQ(f->rotation(), 45);

    const wchar_t* author = nullptr;
    int row = -1, col = -1;
    ASSERT_EQ(s->commentSize(), 1);
    // Only one comment exists, so index 0 is it. Its row and column outputs are not checked.
    EXPECT_STREQ(s->comment(0, &row, &col, &author), L"remember this");
    EXPECT_STREQ(author, L"Bob");
    int r1, r2, c1, c2;
    ASSERT_EQ(s->mergeSize(), 1);
    s->merge(0, &r1, &r2, &c1, &c2);
    // A5:B6 is rows 4..5 and columns 0..1 when counted from zero.
    EXPECT_EQ(std::vector<int>({r1, r2, c1, c2}), std::vector<int>({4, 5, 0, 1}));
    EXPECT_EQ(s->colWidth(1), 33);
    EXPECT_EQ(s->rowHeight(3), 28);
    // Freezing at C3 leaves two rows and two columns fixed, so splitInfo reports 2 and 2. r1 and
    // c1 are reused here as output variables.
    ASSERT_TRUE(s->splitInfo(&r1, &c1));
    EXPECT_EQ(r1, 2);
    EXPECT_EQ(c1, 2);
    ASSERT_TRUE(s->printArea(&r1, &r2, &c1, &c2));
    // A1:D10 is rows 0..9 and columns 0..3.
    EXPECT_EQ(std::vector<int>({r1, r2, c1, c2}), std::vector<int>({0, 9, 0, 3}));
    ASSERT_TRUE(s->printRepeatRows(&r1, &r2));
    EXPECT_EQ(r1, 0);
    // print_title_rows "1:2" comes back as rows 0..1.
    EXPECT_EQ(r2, 1);
    EXPECT_TRUE(s->landscape());
    EXPECT_EQ(s->paper(), libxl::PAPER_A4);
    bool found = false;
    // found keeps the result from the last range named "Answer". Main!$A$1 must come back as the
    // single cell (0,0).
    for (int i = 0; i < s->namedRangeSize(); ++i) {
        const wchar_t* name = s->namedRange(i, &r1, &r2, &c1, &c2);
        if (name && std::wstring(name) == L"Answer") found = r1 == 0 && c1 == 0 && r2 == 0 && c2 == 0;
    }
    EXPECT_TRUE(found);
}

}  // namespace
