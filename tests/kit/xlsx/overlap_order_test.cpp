// Merges, comments and array formulas in the shapes that once cost time
// squared: a range spanning every row ahead of thousands of small ones, and
// cells listed bottom-up. Each loads with what the sheet keeps when they are
// set one by one in file order (the first of two overlapping merges, the
// last comment on a cell, the arrays a writer can hold), saves, and reads
// back the same, in the kit and in openpyxl.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libxl.h"
#include "support/independent_readers.h"
#include "support/sheet_lists.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

// This is the SpreadsheetML main namespace that every hand-built part in this file declares.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// This is the count of small merges, comments and one-cell arrays each test generates. The
// expected outputs are derived from it; for example, openpyxl must see kSmall + 3 merges.
constexpr int kSmall = 3000;

// What script prints of the saved bytes, read by openpyxl.
std::string openpyxlSays(const char* script, const std::string& bytes, const std::string& name) {
    // Each test passes its own file name. The result uses EXPECT rather than ASSERT, so a failed
    // run still returns its output for the caller's comparison to show.
    const std::string path = tempPath(name);
    writeFile(path, bytes);
    std::string output;
    EXPECT_EQ(runPython(script, {path}, output), 0) << output;
    return output;
}

std::string mergeRef(const std::string& ref) {
    return "<mergeCell ref=\"" + ref + "\"/>";
}

// A1:A1048576, then B{k}:C{k} bottom-up, then ranges meeting kept or refused ones.
std::string mergedSheet() {
    // The first range covers all 1048576 rows of column A, so every later range in column A
    // overlaps it.
    std::string list = mergeRef("A1:A1048576");
    // Ranges B{k}:C{k} are listed from k = 3000 down to 1, bottom-up.
    for (int k = kSmall; k >= 1; --k) list += mergeRef("B" + std::to_string(k) + ":C" + std::to_string(k));
    // These ranges are listed in file order. A7:B7 meets column A and is refused; C5:D5 meets
    // B5:C5 and is refused; D10:E20 meets nothing and is kept. E15:F15 meets D10:E20 and is
    // refused, so F15:G15, which meets only the refused range, is kept. A1:XFD1048576 meets
    // everything and is refused.
    for (const char* ref : {"A7:B7", "C5:D5", "D10:E20", "E15:F15", "F15:G15", "A1:XFD1048576"})
        list += mergeRef(ref);
    return "<worksheet xmlns=\"" + kMain + "\"><sheetData/><mergeCells>" + list + "</mergeCells></worksheet>";
}

std::string expectedMerges() {
    // mergeList prints "r1-r2,c1-c2;" counted from zero, ordered by top row and then by left
    // column, not by file order. That is why D10:E20 (9-19,3-4) follows row 9's small range and
    // F15:G15 (14-14,5-6) follows row 14's.
    std::string out = "0-1048575,0-0;";
    for (int k = 0; k < kSmall; ++k) {
        out += std::to_string(k) + "-" + std::to_string(k) + ",1-2;";
        if (k == 9) out += "9-19,3-4;";
        if (k == 14) out += "14-14,5-6;";
    }
    return out;
}

const char* const kOpenpyxlMerges = R"PY(
import sys
from openpyxl import load_workbook
from openpyxl.worksheet.worksheet import Worksheet
# openpyxl makes a cell object for each merged cell: a million for A1:A1048576.
Worksheet._clean_merge_range = lambda self, merged: None
ws = load_workbook(sys.argv[1]).active
refs = {str(r) for r in ws.merged_cells.ranges}
print(len(refs), "A1:A1048576" in refs, "B3000:C3000" in refs, "D10:E20" in refs, "F15:G15" in refs,
      "E15:F15" in refs)
)PY";

TEST(XlsxOverlapOrder, FirstOfOverlappingMergesKeptBesideOneSpanningEveryRow) {
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(mergedSheet())), &error);
    ASSERT_TRUE(book) << error;
    libxl::Sheet* sheet = book->getSheet(0);
    const std::string expected = expectedMerges();
    EXPECT_EQ(zxl_test::mergeList(*sheet), expected);
    int r1, r2, c1, c2;
    // The bottom cell of column A must resolve to the spanning range, whose height is 1048575
    // rows.
    ASSERT_TRUE(sheet->getMerge(1048575, 0, &r1, &r2, &c1, &c2));
    EXPECT_EQ(r2 - r1, 1048575);
    // C3000 lies in the bottom-most small range, the first one the file lists. Row kSmall, which
    // is row 3001, is past them all.
    ASSERT_TRUE(sheet->getMerge(kSmall - 1, 2, &r1, &r2, &c1, &c2));
    EXPECT_EQ(r1, kSmall - 1);
    EXPECT_FALSE(sheet->getMerge(kSmall, 2, &r1, &r2, &c1, &c2));

    const std::string bytes = save(*book);
    BookPtr again = load(bytes, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(zxl_test::mergeList(*again->getSheet(0)), expected);

    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    // There are kSmall small ranges, plus the column A range, D10:E20 and F15:G15. The four True
    // values are kept ranges; the final False is the refused E15:F15.
    EXPECT_EQ(openpyxlSays(kOpenpyxlMerges, bytes, "merges.xlsx"),
              std::to_string(kSmall + 3) + " True True True True False\n");
}

// Comments on A{n} .. A1, bottom-up, then a second one on A{n/2}.
std::string commentsBottomUp() {
    std::string list;
    // Every comment uses author 0, the only author, Ann.
    auto comment = [](int row, const std::string& text) {
        return "<comment ref=\"A" + std::to_string(row) + "\" authorId=\"0\"><text><t>" + text +
               "</t></text></comment>";
    };
    for (int k = kSmall; k >= 1; --k) list += comment(k, "c" + std::to_string(k));
    // A second comment on A1500 comes after the first one there, and the later one must be what
    // the cell keeps.
    list += comment(kSmall / 2, "replaced");
    return "<comments xmlns=\"" + kMain + "\"><authors><author>Ann</author></authors><commentList>" + list +
           "</commentList></comments>";
}

// iter_rows walks in row order, so the first note must be A1 even though the file lists it last.
// A1500 must hold "replaced", and the count stays kSmall because the duplicate does not add a
// cell.
const char* const kOpenpyxlComments = R"PY(
import sys
from openpyxl import load_workbook
ws = load_workbook(sys.argv[1]).active
notes = [c for row in ws.iter_rows() for c in row if c.comment]
print(len(notes), notes[0].coordinate, notes[0].comment.text, ws["A1500"].comment.text)
)PY";

TEST(XlsxOverlapOrder, CommentsListedBottomUpLoadInCellOrderLastOneWinning) {
    std::string error;
    BookPtr book = load(zipOf(commentedPackage("<worksheet xmlns=\"" + kMain + "\"><sheetData/></worksheet>",
                                               commentsBottomUp())),
                        &error);
    ASSERT_TRUE(book) << error;
    std::wstring expected;
    // commentList prints "row,col text;" counted from zero. Index 1499 is A1500, the one cell
    // whose text is "replaced".
    for (int i = 0; i < kSmall; ++i)
        expected += std::to_wstring(i) + L",0 " +
                    (i == kSmall / 2 - 1 ? L"replaced" : L"c" + std::to_wstring(i + 1)) + L";";
    EXPECT_EQ(zxl_test::commentList(*book->getSheet(0)), expected);
    const std::string bytes = save(*book);
    BookPtr again = load(bytes, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(zxl_test::commentList(*again->getSheet(0)), expected);

    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    EXPECT_EQ(openpyxlSays(kOpenpyxlComments, bytes, "comments.xlsx"),
              std::to_string(kSmall) + " A1 c1 replaced\n");
}

std::string arrayCell(const std::string& cell, const std::string& ref) {
    // Each array formula is 1+1 with a cached value of 2, so the dump can show both the formula
    // and its number.
    return "<c r=\"" + cell + "\"><f t=\"array\" ref=\"" + ref + "\">1+1</f><v>2</v></c>";
}

// B1 an array over every row, then one-cell arrays C2 .. beside it; E10:F12
// ahead of D11:E11, which overlaps it.
std::string arraySheet() {
    // B1's array covers every row of column B.
    std::string rows = "<row r=\"1\">" + arrayCell("B1", "B1:B1048576") + "</row>";
    // k runs from 2 to kSmall + 1, so the one-cell arrays run from C2 to C3001.
    for (int k = 2; k <= kSmall + 1; ++k) {
        const std::string c = "C" + std::to_string(k);
        std::string row = "<row r=\"" + std::to_string(k) + "\">" + arrayCell(c, c);
        // E10:F12 comes first in file order. D11:E11 on the next row shares E11 with it, so it may
        // not stay an array.
        if (k == 10) row += arrayCell("E10", "E10:F12");
        if (k == 11) row += arrayCell("D11", "D11:E11");
        rows += row + "</row>";
    }
    return "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

// The expected count is kSmall + 2: B1, the 3000 cells from C2 to C3001, and E10. D11 must not be
// an array but must keep its formula as =1+1.
const char* const kOpenpyxlArrays = R"PY(
import sys
from openpyxl import load_workbook
ws = load_workbook(sys.argv[1]).active
arrays = ws.formula_attributes
print(len(arrays), arrays["B1"]["ref"], arrays["C3001"]["ref"], arrays["E10"]["ref"], "D11" in arrays,
      ws["D11"].value)
)PY";

TEST(XlsxOverlapOrder, ArraysBesideOneSpanningEveryRowSavedAsArrays) {
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(arraySheet())), &error);
    ASSERT_TRUE(book) << error;
    const std::string bytes = save(*book);
    const std::string part = zipPart(bytes, "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find("<f t=\"array\" ref=\"B1:B1048576\">"), std::string::npos);
    EXPECT_NE(part.find("<f t=\"array\" ref=\"E10:F12\">"), std::string::npos);
    // The search is for the ref attribute, so D11 fails the test if it is written as an array of
    // any extent.
    EXPECT_EQ(part.find("ref=\"D11"), std::string::npos) << "overlaps E10:F12, kept before it";
    BookPtr again = load(bytes, &error);
    ASSERT_TRUE(again) << error;
    const std::string loaded = dump(*again);
    // D11 must remain a plain formula. The next check rules out any array annotation on it.
    for (const char* line : {"S!B1 formula \"1+1\" number 2 array=B1:B1048576",
                             "S!C3001 formula \"1+1\" number 2 array=C3001:C3001",
                             "S!E10 formula \"1+1\" number 2 array=E10:F12", "S!D11 formula \"1+1\""})
        EXPECT_NE(loaded.find(line), std::string::npos) << line;
    EXPECT_EQ(loaded.find("S!D11 formula \"1+1\" number 2 array"), std::string::npos)
        << loaded.substr(0, 400);

    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    EXPECT_EQ(openpyxlSays(kOpenpyxlArrays, bytes, "arrays.xlsx"),
              std::to_string(kSmall + 2) + " B1:B1048576 C3001 E10:F12 False =1+1\n");
}

}  // namespace
