/*
 * Checks the text that dumpBook makes of a whole book: one line each for the book, its fonts,
 * formats, number formats and names, then for each sheet its cells, comments, merges, columns,
 * rows, breaks, split, print area, page setup, margins, header, footer, view and protection.
 * cellName, which turns a zero-based row and column into an A1 name, is checked on its own.
 */
#include "model/dump.h"

#include <gtest/gtest.h>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

TEST(KitDump, OneLinePerItemInAStableFormat) {
    BookPtr book = makeBook(true);
    libxl::Sheet* sheet = book->addSheet(L"Data");
    libxl::Format* format = book->addFormat();
    // The first custom number format gets id 164, which format 1 shows as num=164.
    format->setNumFormat(book->addCustomNumFormat(L"0.0\"x\""));
    sheet->writeNum(0, 0, 3, format);
    sheet->writeStr(0, 1, L"a \"q\"\nb");
    sheet->writeFormulaNum(1, 0, L"=A1*2", 6);
    // Column 27 is AB, so the cell dumps as AB2.
    sheet->writeBool(1, 27, true);
    // The error cell is dumped as the error type's numeric code.
    sheet->writeError(2, 0, libxl::ERRORTYPE_REF);
    sheet->writeBlank(2, 1, format);
    sheet->writeComment(0, 0, L"hi", L"me", 100, 50);
    // Rows 3 to 4 and columns 0 to 1 dump as A4:B5; rows and columns below dump one-based.
    sheet->setMerge(3, 4, 0, 1);
    sheet->setCol(1, 2, 12.5);
    sheet->setRow(2, 20);
    sheet->setNamedRange(L"Top", 0, 0, 0, 1);
    sheet->setPrintArea(0, 4, 0, 1);
    // The break set at row index 3 dumps as "break row 4".
    sheet->setHorPageBreak(3);
    sheet->split(1, 0);

    // Quotes and newlines inside strings are escaped with a backslash, and fmt=- marks a cell
    // written without a format.
    std::string expected =
        "book xlsx date1904=0 rgb=0 active=0 sheets=1\n"
        "font 0 \"Calibri\" size=11 bold=0 italic=0 strike=0 underline=0 script=0 color=8\n"
        "format 0 font=0 num=0 align=0/2 wrap=0 rotation=0 indent=0 shrink=0 border=0,0,0,0 "
        "borderColor=8,8,8,8 "
        "diagonal=0,0,8 fill=0,64,65 locked=1 hidden=0\n"
        "format 1 font=0 num=164 align=0/2 wrap=0 rotation=0 indent=0 shrink=0 border=0,0,0,0 "
        "borderColor=8,8,8,8 diagonal=0,0,8 fill=0,64,65 locked=1 hidden=0\n"
        "numfmt 164 \"0.0\\\"x\\\"\"\n"
        "name \"Top\" scope=0 formula=\"'Data'!$A$1:$B$1\" hidden=0\n"
        "sheet 0 \"Data\" state=0\n"
        "Data!A1 number 3 fmt=1\n"
        "Data!B1 string \"a \\\"q\\\"\\nb\" fmt=-\n"
        "Data!A2 formula \"A1*2\" number 6 fmt=-\n"
        "Data!AB2 boolean 1 fmt=-\n"
        "Data!A3 error 23 fmt=-\n"
        "Data!B3 blank fmt=1\n"
        "Data!A1 comment \"hi\" author=\"me\" 100x50\n"
        "Data!merge A4:B5\n"
        "Data!col B:C width=12.5 fmt=- hidden=0 level=0 collapsed=0\n"
        "Data!row 3 height=20 fmt=- hidden=0 level=0 collapsed=0\n"
        "Data!break row 4\n"
        "Data!split A2\n"
        "Data!printArea A1:B5\n"
        "Data!page paper=0 landscape=0 printZoom=100 printGridlines=0 printRowCol=0 hCenter=0 vCenter=0\n"
        "Data!margins 0.75 0.75 1 1 header=0.5 footer=0.5\n"
        "Data!header \"\"\n"
        "Data!footer \"\"\n"
        "Data!view zoom=100 gridlines=1 summaryBelow=1 summaryRight=1\n"
        "Data!protect 0 hash=0 options=-1\n";
    // The whole text must match exactly, so any change to a line's layout or field order fails
    // here.
    EXPECT_EQ(kit::model::dumpBook(*book), expected);
}

TEST(KitDump, CellNames) {
    EXPECT_EQ(kit::model::cellName(0, 0), "A1");
    EXPECT_EQ(kit::model::cellName(9, 25), "Z10");
    EXPECT_EQ(kit::model::cellName(0, 26), "AA1");
    // Row 1048575 and column 16383 are the last cell of an xlsx sheet, XFD1048576.
    EXPECT_EQ(kit::model::cellName(1048575, 16383), "XFD1048576");
}

}  // namespace
