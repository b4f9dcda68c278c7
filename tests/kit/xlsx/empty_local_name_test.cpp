// An element named "x:" is a well-formed name with nothing after its
// prefix: the worksheet reader skips it, through either parser, and reads
// the cells around it.
#include <gtest/gtest.h>

#include <string>

#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

TEST(EmptyLocalName, ElementIsSkippedAndCellsAroundItRead) {
    const std::string body =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:x=\"urn:x\">"
        "<x:><x:/></x:><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c><x:/>"
        "<c r=\"B1\" t=\"s\"><x: a=\"1\"></x:><v>1</v></c></row></sheetData></worksheet>";
    // UTF-8 goes through the fast scanner, another encoding through expat.
    for (const char* declaration :
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"}) {
        std::string error;
        BookPtr book = load(zipOf(minimalPackage(declaration + body)), &error);
        ASSERT_TRUE(book) << declaration << ": " << error;
        libxl::Sheet* sheet = book->getSheet(0);
        EXPECT_EQ(sheet->readNum(0, 0), 7) << declaration;
        const wchar_t* text = sheet->readStr(0, 1);
        EXPECT_STREQ(text ? text : L"", L"two") << declaration;
    }
}

}  // namespace
