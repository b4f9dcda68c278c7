// Everything the model holds survives save -> load: each case builds a book
// through the public interface, and the dumps before and after must match.
#include <gtest/gtest.h>

#include <functional>

#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

// One parameter of the RoundTrip suite: name labels the test instance and its failure output, and
// build fills an empty book with the features under test before it is saved.
struct Case {
    const char* name;
    std::function<void(libxl::Book&)> build;
};

// Fills column A with numbers, B with strings, C with booleans and D with every error type, then
// puts a formatted blank in E1 and a number under format 0 in F1, so each cell kind passes through
// the writer and the reader.
void cellValues(libxl::Book& b) {
    libxl::Sheet* s = b.addSheet(L"Values");
    // Edge doubles: 1.0/3 needs all 17 significant digits to come back equal, 123456789012345678.0
    // lies past 2^53 where not every integer is exact, and 4.9e-324 is the smallest subnormal
    // double.
    const double numbers[] = {0, -1, 0.1, 1.0 / 3, 1e300, -2.5e-300, 123456789012345678.0, 4.9e-324};
    for (int i = 0; i < 8; ++i) s->writeNum(i, 0, numbers[i]);
    // Strings the XML writer must keep intact: surrounding spaces, line breaks, tabs, markup
    // characters, control characters, a literal _x0041_ that must not be read back as an escaped
    // character, and a character outside the BMP that becomes a surrogate pair where wchar_t has
    // 16 bits.
    const wchar_t* texts[] = {L"plain",
                              L"  lead and trail  ",
                              L"line\nbreak",
                              L"tab\there",
                              L"<&>\"'",
                              L"control \x01\x1F",
                              L"_x0041_ stays literal",
                              L"\U0001F600 beyond BMP",
                              L"\u00e9\u4e2d\u0416",
                              L"\r carriage"};
    for (int i = 0; i < 10; ++i) s->writeStr(i, 1, texts[i]);
    s->writeStr(10, 1, L"plain");  // shared with B1
    s->writeBool(0, 2, true);
    s->writeBool(1, 2, false);
    const libxl::ErrorType errors[] = {libxl::ERRORTYPE_NULL, libxl::ERRORTYPE_DIV_0, libxl::ERRORTYPE_VALUE,
                                       libxl::ERRORTYPE_REF,  libxl::ERRORTYPE_NAME,  libxl::ERRORTYPE_NUM,
                                       libxl::ERRORTYPE_NA};
    for (int i = 0; i < 7; ++i) s->writeError(i, 3, errors[i]);
    libxl::Format* f = b.addFormat();
    f->setNumFormat(libxl::NUMFORMAT_PERCENT);
    s->writeBlank(0, 4, f);
    s->writeNum(0, 5, 7, b.format(0));  // explicit format 0 differs from none
    // Zero-based 1048575 and 16383 are the last row and column an xlsx sheet has (cell
    // XFD1048576), so cell references are written and parsed at their upper bound.
    s->writeNum(1048575, 16383, 99);    // last cell of the sheet
}

// Each formula form is written with a cached result of its own type; row 1 has no cached result,
// and row 7 checks that _x0041_ inside formula text stays literal.
void formulas(libxl::Book& b) {
    libxl::Sheet* s = b.addSheet(L"F");
    s->writeNum(0, 0, 2);
    s->writeFormula(1, 0, L"A1*3");
    s->writeFormulaNum(2, 0, L"SUM(A1:A2)", 8);
    s->writeFormulaStr(3, 0, L"\"a\"&\"b\"", L"ab");
    s->writeFormulaStr(4, 0, L"\" x \"", L" x ");
    s->writeFormulaBool(5, 0, L"A1>1", true);
    // The IF yields text but is stored with a number as its cached result, and that pairing must
    // come back unchanged.
    s->writeFormulaNum(6, 0, L"IF(A1<3,\"<\",\">\")", 0);
    s->writeFormulaStr(7, 0, L"\"_x0041_\"&\"\"", L"_x0041_");
}

// Every format is put on a cell in a row of its own through next, so the dump reaches it through
// that cell; row i of column A holds the number i.
void formats(libxl::Book& b) {
    libxl::Sheet* s = b.addSheet(L"Formats");
    int custom = b.addCustomNumFormat(L"#,##0.000;[Red]-#,##0.000");
    int date = b.addCustomNumFormat(L"yyyy-mm-dd hh:mm");
    int row = 0;
    // Writes the current row's index under the format and advances; it captures row and s by
    // reference, so it must not outlive this function.
    auto next = [&](libxl::Format* f) {
        s->writeNum(row, 0, row, f);
        ++row;
    };
    // Built-in number format ids are mixed with the two ids returned by addCustomNumFormat.
    for (int id : {1, 2, 9, 14, 22, 37, 49, custom, date}) {
        libxl::Format* f = b.addFormat();
        f->setNumFormat(id);
        next(f);
    }
    // h runs 1 to 7 over the horizontal alignments, while h % 5 cycles the vertical ones through
    // 1, 2, 3, 4, 0, 1, 2.
    for (int h = 1; h <= 7; ++h) {
        libxl::Format* f = b.addFormat();
        f->setAlignH(static_cast<libxl::AlignH>(h));
        f->setAlignV(static_cast<libxl::AlignV>(h % 5));
        next(f);
    }
    // 45 and 90 lie in the upward range, 135 and 180 in the 91 to 180 downward range, and 255 is
    // the stacked-text value; wrap and indent 3 are set only at 45, and shrink-to-fit only at 90.
    for (int rotation : {45, 90, 135, 180, 255}) {
        libxl::Format* f = b.addFormat();
        f->setRotation(rotation);
        f->setWrap(rotation == 45);
        f->setIndent(rotation == 45 ? 3 : 0);
        f->setShrinkToFit(rotation == 90);
        next(f);
    }
    // The left style runs 1 to 13 while the right runs 13 to 1, so every style appears on both
    // sides; style % 4 cycles the diagonal through 1, 2, 3, 0, and a zero diagonal gets style
    // none.
    for (int style = 1; style <= 13; ++style) {
        libxl::Format* f = b.addFormat();
        f->setBorderLeft(static_cast<libxl::BorderStyle>(style));
        f->setBorderRight(static_cast<libxl::BorderStyle>(14 - style));
        f->setBorderTop(libxl::BORDERSTYLE_THIN);
        f->setBorderBottom(libxl::BORDERSTYLE_DOUBLE);
        f->setBorderLeftColor(static_cast<libxl::Color>(8 + style));
        f->setBorderBottomColor(libxl::COLOR_GOLD);
        f->setBorderDiagonal(static_cast<libxl::BorderDiagonal>(style % 4));
        f->setBorderDiagonalStyle(style % 4 ? libxl::BORDERSTYLE_DASHED : libxl::BORDERSTYLE_NONE);
        f->setBorderDiagonalColor(libxl::COLOR_RED);
        next(f);
    }
    // The background alternates between white for odd patterns and the default background for even
    // ones.
    for (int pattern = 1; pattern <= 18; ++pattern) {
        libxl::Format* f = b.addFormat();
        f->setFillPattern(static_cast<libxl::FillPattern>(pattern));
        f->setPatternForegroundColor(static_cast<libxl::Color>(10 + pattern));
        f->setPatternBackgroundColor(pattern % 2 ? libxl::COLOR_WHITE : libxl::COLOR_DEFAULT_BACKGROUND);
        next(f);
    }
    libxl::Format* unlocked = b.addFormat();
    unlocked->setLocked(false);
    unlocked->setHidden(true);
    next(unlocked);
    struct FontCase {
        const wchar_t* name;
        int size;
        bool bold, italic, strike;
        libxl::Underline underline;
        libxl::Script script;
        libxl::Color color;
    };
    // Across the rows, the fonts cover every underline kind, superscript and subscript, and both
    // automatic and default colours.
    const FontCase fonts[] = {
        {L"Arial", 10, true, false, false, libxl::UNDERLINE_NONE, libxl::SCRIPT_NORMAL, libxl::COLOR_BLUE},
        {L"Times New Roman", 14, false, true, true, libxl::UNDERLINE_SINGLE, libxl::SCRIPT_SUPER,
         libxl::COLOR_DARKGREEN},
        {L"Courier New", 8, true, true, false, libxl::UNDERLINE_DOUBLE, libxl::SCRIPT_SUB, libxl::COLOR_AUTO},
        {L"Calibri", 11, false, false, false, libxl::UNDERLINE_SINGLEACC, libxl::SCRIPT_NORMAL,
         libxl::COLOR_RED},
        {L"Calibri", 20, false, false, false, libxl::UNDERLINE_DOUBLEACC, libxl::SCRIPT_NORMAL,
         libxl::COLOR_DEFAULT_FOREGROUND},
    };
    for (const FontCase& fc : fonts) {
        libxl::Font* font = b.addFont();
        font->setName(fc.name);
        font->setSize(fc.size);
        font->setBold(fc.bold);
        font->setItalic(fc.italic);
        font->setStrikeOut(fc.strike);
        font->setUnderline(fc.underline);
        font->setScript(fc.script);
        font->setColor(fc.color);
        libxl::Format* f = b.addFormat();
        f->setFont(font);
        next(f);
    }
}

// The default font is changed before any sheet exists; the sheet is needed because a book without
// sheets is refused on save.
void defaultFont(libxl::Book& b) {
    b.setDefaultFont(L"Verdana", 9);
    b.addSheet(L"S")->writeStr(0, 0, L"x");
}

// Covers column widths, hidden and outlined columns and rows, merges, frozen panes, view settings,
// page breaks and group summary positions, then adds two sheets frozen on rows only and on columns
// only.
void layout(libxl::Book& b) {
    libxl::Sheet* s = b.addSheet(L"Layout");
    libxl::Format* f = b.addFormat();
    f->setFillPattern(libxl::FILLPATTERN_SOLID);
    f->setPatternForegroundColor(libxl::COLOR_LIGHTYELLOW);
    s->writeNum(0, 0, 1);
    // setCol takes its first and last column inclusive, so 2, 4 covers C to E and 6, 6 only G,
    // which the trailing true hides.
    s->setCol(0, 0, 30.5);
    s->setCol(2, 4, 8, f);
    s->setCol(6, 6, 12, nullptr, true);
    s->setColOutlineLevel(8, 10, 2, true);
    s->setRow(1, 40);
    s->setRow(2, -1, f);
    s->setRow(3, 20, nullptr, true);
    s->setRowOutlineLevel(5, 3, false);
    s->setRowOutlineLevel(6, 1, true);
    s->setMerge(10, 12, 0, 3);
    s->setMerge(20, 20, 1, 2);
    // Freezes the panes three rows down and two columns across.
    s->split(3, 2);
    s->setDisplayGridlines(false);
    s->setZoom(150);
    s->setHorPageBreak(15, true);
    s->setHorPageBreak(40, true);
    s->setVerPageBreak(5, true);
    s->setGroupSummaryBelow(false);
    s->setGroupSummaryRight(false);
    b.addSheet(L"RowsFrozen")->split(1, 0);
    b.addSheet(L"ColsFrozen")->split(0, 2);
}

void print(libxl::Book& b) {
    libxl::Sheet* s = b.addSheet(L"Print me");
    s->writeNum(0, 0, 1);
    s->setPrintArea(0, 20, 0, 5);
    s->setPrintRepeatRows(0, 1);
    s->setPrintRepeatCols(0, 0);
    s->setPaper(libxl::PAPER_A4);
    s->setLandscape(true);
    s->setPrintZoom(75);
    s->setPrintGridlines(true);
    s->setPrintRowCol(true);
    s->setHCenter(true);
    s->setVCenter(true);
    s->setMarginLeft(0.25);
    s->setMarginRight(0.3);
    s->setMarginTop(1.2);
    s->setMarginBottom(0.9);
    // &L, &C and &R pick the header section, and &P, &N and &D are the page, page count and date
    // codes; the footer also carries a bare &, markup characters, an accented letter and a literal
    // _x0041_.
    s->setHeader(L"&LLeft &CPage &P of &N", 0.4);
    s->setFooter(L"&R&D \u00e9 & <x> _x0041_", 0.35);
    // An apostrophe in a sheet name must be doubled inside quotes when the name is written into
    // the print area and repeated-rows references.
    libxl::Sheet* t = b.addSheet(L"O'Brien");
    t->setPrintRepeatRows(2, 4);
    // The print area is the single cell B2.
    t->setPrintArea(1, 1, 1, 1);
}

// Covers a sheet with no protection, then protection with a password, without one, with some
// enhanced protection flags, and with all of them and no password.
void protection(libxl::Book& b) {
    b.addSheet(L"Open");
    b.addSheet(L"Locked")->setProtect(true, L"secret");
    b.addSheet(L"NoPassword")->setProtect(true);
    b.addSheet(L"Options")->setProtect(true, L"pw", static_cast<libxl::EnhancedProtection>(0x7));
    b.addSheet(L"AllLocked")->setProtect(true, nullptr, libxl::PROT_ALL);
}

// The 1904 date system is set first, so datePack below returns a serial in that system; 2024-02-29
// checks a leap day.
void bookLevel(libxl::Book& b) {
    b.setDate1904(true);
    libxl::Sheet* a = b.addSheet(L"First");
    libxl::Sheet* h = b.addSheet(L"Hidden");
    b.addSheet(L"Very hidden")->setHidden(libxl::SHEETSTATE_VERYHIDDEN);
    libxl::Sheet* d = b.addSheet(L"D\u00e9j\u00e0 vu");
    h->setHidden(libxl::SHEETSTATE_HIDDEN);
    // Index 3 is the last sheet added, Déjà vu.
    b.setActiveSheet(3);
    a->writeNum(0, 0, b.datePack(2024, 2, 29, 13, 45, 10));
    a->setNamedRange(L"Total", 0, 9, 0, 0, libxl::SCOPE_WORKBOOK);
    a->setNamedRange(L"LocalOne", 1, 1, 1, 1, libxl::SCOPE_UNDEFINED);
    // The trailing true hides this name.
    d->setNamedRange(L"Secret", 2, 5, 2, 3, libxl::SCOPE_WORKBOOK, true);
    // Scope 0 is the index of sheet First, so this name is set through one sheet but local to
    // another.
    d->setNamedRange(L"LocalElsewhere", 0, 0, 0, 0, 0);
    // Rows 0 to 1048575 span whole columns, here B:C.
    d->setNamedRange(L"WholeCols", 0, 1048575, 1, 2, libxl::SCOPE_WORKBOOK);
}

// Ann writes two notes, so one author is used twice; one note has no author, and one author name
// is a literal _x0042_.
void comments(libxl::Book& b) {
    libxl::Sheet* s = b.addSheet(L"Notes");
    s->writeNum(0, 0, 1);
    s->writeComment(0, 0, L"first note", L"Ann");
    s->writeComment(4, 3, L"second\nline  ", L"Bob", 300, 150);
    s->writeComment(9, 0, L"third by Ann \U0001F600 & <tags>", L"Ann", 100, 60);
    s->writeComment(2, 2, L"no author");
    s->writeComment(3, 3, L"_x0041_ literal", L"_x0042_");
    b.addSheet(L"More notes")->writeComment(1, 1, L"other sheet", L"Cy");
}

// One picture is added to the book once and placed three times across two sheets, with and without
// offsets and under two position modes.
void pictures(libxl::Book& b) {
    std::string png = tinyPng();
    // addPicture2 reads the PNG bytes from memory and returns an id; a negative id means it
    // failed, and errorMessage gives the reason.
    int id = b.addPicture2(png.data(), static_cast<unsigned>(png.size()));
    ASSERT_GE(id, 0) << b.errorMessage();
    libxl::Sheet* s = b.addSheet(L"Pics");
    s->setCol(1, 1, 30);
    // After the id come the width, the height, the x and y offsets, and then how the picture
    // follows changes to the cells.
    s->setPicture2(1, 1, id, 120, 80, 5, 3);
    s->setPicture2(10, 4, id, 40, 300, 0, 0, libxl::POSITION_ONLY_MOVE);
    b.addSheet(L"Again")->setPicture2(0, 0, id, 64, 64, 0, 0, libxl::POSITION_ABSOLUTE);
}

// One RoundTrip instance is created per entry, named after its name field.
const Case kCases[] = {
    {"cell values", cellValues},   {"formulas", formulas},    {"formats", formats},
    {"default font", defaultFont}, {"layout", layout},        {"print settings", print},
    {"protection", protection},    {"book level", bookLevel}, {"comments", comments},
    {"pictures", pictures},
};

// gtest finds this through argument lookup, so a failing case prints its name instead of raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RoundTrip : public ::testing::TestWithParam<Case> {};

// The book is saved, loaded and dumped, and the two dumps must match; the loaded book is then
// saved again, and every part of the first save except core.xml must equal the same part of the
// second.
TEST_P(RoundTrip, DumpSurvivesSaveAndLoad) {
    BookPtr book = newBook();
    ASSERT_TRUE(book);
    GetParam().build(*book);
    std::string bytes = save(*book);
    ASSERT_FALSE(bytes.empty());
    std::string error;
    BookPtr again = load(bytes, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(dump(*book), dump(*again));
    // A second generation writes the same package content.
    std::string bytes2 = save(*again);
    for (const std::string& part : zipEntries(bytes)) {
        if (part == "docProps/core.xml") continue;  // carries the save time
        EXPECT_EQ(zipPart(bytes, part), zipPart(bytes2, part)) << part;
    }
}

INSTANTIATE_TEST_SUITE_P(Features, RoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             // gtest allows only letters, digits and underscores in parameter
                             // names, so "cell values" becomes cell_values.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Same as the in-memory round trip but through a file on disk; loadInfo on that file must also
// list its one sheet by name.
TEST(RoundTrip, SavingToAFileAndLoadingItBack) {
    BookPtr book = newBook();
    cellValues(*book);
    std::string path = tempPath("file round trip.xlsx");
    // Widens each byte into one wchar_t, which keeps ASCII characters as they are.
    std::wstring wide(path.begin(), path.end());
    ASSERT_TRUE(book->save(wide.c_str())) << book->errorMessage();
    BookPtr again = newBook();
    ASSERT_TRUE(again->load(wide.c_str())) << again->errorMessage();
    EXPECT_EQ(dump(*book), dump(*again));
    BookPtr info = newBook();
    ASSERT_TRUE(info->loadInfo(wide.c_str())) << info->errorMessage();
    ASSERT_EQ(info->sheetCount(), 1);
    EXPECT_STREQ(info->getSheetName(0), L"Values");
}

// Two sheets of ten numbered rows each; loadRaw then asks for sheet 1 and rows 2 to 4 only.
TEST(RoundTrip, ReadRangeKeepsOneSheetsRows) {
    BookPtr book = newBook();
    for (const wchar_t* name : {L"A", L"B"}) {
        libxl::Sheet* s = book->addSheet(name);
        for (int r = 0; r < 10; ++r) s->writeNum(r, 0, r);
    }
    std::string bytes = save(*book);
    BookPtr part = newBook();
    ASSERT_TRUE(part->loadRaw(bytes.data(), static_cast<unsigned>(bytes.size()), 1, 2, 4))
        << part->errorMessage();
    ASSERT_EQ(part->sheetCount(), 2);
    // The sheet not asked for is still present but holds no rows, so nextRow from before the first
    // row finds none.
    EXPECT_EQ(part->getSheet(0)->nextRow(-1), -1);
    libxl::Sheet* b = part->getSheet(1);
    EXPECT_EQ(b->firstRow(), 2);
    // lastRow is one past the last row kept, so 5 here means rows 2 to 4.
    EXPECT_EQ(b->lastRow(), 5);
}

TEST(RoundTrip, BookWithoutSheetsIsRefusedWithAReason) {
    BookPtr book = newBook();
    const char* data = nullptr;
    unsigned size = 0;
    // Saving a book with no sheets must fail, and errorMessage must name the rule.
    EXPECT_FALSE(book->saveRaw(&data, &size));
    EXPECT_NE(std::string(book->errorMessage()).find("at least one sheet"), std::string::npos);
}

}  // namespace

namespace {

// With RGB mode on, colours are packed RGB values and written as rgb attributes; the book loaded
// back without RGB mode maps them to palette entries.
TEST(RoundTrip, RgbColoursAreWrittenAsRgbAndReadAsTheNearestPaletteColour) {
    BookPtr book = newBook();
    book->setRgbMode(true);
    libxl::Font* font = book->addFont();
    font->setColor(book->colorPack(0x12, 0x34, 0x56));
    libxl::Format* f = book->addFormat();
    f->setFont(font);
    f->setFillPattern(libxl::FILLPATTERN_SOLID);
    f->setPatternForegroundColor(book->colorPack(250, 5, 0));
    book->addSheet(L"S")->writeNum(0, 0, 1, f);
    std::string bytes = save(*book);
    std::string styles = zipPart(bytes, "xl/styles.xml");
    // The rgb attribute is FF for alpha followed by the three bytes in hex: 0x12, 0x34, 0x56 give
    // FF123456, and 250, 5, 0 give FFFA0500.
    EXPECT_NE(styles.find("<color rgb=\"FF123456\"/>"), std::string::npos) << styles;
    EXPECT_NE(styles.find("<fgColor rgb=\"FFFA0500\"/>"), std::string::npos) << styles;
    std::string error;
    BookPtr again = load(bytes, &error);
    ASSERT_TRUE(again) << error;
    libxl::Format* read = again->getSheet(0)->cellFormat(0, 0);
    ASSERT_NE(read, nullptr);
    // FA0500 has red 250 and almost no green or blue, so the nearest palette colour is COLOR_RED.
    EXPECT_EQ(read->patternForegroundColor(), libxl::COLOR_RED);
    EXPECT_EQ(read->font()->color(), libxl::COLOR_DARKTEAL);  // 123456 is nearest 003366
}

}  // namespace
