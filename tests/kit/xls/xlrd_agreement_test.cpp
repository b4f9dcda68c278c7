// xlrd, an independent reader, sees in the kit's files what the book holds:
// values, types, number formats, fonts, merges, widths, names, notes and
// formula results.
#include "support/independent_readers.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

// Saves the book to a temporary file and returns what xlrd_dump.py printed for it, with error
// output included. The checks here are EXPECTs, so a failed save or script still returns its
// output, and expectLines then fails and shows the dump. The file is removed when this function
// returns, after the script has read it.
std::string xlrdDump(libxl::Book& book, const char* fileName) {
    TempFile file(fileName);
    std::wstring path = file.wpath();
    EXPECT_TRUE(book.save(path.c_str())) << book.errorMessage();
    int status = 0;
    std::string out = runPython(scriptPath("xlrd_dump.py"), file.path(), &status);
    EXPECT_EQ(0, status) << out;
    return out;
}

// Each expected line may appear anywhere in the dump, in any order. The added newline anchors only
// the end of the line, so a line that is just the prefix of a longer dump line does not match.
void expectLines(const std::string& dump, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        EXPECT_NE(std::string::npos, dump.find(line + "\n")) << line << "\n" << dump;
}

TEST(XlrdAgreement, CellsFormatsAndFonts) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"Data");
    libxl::Font* font = book->addFont();
    font->setName(L"Verdana");
    font->setSize(16);
    font->setBold(true);
    font->setItalic(true);
    // xlrd reports palette indexes: the expected lines show COLOR_BLUE as 12 and the default black
    // font as 8.
    font->setColor(libxl::COLOR_BLUE);
    libxl::Format* bold = book->addFormat();
    bold->setFont(font);
    libxl::Format* money = book->addFormat();
    // The code comes back verbatim, inner quotes included, as the fmt of C1.
    money->setNumFormat(book->addCustomNumFormat(L"#,##0.00 \"EUR\""));
    libxl::Format* date = book->addFormat();
    // xlrd shows NUMFORMAT_DATE as "m/d/yy" and types A4 as date rather than number.
    date->setNumFormat(libxl::NUMFORMAT_DATE);

    s->writeNum(0, 0, 42);
    s->writeNum(0, 1, 0.1);
    s->writeNum(0, 2, -12345.678, money);
    s->writeStr(1, 0, L"text", bold);
    s->writeStr(1, 1, L"\u00e9t\u00e9 \u65e5\u672c");
    s->writeBool(2, 0, true);
    s->writeError(2, 1, libxl::ERRORTYPE_DIV_0);
    // The cell carries only a format, yet xlrd must still list it as blank with the Verdana font.
    s->writeBlank(2, 2, bold);
    // In the 1900 system (datemode=0), 2020-01-01 is serial 43831. The 182 days from January to
    // June of leap 2020 give 44013 for July 1, and July 14 is 44026.
    s->writeNum(3, 0, book->datePack(2020, 7, 14), date);
    // Each formula carries its cached result, and the dump checks that result under its own type
    // (84.0 number, string, boolean, error 7), not the formula text.
    s->writeFormulaNum(4, 0, L"A1*2", 84);
    s->writeFormulaStr(4, 1, L"B2&\"!\"", L"\u00e9t\u00e9 \u65e5\u672c!");
    s->writeFormulaBool(4, 2, L"A1>1", true);
    s->writeFormulaError(4, 3, L"A1/0", libxl::ERRORTYPE_DIV_0);

    std::string out = xlrdDump(*book, "cells.xls");
    expectLines(
        out, {
                 "book sheets=1 datemode=0",
                 "sheet 0 \"Data\" visibility=0",
                 "cell Data!A1 number 42.0 fmt=\"General\" font=\"Arial\" size=10 bold=0 italic=0 color=8",
                 "cell Data!B1 number 0.1 fmt=\"General\" font=\"Arial\" size=10 bold=0 italic=0 color=8",
                 "cell Data!C1 number -12345.678 fmt=\"#,##0.00 \"EUR\"\" font=\"Arial\" size=10 bold=0 "
                 "italic=0 color=8",
                 "cell Data!A2 string text fmt=\"General\" font=\"Verdana\" size=16 bold=1 italic=1 color=12",
                 "cell Data!B2 string \u00e9t\u00e9 \u65e5\u672c fmt=\"General\" font=\"Arial\" size=10 "
                 "bold=0 italic=0 color=8",
                 "cell Data!A3 boolean 1 fmt=\"General\" font=\"Arial\" size=10 bold=0 italic=0 color=8",
                 "cell Data!B3 error 7 fmt=\"General\" font=\"Arial\" size=10 bold=0 italic=0 color=8",
                 "cell Data!C3 blank  fmt=\"General\" font=\"Verdana\" size=16 bold=1 italic=1 color=12",
                 "cell Data!A4 date 44026.0 fmt=\"m/d/yy\" font=\"Arial\" size=10 bold=0 italic=0 color=8",
                 "cell Data!A5 number 84.0 fmt=\"General\" font=\"Arial\" size=10 bold=0 italic=0 color=8",
                 "cell Data!B5 string \u00e9t\u00e9 \u65e5\u672c! fmt=\"General\" font=\"Arial\" size=10 "
                 "bold=0 italic=0 color=8",
                 "cell Data!C5 boolean 1 fmt=\"General\" font=\"Arial\" size=10 bold=0 italic=0 color=8",
                 "cell Data!D5 error 7 fmt=\"General\" font=\"Arial\" size=10 bold=0 italic=0 color=8",
             });
}

// Strings long enough to be split inside their characters across CONTINUE
// records, and enough of them for many index buckets.
TEST(XlrdAgreement, LongAndManyStrings) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"T");
    // Both strings outgrow one record: 20003 one-byte characters and 9000 two-byte ones. "end"
    // must arrive whole after the last split for A1 to match.
    std::wstring narrow(20000, L'x'), wide(9000, L'\u0416');
    narrow += L"end";
    s->writeStr(0, 0, narrow.c_str());
    s->writeStr(1, 0, wide.c_str());
    // Texts fill B3 to B4002. B2000 is zero-based row 1999, so i = 1997.
    for (int i = 0; i < 4000; ++i) s->writeStr(2 + i, 1, (L"s" + std::to_wstring(i * 7919)).c_str());
    std::string out = xlrdDump(*book, "strings.xls");
    const std::string tail = " fmt=\"General\" font=\"Arial\" size=10 bold=0 italic=0 color=8";
    std::string wideUtf8;
    // U+0416, the wide string's character, in UTF-8, since the dump is compared as UTF-8 bytes.
    for (int i = 0; i < 9000; ++i) wideUtf8 += "\xD0\x96";
    expectLines(out, {"cell T!A1 string " + std::string(20000, 'x') + "end" + tail,
                      "cell T!A2 string " + wideUtf8 + tail, "cell T!B3 string s0" + tail,
                      "cell T!B2000 string s" + std::to_string(1997 * 7919) + tail,
                      "cell T!B4001 string s" + std::to_string(3998 * 7919) + tail});
}

TEST(XlrdAgreement, LayoutNamesAndNotes) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"First");
    libxl::Sheet* t = book->addSheet(L"Second");
    t->setHidden(libxl::SHEETSTATE_HIDDEN);
    s->writeNum(0, 0, 1);
    // Zero-based rows 0-1 and columns 0-2 make A1:C2; rows 5-9 of column 3 make D6:D10.
    s->setMerge(0, 1, 0, 2);
    s->setMerge(5, 9, 3, 3);
    // xlrd gives widths in 1/256 of a character: 20 * 256 = 5120 for B, and 5.5 * 256 = 1408 for E
    // and F, which the last argument hides.
    s->setCol(1, 1, 20);
    s->setCol(4, 5, 5.5, nullptr, true);
    // Heights come back in twentieths of a point: 25 * 20 = 500, on row 3.
    s->setRow(2, 25);
    s->split(1, 1);
    // xlrd gives a workbook name scope -1 and a sheet name its sheet index, which is 0 here;
    // SCOPE_UNDEFINED is expected to land on the sheet.
    s->setNamedRange(L"Block", 0, 9, 0, 3, libxl::SCOPE_WORKBOOK);
    s->setNamedRange(L"Local", 2, 2, 1, 1, libxl::SCOPE_UNDEFINED);
    // The print area reaches xlrd as the built-in name Print_Area on sheet 0, and rows 0-20 with
    // columns 0-4 give A1:E21.
    s->setPrintArea(0, 20, 0, 4);
    s->writeComment(3, 1, L"look here", L"Reviewer");

    std::string out = xlrdDump(*book, "layout.xls");
    expectLines(out, {
                         "book sheets=2 datemode=0",
                         "sheet 1 \"Second\" visibility=1",
                         "merge First!A1:C2",
                         "merge First!D6:D10",
                         "col First!B width=5120 hidden=0 level=0",
                         "col First!E width=1408 hidden=1 level=0",
                         "col First!F width=1408 hidden=1 level=0",
                         "row First!3 height=500 hidden=0",
                         "frozen First rows=1 cols=1",
                         "note First!B4 \"look here\" author=\"Reviewer\"",
                         "name \"Block\" scope=-1 hidden=0 area=0!A1:D10",
                         "name \"Local\" scope=0 hidden=0 area=0!B3:B3",
                         "name \"Print_Area\" scope=0 hidden=0 area=0!A1:E21",
                     });
}

}  // namespace
}  // namespace xls_test
