// Values other writers put in files that other readers accept: an empty <v>
// in a cell that is not text is no value, and a number too small for a double
// rounds to zero. A number too large is still refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

std::string sheetOf(const std::string& cells) {
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData><row r=\"1\">" +
           cells + "</row></sheetData></worksheet>";
}

TEST(LenientValues, EmptyValuesAreNoValueAndTinyNumbersRoundToZero) {
    const std::string cells =
        "<c r=\"A1\"><v></v></c><c r=\"B1\" t=\"n\"><v/></c><c r=\"C1\" t=\"b\"><v> </v></c>"
        "<c r=\"D1\"><v>1e-400</v></c><c r=\"E1\"><v>-0.0001e-99999999999</v></c>"
        "<c r=\"F1\" t=\"str\"><v></v></c><c r=\"G1\"><v>4.9e-324</v></c><c r=\"H1\"><v>7</v></c>";
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(sheetOf(cells))), &error);
    ASSERT_TRUE(book) << error;
    libxl::Sheet* sheet = book->getSheet(0);
    for (int col : {0, 1, 2}) EXPECT_EQ(sheet->cellType(0, col), libxl::CELLTYPE_EMPTY) << col;
    EXPECT_EQ(sheet->readNum(0, 3), 0.0);
    EXPECT_FALSE(std::signbit(sheet->readNum(0, 3)));
    EXPECT_EQ(sheet->readNum(0, 4), 0.0);
    EXPECT_TRUE(std::signbit(sheet->readNum(0, 4)));
    EXPECT_EQ(sheet->cellType(0, 5), libxl::CELLTYPE_STRING);
    EXPECT_GT(sheet->readNum(0, 6), 0.0);  // a subnormal is in range
    EXPECT_EQ(sheet->readNum(0, 7), 7.0);
}

TEST(LenientValues, NumbersTooLargeForADoubleAreStillRefused) {
    for (const char* number : {"1e400", "-1e309", "123456789e99999999999", "0.001e312"}) {
        std::string error;
        BookPtr book = load(
            zipOf(minimalPackage(sheetOf(std::string("<c r=\"A1\"><v>") + number + "</v></c>"))), &error);
        EXPECT_FALSE(book) << number;
        EXPECT_NE(error.find("malformed number"), std::string::npos) << number << ": " << error;
    }
}

}  // namespace
