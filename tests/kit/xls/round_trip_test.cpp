// Everything the book holds survives save -> load: one case per feature,
// each compared through the model's dump.
#include <cmath>
#include <functional>

#include "sample_pictures.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

// One parameterised case: a name that becomes the test's suffix, and a builder that fills an empty
// book before the save and load.
struct Case {
    const char* name;
    std::function<void(libxl::Book&)> build;
};

// Uses EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
// returning void; on failure the caller still receives the pointer.
libxl::Sheet* sheet(libxl::Book& b, const wchar_t* name = L"Sheet1") {
    libxl::Sheet* s = b.addSheet(name);
    EXPECT_TRUE(s) << b.errorMessage();
    return s;
}

const Case kCases[] = {
    {"numbers",
     [](libxl::Book& b) {
         libxl::Sheet* s = sheet(b);
         // The values cover zero and negative zero, integers just inside and just past plus or
         // minus 2^29, very small and very large exponents, and fractions that cannot be written
         // exactly.
         const double values[] = {0,    1,    -1,        42,        536870911, -536870912, 536870912,
                                  0.5,  1.25, -0.01,     12.34,     1e-300,    1e300,      3.141592653589793,
                                  -0.0, 0.1,  123456.78, -98765.43, 2.5e-5,    1.0 / 3};
         int r = 0;
         // Each value goes into column A on its own row, rows 0 to 19.
         for (double v : values) s->writeNum(r++, 0, v);
         // A row of consecutive integers becomes one MULRK, a row of doubles NUMBERs.
         for (int c = 0; c < 20; ++c) s->writeNum(30, c, c * 3);
         // c + 1/7 is never a whole number (c=2 gives 2.142857...), so none of these cells can be
         // written as an integer.
         for (int c = 0; c < 20; ++c) s->writeNum(31, c, c + 1.0 / 7);
     }},
    {"strings",
     [](libxl::Book& b) {
         libxl::Sheet* s = sheet(b);
         s->writeStr(0, 0, L"plain");
         // An empty text is a cell of its own and must not become a blank.
         s->writeStr(1, 0, L"");
         s->writeStr(2, 0, L"caf\u00e9 \u00fcber");
         s->writeStr(3, 0, L"\u65e5\u672c\u8a9e \u0416");
         s->writeStr(4, 0, L"emoji \U0001F600 outside the basic plane");
         s->writeStr(5, 0, L"line\nbreak \"quoted\"");
         s->writeStr(6, 0, L"plain");  // shared with A1
         // Long texts run over several CONTINUE records, split inside their characters.
         std::wstring narrow(20000, L'x'), wide(9000, L'\u0416');
         s->writeStr(7, 0, narrow.c_str());
         s->writeStr(8, 0, wide.c_str());
         // Enough distinct strings for the table to need many continuations and index buckets.
         for (int i = 0; i < 3000; ++i)
             s->writeStr(10 + i, 1, (L"item " + std::to_wstring(i * 7919)).c_str());
     }},
    {"booleans errors blanks",
     [](libxl::Book& b) {
         libxl::Sheet* s = sheet(b);
         // One solid yellow format is shared by the blanks and the number, so the blank cells
         // carry a format the round trip must keep.
         libxl::Format* f = b.addFormat();
         f->setFillPattern(libxl::FILLPATTERN_SOLID);
         f->setPatternForegroundColor(libxl::COLOR_YELLOW);
         s->writeBool(0, 0, true);
         s->writeBool(0, 1, false);
         int c = 0;
         // All seven error types go across row 1, columns A to G, with c advancing once per error.
         for (auto e :
              {libxl::ERRORTYPE_NULL, libxl::ERRORTYPE_DIV_0, libxl::ERRORTYPE_VALUE, libxl::ERRORTYPE_REF,
               libxl::ERRORTYPE_NAME, libxl::ERRORTYPE_NUM, libxl::ERRORTYPE_NA})
             s->writeError(1, c++, e);
         // A3 stands alone because B3 and C3 stay empty; the loop then fills D3 to I3 as one run.
         s->writeBlank(2, 0, f);
         for (int col = 3; col < 9; ++col) s->writeBlank(2, col, f);  // MULBLANK
         s->writeNum(3, 0, 5, f);
     }},
    {"fonts and formats",
     [](libxl::Book& b) {
         libxl::Sheet* s = sheet(b);
         libxl::Font* bold = b.addFont();
         bold->setBold(true);
         bold->setSize(14);
         bold->setName(L"Times New Roman");
         bold->setColor(libxl::COLOR_RED);
         libxl::Font* other = b.addFont();
         other->setItalic(true);
         other->setStrikeOut(true);
         other->setUnderline(libxl::UNDERLINE_DOUBLEACC);
         other->setScript(libxl::SCRIPT_SUPER);
         other->setName(L"Courier New");
         // Neither unused nor unusedFormat is applied to any cell, so the book keeps a font and a
         // format that nothing refers to.
         libxl::Font* unused = b.addFont();
         unused->setSize(20);

         // One custom format holds quoted literal text; the other holds a colour tag and a second
         // section in parentheses.
         int custom = b.addCustomNumFormat(L"0.000\" units\"");
         int custom2 = b.addCustomNumFormat(L"[Red]#,##0;(#,##0)");
         libxl::Format* f1 = b.addFormat();
         f1->setFont(bold);
         f1->setNumFormat(custom);
         f1->setAlignH(libxl::ALIGNH_CENTER);
         f1->setAlignV(libxl::ALIGNV_TOP);
         f1->setWrap(true);
         f1->setRotation(45);
         f1->setIndent(3);
         f1->setBorderLeft(libxl::BORDERSTYLE_THICK);
         f1->setBorderRight(libxl::BORDERSTYLE_DASHDOT);
         f1->setBorderTop(libxl::BORDERSTYLE_DOUBLE);
         f1->setBorderBottom(libxl::BORDERSTYLE_HAIR);
         f1->setBorderLeftColor(libxl::COLOR_BLUE);
         f1->setBorderRightColor(libxl::COLOR_GREEN);
         f1->setBorderTopColor(libxl::COLOR_ORANGE);
         f1->setBorderBottomColor(libxl::COLOR_GRAY25);
         f1->setBorderDiagonal(libxl::BORDERDIAGONAL_BOTH);
         f1->setBorderDiagonalStyle(libxl::BORDERSTYLE_MEDIUM);
         f1->setBorderDiagonalColor(libxl::COLOR_PINK);
         f1->setFillPattern(libxl::FILLPATTERN_GRAY25);
         f1->setPatternForegroundColor(libxl::COLOR_LIGHTGREEN);
         f1->setPatternBackgroundColor(libxl::COLOR_TAN);
         f1->setLocked(false);
         f1->setHidden(true);
         libxl::Format* f2 = b.addFormat();
         f2->setFont(other);
         f2->setNumFormat(custom2);
         f2->setShrinkToFit(true);
         f2->setRotation(255);
         f2->setAlignH(libxl::ALIGNH_DISTRIBUTED);
         f2->setAlignV(libxl::ALIGNV_DISTRIBUTED);
         libxl::Format* date = b.addFormat();
         date->setNumFormat(libxl::NUMFORMAT_DATE);
         libxl::Format* unusedFormat = b.addFormat();
         unusedFormat->setNumFormat(libxl::NUMFORMAT_PERCENT_D2);
         s->writeNum(0, 0, 1234.5, f1);
         s->writeStr(0, 1, L"styled", f2);
         // A leap day, so the date serial must survive for a day that only exists in leap years.
         s->writeNum(1, 0, b.datePack(2024, 2, 29), date);
     }},
    {"formulas",
     [](libxl::Book& b) {
         libxl::Sheet* s = sheet(b);
         libxl::Sheet* other = sheet(b, L"Other Sheet");
         other->writeNum(0, 0, 10);
         // Rate names Other Sheet!A1 with workbook scope; the formula Rate*2 below refers to it
         // from the first sheet.
         other->setNamedRange(L"Rate", 0, 0, 0, 0, libxl::SCOPE_WORKBOOK);
         s->writeNum(0, 0, 2);
         s->writeNum(0, 1, 3);
         // The cached result 7 equals A1*B1+1 with A1=2 and B1=3, so the stored value agrees with
         // the formula.
         s->writeFormulaNum(1, 0, L"A1*B1+1", 7);
         s->writeFormulaStr(1, 1, L"\"a\"&\"b\"", L"ab");
         s->writeFormulaStr(1, 2, L"TRIM(\"\")", L"");
         s->writeFormulaBool(1, 3, L"A1>B1", false);
         s->writeFormula(2, 0, L"SUM(A1:B1,'Other Sheet'!A1)");
         s->writeFormula(2, 1, L"IF(A1>=2,\"big\",\"small\")");
         s->writeFormula(2, 2, L"-A1^2%");
         // The space between the two ranges is the intersection operator, and the first range
         // mixes absolute and relative references.
         s->writeFormula(2, 3, L"$A$1:B1 B1:C1");
         s->writeFormula(2, 4, L"Rate*2");
         s->writeFormula(2, 5, L"VLOOKUP(A1,'Other Sheet'!A1:B5,2,FALSE)");
         s->writeFormula(2, 6, L"IFERROR(1/0,#N/A)");
         s->writeFormula(2, 7, L"AVERAGE(A1:B1)<>TRUE");
         s->writeFormula(2, 8, L"NOW()");
         // An array constant with two rows, where the comma separates columns and the semicolon
         // separates rows.
         s->writeFormula(2, 9, L"{1,2;3,4}");
     }},
    {"columns rows outlines",
     [](libxl::Book& b) {
         libxl::Sheet* s = sheet(b);
         libxl::Format* f = b.addFormat();
         f->setAlignH(libxl::ALIGNH_RIGHT);
         s->setCol(0, 0, 20.5);
         s->setCol(2, 4, 3.25, f, false);
         // A width of -1 together with the hidden flag gives a hidden column with no width of its
         // own; row 5 below does the same for a row.
         s->setCol(6, 6, -1, nullptr, true);
         s->setCol(7, 7, 8.43);
         s->setRow(0, 30);
         s->setRow(3, 12.75, f);
         s->setRow(5, -1, nullptr, true);
         // Rows 11 to 12 are nested inside the collapsed group of rows 10 to 14, giving two
         // outline levels.
         s->groupRows(10, 14, true);
         s->groupRows(11, 12, false);
         s->groupCols(9, 11, false);
         s->setGroupSummaryBelow(false);
         s->setGroupSummaryRight(false);
         s->writeNum(0, 0, 1);
         s->writeNum(10, 0, 1);
     }},
    {"merges",
     [](libxl::Book& b) {
         libxl::Sheet* s = sheet(b);
         s->setMerge(0, 1, 0, 3);
         s->setMerge(5, 5, 0, 1);
         // More than one record holds.
         for (int i = 0; i < 1200; ++i) s->setMerge(10 + i, 10 + i, 4, 5);
     }},
    {"print settings",
     [](libxl::Book& b) {
         libxl::Sheet* s = sheet(b);
         s->writeNum(0, 0, 1);
         s->setPaper(libxl::PAPER_A4);
         s->setLandscape(true);
         s->setPrintZoom(85);
         s->setPrintGridlines(true);
         s->setPrintRowCol(true);
         // The header uses left and centre sections with the page number and page count codes, and
         // has its own margin.
         s->setHeader(L"&LLeft&CPage &P of &N", 0.4);
         s->setFooter(L"&R\u00a9 2026", 0.35);
         s->setHCenter(true);
         s->setVCenter(true);
         s->setMarginLeft(0.5);
         s->setMarginRight(0.6);
         s->setMarginTop(1.25);
         s->setMarginBottom(0.9);
         s->setHorPageBreak(20);
         s->setHorPageBreak(45);
         s->setVerPageBreak(3);
         s->setPrintArea(0, 30, 0, 5);
         s->setPrintRepeatRows(0, 1);
         // Titles repeats only columns and Both repeats rows and columns, so together with
         // Sheet1's rows only, every combination is saved.
         libxl::Sheet* t = sheet(b, L"Titles");
         t->setPrintRepeatCols(0, 0);
         libxl::Sheet* u = sheet(b, L"Both");
         u->setPrintRepeatRows(2, 3);
         u->setPrintRepeatCols(1, 2);
     }},
    {"view and protection",
     [](libxl::Book& b) {
         libxl::Sheet* s = sheet(b);
         s->writeNum(0, 0, 1);
         s->setZoom(150);
         s->setDisplayGridlines(false);
         // The three sheets split both ways, rows only and columns only, and show full protection,
         // protection without a password, and both hidden states.
         s->split(2, 1);
         s->setProtect(true, L"secret");
         libxl::Sheet* t = sheet(b, L"Rows only");
         t->split(3, 0);
         t->setProtect(true);
         libxl::Sheet* u = sheet(b, L"Cols only");
         u->split(0, 2);
         u->setHidden(libxl::SHEETSTATE_HIDDEN);
         libxl::Sheet* v = sheet(b, L"Very hidden");
         v->setHidden(libxl::SHEETSTATE_VERYHIDDEN);
         // Index 1 makes Rows only the active sheet rather than the first.
         b.setActiveSheet(1);
     }},
    {"names",
     [](libxl::Book& b) {
         libxl::Sheet* s = sheet(b);
         libxl::Sheet* t = sheet(b, L"Second");
         s->setNamedRange(L"Whole", 0, 9, 0, 3, libxl::SCOPE_WORKBOOK);
         // SCOPE_UNDEFINED, then a hidden name, then a plain scope value 0 in place of a SCOPE_
         // constant, each with its own scope kind.
         s->setNamedRange(L"Cell", 4, 4, 2, 2, libxl::SCOPE_UNDEFINED);
         t->setNamedRange(L"Hidden_one", 1, 2, 1, 2, libxl::SCOPE_WORKBOOK, true);
         t->setNamedRange(L"LocalToFirst", 0, 0, 0, 0, 0);
         // A formula on the second sheet uses two names defined with workbook scope, one of them
         // hidden.
         t->writeFormula(0, 1, L"SUM(Whole)+Hidden_one");
     }},
    {"comments",
     [](libxl::Book& b) {
         libxl::Sheet* s = sheet(b);
         s->writeNum(0, 0, 1);
         s->writeComment(0, 0, L"A note", L"Ann", 129, 75);
         // A comment with no author and non-Latin text.
         s->writeComment(3, 2, L"Unicode \u00e9\u4e2d", nullptr, 200, 100);
         s->setCol(4, 4, 30);
         // A 9000-character comment in a box 300 by 160, next to column E widened to 30.
         s->writeComment(10, 3, std::wstring(9000, L'n').c_str(), L"Long", 300, 160);
         libxl::Sheet* t = sheet(b, L"Second");
         t->writeComment(0, 0, L"on the second sheet", L"Bob");
     }},
    {"pictures",
     [](libxl::Book& b) {
         libxl::Sheet* s = sheet(b);
         int png = b.addPicture2(reinterpret_cast<const char*>(kPng), sizeof kPng);
         int jpg = b.addPicture2(reinterpret_cast<const char*>(kJpeg), sizeof kJpeg);
         ASSERT_GE(png, 0) << b.errorMessage();
         ASSERT_GE(jpg, 0) << b.errorMessage();
         s->setPicture2(1, 1, png, 40, 30);
         // The extra arguments add offsets of 10 and 4 and a positioning mode that differs from
         // the default.
         s->setPicture2(5, 0, jpg, 70, 50, 10, 4, libxl::POSITION_ONLY_MOVE);
         s->setPicture(2, 6, png, 2.0);
         s->writeComment(0, 0, L"shapes mix", L"X");
         libxl::Sheet* t = sheet(b, L"Second");
         t->setPicture2(0, 0, jpg, 7, 5, 0, 0, libxl::POSITION_ABSOLUTE);
         // Bitmaps and metafiles are stored too: BMP as a DIB, EMF and WMF uncompressed.
         for (auto picture : {std::make_pair(kBmp, sizeof kBmp), std::make_pair(kEmf, sizeof kEmf),
                              std::make_pair(kWmf, sizeof kWmf)}) {
             int id = b.addPicture2(reinterpret_cast<const char*>(picture.first), unsigned(picture.second));
             ASSERT_GE(id, 0) << b.errorMessage();
             // The row comes from the picture's id, so each added picture gets its own row, three
             // rows apart.
             t->setPicture2(2 + id * 3, 1, id, 30, 20);
         }
     }},
    {"book settings",
     [](libxl::Book& b) {
         // Set before datePack is called and before any sheet exists.
         b.setDate1904(true);
         libxl::Sheet* s = sheet(b, L"First");
         s->writeNum(0, 0, b.datePack(2001, 1, 1));
         sheet(b, L"Second \u00e9");
         sheet(b, L"Third (x)");
         b.setActiveSheet(2);
     }},
};

// The fixture only carries the Case parameter; each test builds its own books.
class RoundTrip : public testing::TestWithParam<Case> {};

TEST_P(RoundTrip, DumpSurvivesSaveAndLoad) {
    BookPtr book = newBook();
    ASSERT_TRUE(book);
    // A fatal assertion inside build only returns from the lambda, so the test still goes on to
    // dump whatever the builder made.
    GetParam().build(*book);
    // The dump is taken before the save, so the text after the load is compared against the book
    // exactly as the builder made it.
    std::string before = dump(*book);
    std::vector<char> bytes = saveToMemory(*book);
    ASSERT_FALSE(bytes.empty());
    BookPtr loaded = loadFromMemory(bytes);
    EXPECT_EQ(before, dump(*loaded));
    // A second save of the loaded book gives the same bytes: nothing drifts.
    std::vector<char> again = saveToMemory(*loaded);
    // Comparing bytes catches drift that the dump might not show, such as records written in a
    // different order or with different values.
    EXPECT_EQ(bytes, again);
}

// The case name becomes the test's suffix; "booleans errors blanks" becomes
// booleans_errors_blanks, because gtest accepts only letters, digits and underscores in parameter
// names.
INSTANTIATE_TEST_SUITE_P(Features, RoundTrip, testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    // The cast to unsigned char keeps isalnum defined for bytes above 127.
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
}  // namespace xls_test
