/*
 * Builds a table of named fillers, each of which adds its own sheets to an empty book and fills
 * them with one kind of content: defined names, notes, pictures, merges, print setup, formulas,
 * shared strings, 1904 dates, cell formats, fonts, hidden rows, columns and sheets, protection, or
 * many rows. Every filler gets its sheets through one helper and returns early when a sheet cannot
 * be added. xlsSeeds hands out the table, and the seed writer gives each entry a new xls book,
 * runs its fill and saves the result under the entry's name.
 */
#include "xls_seeds.h"

#include <string>

#include "tests/kit/xls/sample_pictures.h"

namespace {

// Returns whatever addSheet returns, null included. Each filler checks for null before writing, so
// a refused sheet ends that filler and nothing else.
libxl::Sheet* sheet(libxl::Book& book, const wchar_t* name = L"Data") {
    return book.addSheet(name);
}

// Covers names of every scope: workbook names, sheet-scoped names given as sheet indexes 0 and 1,
// a hidden name, a two-area name spanning both sheets, a constant array, a name built on another
// name, and a 3-D range.
void names(libxl::Book& book) {
    libxl::Sheet* s = sheet(book);
    libxl::Sheet* other = sheet(book, L"Other Sheet");
    if (!s || !other) return;
    s->writeNum(0, 0, 1);
    s->setNamedRange(L"Rate", 0, 0, 0, 0, libxl::SCOPE_WORKBOOK);
    s->setNamedRange(L"Local", 1, 4, 1, 2, 0);
    s->setNamedRange(L"Hidden", 2, 2, 2, 2, libxl::SCOPE_WORKBOOK, true);
    book.setDefinedName(L"Both", L"Data!$A$1:$B$2,'Other Sheet'!$C$3", libxl::SCOPE_WORKBOOK);
    book.setDefinedName(L"Constant", L"{1,2;3,4}*2", libxl::SCOPE_WORKBOOK);
    book.setDefinedName(L"Texty", L"\"text\"&Rate", 1);
    book.setDefinedName(L"Across", L"SUM(Data:'Other Sheet'!A1:A3)", libxl::SCOPE_WORKBOOK);
    s->setPrintArea(0, 9, 0, 3);
    s->setPrintRepeatRows(0, 1);
    other->setPrintRepeatCols(0, 1);
    // Written after Rate, Local and Both are defined, so the formula names existing entries of
    // both scopes.
    s->writeFormula(1, 0, L"Rate*Local+Both");
}

void comments(libxl::Book& book) {
    libxl::Sheet* s = sheet(book);
    if (!s) return;
    s->writeComment(0, 0, L"short", L"author", 100, 50);
    // Includes a character outside the Basic Multilingual Plane, which needs a surrogate pair in
    // UTF-16.
    s->writeComment(3, 2, L"x\u00e9\u4e2d\U0001F600 unicode", L"\u00e9crivain");
    // Long enough for the note's text to run over into CONTINUE records.
    s->writeComment(10, 1, std::wstring(9000, L'n').c_str(), L"");
    // Mixes 3000 ASCII characters with 3000 CJK characters, so the text cannot be stored one byte
    // per character all the way through.
    s->writeComment(11, 1, (std::wstring(3000, L'a') + std::wstring(3000, L'\u4e2d')).c_str(), L"me");
}

void pictures(libxl::Book& book) {
    using namespace xls_test;
    libxl::Sheet* s = sheet(book);
    if (!s) return;
    // The picture ids are checked before use, and the PNG is placed twice, so two placements share
    // one stored picture.
    int png = book.addPicture2(reinterpret_cast<const char*>(kPng), sizeof kPng);
    int jpeg = book.addPicture2(reinterpret_cast<const char*>(kJpeg), sizeof kJpeg);
    int bmp = book.addPicture2(reinterpret_cast<const char*>(kBmp), sizeof kBmp);
    if (png >= 0) s->setPicture(1, 1, png, 2.0, 5, 7);
    if (jpeg >= 0) s->setPicture2(4, 0, jpeg, 30, 20, 0, 0, libxl::POSITION_ONLY_MOVE);
    if (bmp >= 0) s->setPicture(8, 3, bmp, 1.0, 0, 0, libxl::POSITION_ABSOLUTE);
    if (png >= 0) s->setPicture(12, 2, png);
    s->writeComment(0, 0, L"beside the pictures", L"a");
}

// Row i*2 for i from 0 to 1099 spans columns 0 to 1+i%3. For example, i=1099 merges row 2198
// across columns 0 to 2.
void merges(libxl::Book& book) {
    libxl::Sheet* s = sheet(book);
    if (!s) return;
    // More than one MERGEDCELLS record holds.
    for (int i = 0; i < 1100; ++i) s->setMerge(2 * i, 2 * i, 0, 1 + i % 3);
    // This block sits at columns 10 to 12, clear of the columns 0 to 3 that the loop uses.
    s->setMerge(0, 5, 10, 12);
    s->writeStr(0, 0, L"merged");
}

void printSettings(libxl::Book& book) {
    libxl::Sheet* s = sheet(book);
    if (!s) return;
    s->writeNum(0, 0, 1);
    s->setPaper(libxl::PAPER_A4);
    s->setLandscape(true);
    s->setPrintZoom(75);
    s->setZoom(150);
    s->setMarginLeft(0.3);
    s->setMarginRight(1.2);
    s->setMarginTop(0.9);
    s->setMarginBottom(0.1);
    // Header codes for sections, a quoted font, page number, page count and date, each with its
    // own margin.
    s->setHeader(L"&L&\"Arial,Bold\"Left&C&P of &N&R&D", 0.2);
    s->setFooter(L"&CFooter \u00e9", 0.4);
    s->setHCenter(true);
    s->setVCenter(true);
    s->setPrintGridlines(true);
    s->setPrintRowCol(true);
    s->setDisplayGridlines(false);
    // Two horizontal breaks and one vertical break, plus a split at row 2, column 1.
    s->setHorPageBreak(10);
    s->setHorPageBreak(20);
    s->setVerPageBreak(3);
    s->split(2, 1);
}

// Formulas that together use every class of token the compiler writes:
// constants, references and areas (relative, absolute, 3D, erroneous),
// names, fixed and variable functions, IF/CHOOSE jumps, SUM of one argument,
// volatile calls, arrays, unions, intersections, ranges and every operator.
void formulas(libxl::Book& book) {
    libxl::Sheet* s = sheet(book);
    // The second sheet's name contains a space, so formulas that reference it must quote it.
    libxl::Sheet* other = sheet(book, L"Other Sheet");
    if (!s || !other) return;
    // Rate is defined before the formulas that use it are written.
    s->setNamedRange(L"Rate", 0, 0, 0, 0, libxl::SCOPE_WORKBOOK);
    // The texts include IV65536, the last cell of the xls grid, numbers on both sides of the
    // largest unsigned 16-bit value, empty IF arguments, and padding spaces around the operands.
    const wchar_t* texts[] = {L"1+2.5-3*4/5^2&\"x\"",
                              L"-A1+(+B2)%",
                              L"A1=B1",
                              L"A1<>B1",
                              L"A1<B1",
                              L"A1<=B1",
                              L"A1>B1",
                              L"A1>=B1",
                              L"$A$1+A$2+$A3+IV65536",
                              L"SUM(A1:B2)",
                              L"SUM($A$1:$B$5 B2:C3)",
                              L"SUM((A1:A3,C1:C3))",
                              L"SUM(A1:B2:C3)",
                              L"SUM(A:A)+SUM(1:1)",
                              L"'Other Sheet'!A1+'Other Sheet'!$B$2:C3",
                              L"SUM(Data:'Other Sheet'!A1)",
                              L"#REF!+A1",
                              L"SUM(#REF!)",
                              L"TRUE",
                              L"FALSE+#N/A",
                              L"#DIV/0!+#NULL!+#NUM!+#NAME?+#VALUE!",
                              L"\"\"",
                              L"\"quote \"\" inside \u00e9\"",
                              L"65535+65536+0.5+1E+300",
                              L"Rate*2",
                              L"IF(A1>0,\"yes\",IF(A2,1,2))",
                              L"IF(A1,,B1)",
                              L"CHOOSE(2,A1,B1,C1)",
                              L"SUM(A1)",
                              L"NOW()+RAND()",
                              L"INDEX({1,2;3,4},2,1)",
                              L"{\"a\",TRUE,#N/A,-1.5}",
                              L"VLOOKUP(A1,'Other Sheet'!A:C,3,FALSE)",
                              L"ROUND(PI(),2)&TEXT(A1,\"0.00\")",
                              L"OFFSET(A1,1,1,2,2)",
                              L"ISERROR(1/0)",
                              L"COUNTIF(A1:A9,\">1\")",
                              L"MAX(A1,B1,C1,D1,E1,F1)",
                              L"  A1 +  B1 "};
    int row = 0;
    // The 39 texts fill column D from row 0 to row 38. The cached-value variants below then take
    // rows 39 to 43.
    for (const wchar_t* text : texts) s->writeFormula(row++, 3, text);
    s->writeFormulaNum(row++, 3, L"A1*2", 4);
    s->writeFormulaStr(row++, 3, L"A1&\"\"", L"cached text");
    // The same formula again, this time with an empty cached string.
    s->writeFormulaStr(row++, 3, L"A1&\"\"", L"");
    s->writeFormulaBool(row++, 3, L"A1>0", true);
    s->writeFormulaError(row++, 3, L"1/0", libxl::ERRORTYPE_DIV_0);
    // A reference back from the second sheet to the first one.
    other->writeFormula(0, 0, L"Data!D1");
}

// Enough strings for the table to run over into CONTINUE records, including
// ones that break mid-string, both byte-wide and UTF-16.
void sharedStrings(libxl::Book& book) {
    libxl::Sheet* s = sheet(book);
    if (!s) return;
    for (int i = 0; i < 500; ++i) s->writeStr(i, 0, (L"string number " + std::to_wstring(i)).c_str());
    // A 10000-character string, too long for a single record.
    s->writeStr(0, 1, std::wstring(10000, L'b').c_str());
    s->writeStr(1, 1, (std::wstring(8200, L'c') + std::wstring(300, L'\u00e9') + L"\u4e2d").c_str());
    s->writeStr(2, 1, std::wstring(5000, L'\u4e2d').c_str());
    // Together with the empty string, these cover the edge cases of length.
    s->writeStr(3, 1, L"");
    // The same text 50 times, so the table's total count of strings exceeds its count of distinct
    // strings.
    for (int i = 0; i < 50; ++i) s->writeStr(i, 2, L"repeated");
}

void dates(libxl::Book& book) {
    libxl::Sheet* s = sheet(book);
    if (!s) return;
    // The 1904 date system is set first, and every value below is then packed through datePack on
    // this same book.
    book.setDate1904(true);
    const int numFormats[] = {libxl::NUMFORMAT_DATE,         libxl::NUMFORMAT_CUSTOM_D_MON_YY,
                              libxl::NUMFORMAT_CUSTOM_HMMSS, libxl::NUMFORMAT_CUSTOM_MDYYYY_HMM,
                              libxl::NUMFORMAT_CUSTOM_MMSS,  libxl::NUMFORMAT_CUSTOM_H0MMSS};
    int row = 0;
    for (int id : numFormats) {
        libxl::Format* f = book.addFormat();
        f->setNumFormat(id);
        s->writeNum(row++, 0, book.datePack(2024, 2, 29, 13, 45, 30), f);
    }
    libxl::Format* custom = book.addFormat();
    custom->setNumFormat(book.addCustomNumFormat(L"yyyy-mm-dd\\Thh:mm:ss.000"));
    // The first day of the 1904 system. The next value, 0.5, is a time of day with no date.
    s->writeNum(row++, 0, book.datePack(1904, 1, 1), custom);
    s->writeNum(row++, 0, 0.5, custom);
}

void formats(libxl::Book& book) {
    libxl::Sheet* s = sheet(book);
    if (!s) return;
    const wchar_t* customs[] = {L"0.000\" kg\"", L"#,##0;[Red]-#,##0", L"@", L"[$\u20ac-2] #,##0.00",
                                L"0%;-0%;\"zero\";@"};
    int row = 0;
    for (const wchar_t* text : customs) {
        libxl::Format* f = book.addFormat();
        f->setNumFormat(book.addCustomNumFormat(text));
        s->writeNum(row++, 0, -1234.5, f);
    }
    // Fourteen formats cycle through the enums. Left borders run 0 to 13 while right borders run
    // 13 to 0. Rotation is i*13 (0 to 156) except for i=13, which takes 255, the value for
    // vertical text. Number format ids are 0 to 9, then 47 to 50.
    for (int i = 0; i < 14; ++i) {
        libxl::Format* f = book.addFormat();
        f->setAlignH(libxl::AlignH(i % 8));
        f->setAlignV(libxl::AlignV(i % 5));
        f->setWrap(i % 2);
        f->setRotation(i == 13 ? 255 : i * 13);
        f->setIndent(i);
        f->setShrinkToFit(i % 3 == 0);
        f->setBorderLeft(libxl::BorderStyle(i));
        f->setBorderRight(libxl::BorderStyle(13 - i));
        f->setBorderTop(libxl::BorderStyle((i + 3) % 14));
        f->setBorderBottom(libxl::BorderStyle((i + 7) % 14));
        f->setBorderLeftColor(libxl::Color(8 + i));
        f->setBorderBottomColor(libxl::Color(40 + i));
        f->setBorderDiagonal(libxl::BorderDiagonal(i % 4));
        f->setBorderDiagonalStyle(libxl::BORDERSTYLE_DASHDOT);
        f->setBorderDiagonalColor(libxl::COLOR_RED);
        f->setFillPattern(libxl::FillPattern(i + 1));
        f->setPatternForegroundColor(libxl::Color(20 + i));
        f->setPatternBackgroundColor(libxl::Color(50 + i % 14));
        f->setLocked(i % 2 == 0);
        f->setHidden(i % 3 == 0);
        f->setNumFormat(i < 10 ? i : 37 + i);
        s->writeNum(row++, 1, i * 1.25, f);
    }
    libxl::Format* blank = book.addFormat();
    blank->setFillPattern(libxl::FILLPATTERN_SOLID);
    // One row of 20 formatted blanks, then a row of numbers. Odd columns get integers (c=3 gives
    // 300) and even columns get fractions (c=2 gives 2.25), so the row mixes runs of like and
    // unlike values.
    for (int c = 0; c < 20; ++c) s->writeBlank(row, c, blank);
    for (int c = 0; c < 20; ++c) s->writeNum(row + 1, c, c % 2 ? c * 100 : c + 0.25);
}

void fonts(libxl::Book& book) {
    libxl::Sheet* s = sheet(book);
    if (!s) return;
    // The default font is set before any font is added. The loop then gives sizes from 6 up to 42
    // in steps of 4, and colours 8, 13, and so on up to 53.
    book.setDefaultFont(L"Calibri", 11);
    const wchar_t* names[] = {L"Arial", L"Times New Roman", L"\u5b8b\u4f53", L"Courier New"};
    const libxl::Underline underlines[] = {libxl::UNDERLINE_NONE, libxl::UNDERLINE_SINGLE,
                                           libxl::UNDERLINE_DOUBLE, libxl::UNDERLINE_SINGLEACC,
                                           libxl::UNDERLINE_DOUBLEACC};
    for (int i = 0; i < 10; ++i) {
        libxl::Font* font = book.addFont();
        font->setName(names[i % 4]);
        font->setSize(6 + 4 * i);
        font->setBold(i % 2);
        font->setItalic(i % 3 == 0);
        font->setStrikeOut(i % 4 == 0);
        font->setUnderline(underlines[i % 5]);
        font->setScript(libxl::Script(i % 3));
        font->setColor(libxl::Color(8 + 5 * i));
        libxl::Format* f = book.addFormat();
        f->setFont(font);
        s->writeStr(i, 0, L"styled", f);
    }
}

void hiddenRowsAndColumns(libxl::Book& book) {
    libxl::Sheet* s = sheet(book);
    libxl::Sheet* hiddenSheet = sheet(book, L"Hidden");
    if (!s || !hiddenSheet) return;
    for (int r = 0; r < 40; ++r) s->writeNum(r, r % 5, r);
    s->setRowHidden(3, true);
    s->setColHidden(2, true);
    s->setRow(5, 40);
    // Row 6 gets a tiny height together with the hidden flag.
    s->setRow(6, 0.5, nullptr, true);
    s->setCol(4, 8, 3.5);
    // Widths reach column 255, the last column of the xls grid.
    s->setCol(10, 255, 30);
    s->groupRows(10, 15, true);
    // This group is nested inside rows 10 to 15, which makes a second outline level.
    s->groupRows(11, 12, false);
    s->groupCols(5, 7, true);
    s->setGroupSummaryBelow(false);
    s->setGroupSummaryRight(false);
    hiddenSheet->writeNum(0, 0, 1);
    hiddenSheet->setHidden(libxl::SHEETSTATE_VERYHIDDEN);
    // The very hidden sheet is second, so the first sheet, which is visible, becomes the active
    // one.
    book.setActiveSheet(0);
}

void protection(libxl::Book& book) {
    libxl::Sheet* s = sheet(book);
    libxl::Sheet* open = sheet(book, L"Open");
    if (!s || !open) return;
    libxl::Format* unlocked = book.addFormat();
    unlocked->setLocked(false);
    s->writeNum(0, 0, 1, unlocked);
    // A password with a non-ASCII character, plus an enhanced protection bit mask.
    s->setProtect(true, L"secret \u00e9", libxl::EnhancedProtection(0x5A5));
    // The open sheet is protected with no password, and its hash is then set directly.
    open->setProtect(true, nullptr, libxl::PROT_ALL);
    open->setPasswordHash(0xCC3D);
}

// Enough rows for several row blocks and their index.
void manyRows(libxl::Book& book) {
    libxl::Sheet* s = sheet(book);
    if (!s) return;
    // 300 rows make ten row blocks at 32 rows per block. Booleans fall on every 7th row and errors
    // on every 11th, so row 0 gets both.
    for (int r = 0; r < 300; ++r) {
        s->writeNum(r, 0, r);
        s->writeNum(r, 1, r * 0.01);
        s->writeNum(r, 2, 1e20 + r);
        if (r % 7 == 0) s->writeBool(r, 3, r % 2);
        if (r % 11 == 0) s->writeError(r, 4, libxl::ERRORTYPE_NA);
    }
}

}  // namespace

const std::vector<XlsSeed>& xlsSeeds() {
    // The vector is built on the first call only and lives for the whole program, so the reference
    // returned stays valid. Its names become the seed file names.
    static const std::vector<XlsSeed> seeds = {
        {"names", names},
        {"comments", comments},
        {"pictures", pictures},
        {"merges", merges},
        {"print_settings", printSettings},
        {"formulas", formulas},
        {"shared_strings", sharedStrings},
        {"dates_1904", dates},
        {"formats", formats},
        {"fonts", fonts},
        {"hidden_rows_cols", hiddenRowsAndColumns},
        {"protection", protection},
        {"many_rows", manyRows},
    };
    return seeds;
}
