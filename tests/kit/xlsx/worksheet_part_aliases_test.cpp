// A worksheet part named by two sheets is refused, also when the second name
// differs only in case, percent-encoding or a leading slash: archive names
// match loosely, so each spelling reaches the same entry and would have it
// read once per sheet.
#include <gtest/gtest.h>

#include <string>

#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Two sheets: the first reads worksheets/sheet1.xml, the second secondTarget.
std::string twoSheets(const std::string& secondTarget) {
    return zipOf(twoSheetPackage(
        "<worksheet xmlns=\"" + kMain +
            "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>",
        "<worksheet xmlns=\"" + kMain +
            "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c></row></sheetData></worksheet>",
        secondTarget));
}

TEST(WorksheetPartAliases, EverySpellingOfTheSamePartIsRefused) {
    for (const char* alias :
         {"worksheets/sheet1.xml", "worksheets/SHEET1.xml", "Worksheets/Sheet1.XML",
          "worksheets/sheet%31.xml", "/xl/worksheets/sheet1.xml", "/XL/worksheets/sheet1.xml"}) {
        std::string error;
        BookPtr book = load(twoSheets(alias), &error);
        EXPECT_FALSE(book) << alias;
        EXPECT_NE(error.find("is named by two sheets"), std::string::npos) << alias << ": " << error;
    }
}

TEST(WorksheetPartAliases, DistinctPartsStillLoad) {
    std::string error;
    BookPtr book = load(twoSheets("worksheets/sheet2.xml"), &error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheetCount(), 2);
    EXPECT_EQ(book->getSheet(0)->readNum(0, 0), 1);
    EXPECT_EQ(book->getSheet(1)->readNum(0, 0), 2);
}

}  // namespace
