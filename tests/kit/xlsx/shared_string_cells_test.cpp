// Cells of one shared string are written by the pool id its first cell got:
// every cell of an entry must read its own entry's text, over several sheets
// and through both the cell shortcut and the general scanner, and an entry
// longer than a cell holds is cut for each of its cells.
#include <gtest/gtest.h>

#include <string>

#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

std::string sheetOf(const std::string& cells) {
    return "<worksheet xmlns=\"" + kMain + "\"><sheetData><row r=\"1\">" + cells +
           "</row></sheetData></worksheet>";
}

TEST(SharedStringCells, EachCellReadsItsEntryOnEverySheet) {
    const std::string longText(40000, 'x');
    // A1, C1 and D1 take the shortcut; B1 (an attribute in single quotes) the general scanner.
    const std::string cells =
        "<c r=\"A1\" t=\"s\"><v>1</v></c><c r='B1' t='s'><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c>"
        "<c r=\"D1\" t=\"s\"><v>2</v></c><c r=\"E1\" t=\"s\"><v>2</v></c><c r=\"F1\" t=\"s\"><v>0</v></c>";
    Parts parts =
        twoSheetPackage(sheetOf(cells), sheetOf("<c r=\"A1\" t=\"s\"><v>2</v></c><c r=\"B1\" "
                                                "t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>0</v></c>"));
    setPart(parts, "xl/sharedStrings.xml",
            "<sst xmlns=\"" + kMain + "\"><si><t>one</t></si><si><t>two</t></si><si><t>" + longText +
                "</t></si></sst>");
    std::string error;
    BookPtr book = load(zipOf(parts), &error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheetCount(), 2);
    const std::wstring cut(32767, L'x');
    const std::wstring first[] = {L"two", L"one", L"two", cut, cut, L"one"};
    for (int col = 0; col < 6; ++col) {
        const wchar_t* text = book->getSheet(0)->readStr(0, col);
        ASSERT_NE(text, nullptr) << col;
        EXPECT_EQ(std::wstring(text), first[col]) << col;
    }
    const std::wstring second[] = {cut, L"two", L"one"};
    for (int col = 0; col < 3; ++col) {
        const wchar_t* text = book->getSheet(1)->readStr(0, col);
        ASSERT_NE(text, nullptr) << col;
        EXPECT_EQ(std::wstring(text), second[col]) << col;
    }
}

TEST(SharedStringCells, AnIndexPastTheTableIsRefused) {
    std::string error;
    EXPECT_FALSE(load(zipOf(minimalPackage(sheetOf("<c r=\"A1\" t=\"s\"><v>2</v></c>"))), &error));
    EXPECT_NE(error.find("shared string index out of range"), std::string::npos) << error;
}

}  // namespace
