// Numbers of worksheet cells come back as the nearest double, whichever way
// they are converted: short decimals, long ones, exponents, signs, padding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "xlsx_test_support.h"

namespace {

using namespace xlsx_test;

TEST(CellNumbers, EveryTextReadsAsTheNearestDouble) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "7",
                                      " 7 ",
                                      "+3.5",
                                      "0.1",
                                      "-0.3",
                                      "10.25",
                                      "1.",
                                      ".5",
                                      "1e3",
                                      "-2.5E-3",
                                      "0.000001",
                                      "123456789012345",
                                      "1234567890123456",
                                      "12345678901234567890",
                                      "9007199254740993",
                                      "0.123456789012345",
                                      "1.7976931348623157e308",
                                      "4.9e-324",
                                      "00012.50"};
    // A fixed seed makes the 400 extra texts the same on each run.
    std::mt19937_64 random(99);
    for (int i = 0; i < 400; ++i) {
        // Up to 15 digits, from a value below 10^15.
        std::string digits = std::to_string(random() % 1000000000000000ull);
        // point may fall at either end of the digits. Only positions strictly inside get a point,
        // so the ends leave plain integers.
        std::size_t point = random() % (digits.size() + 1);
        if (point > 0 && point < digits.size()) digits.insert(point, ".");
        texts.push_back((random() % 2 ? "-" : "") + digits);
    }
    // Text i goes to cell A(i+1), which readNum reads at zero-based row i.
    std::string row;
    for (std::size_t i = 0; i < texts.size(); ++i)
        row += "<row r=\"" + std::to_string(i + 1) + "\"><c r=\"A" + std::to_string(i + 1) + "\"><v>" +
               texts[i] + "</v></c></row>";
    const std::string sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData>" +
        row + "</sheetData></worksheet>";
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(sheet)), &error);
    ASSERT_TRUE(book) << error;
    libxl::Sheet* s = book->getSheet(0);
    ASSERT_NE(s, nullptr);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // strtod gives the reference double, so " 7 " and "1." must read as strtod reads them.
        // "9007199254740993" is 2^53 + 1, halfway between two doubles, so it checks that the tie
        // goes the same way.
        const double want = std::strtod(texts[i].c_str(), nullptr);
        const double got = s->readNum(static_cast<int>(i), 0);
        // memcmp compares bits, so "-0" must come back negative; EXPECT_EQ on doubles would count
        // -0 equal to 0.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << texts[i] << ": " << got << " against " << want;
    }
}

}  // namespace
