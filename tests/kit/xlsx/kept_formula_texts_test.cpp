// Formula texts are kept texts: what the distinct ones cost is bounded by
// the archive's size, as cell texts are, and a repeat held once is free. A
// shared formula whose master passes the formula limit is not expanded (its
// cells keep their cached values); a cell whose shifted text would pass it
// keeps its value; formulas that fit keep their texts. Long formulas cycling
// through a few hundred shapes are each parsed once.
#include <gtest/gtest.h>

#include "kit/model/book_impl.h"
#include "kit/xlsx/package_reader.h"
#include "support/hostile_packages.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

std::string sheetXml(const std::string& rows) {
    return "<worksheet xmlns=\"" + hostile::kMain + "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

std::string packageOf(const std::string& rows) {
    return zipOf(minimalPackage(sheetXml(rows)));
}

std::string cell(const std::string& ref, const std::string& formula, int cached) {
    return "<c r=\"" + ref + "\">" + formula + "<v>" + std::to_string(cached) + "</v></c>";
}

std::string row(int number, const std::string& cells) {
    return "<row r=\"" + std::to_string(number) + "\">" + cells + "</row>";
}

// "A1+A1+...", terms references.
std::string referenceChain(int terms) {
    std::string text = "A1";
    for (int i = 1; i < terms; ++i) text += "+A1";
    return text;
}

// "A1+1+1+...", one reference among constants, of chars characters.
std::string oneReferenceChain(std::size_t chars) {
    std::string text = "A1";
    while (text.size() + 2 <= chars) text += "+1";
    return text;
}

// Column B sharing master from B1 down to B<rows>, each cell caching its row.
std::string sharedColumn(const std::string& master, int rows) {
    std::string xml = row(
        1, cell("B1", "<f t=\"shared\" si=\"0\" ref=\"B1:B" + std::to_string(rows) + "\">" + master + "</f>",
                1));
    for (int r = 2; r <= rows; ++r)
        xml += row(r, cell("B" + std::to_string(r), "<f t=\"shared\" si=\"0\"/>", r));
    return xml;
}

std::wstring wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// Texts bounded by a floor of floorBytes and 8 bytes for each byte of the archive.
kit::xlsx::PackageLimits textsWithin(std::uint64_t floorBytes) {
    kit::xlsx::PackageLimits limits;
    limits.zip.textFloorBytes = floorBytes;
    limits.zip.textBytesPerByte = 8;
    return limits;
}

const std::uint64_t kMegabyte = 1 << 20;

TEST(KeptFormulaTexts, ASharedMasterPastTheLimitLeavesEveryCellItsValue) {
    const std::string bytes = packageOf(sharedColumn(referenceChain(3000), 4));  // 8,999 characters
    std::string error;
    BookPtr book = load(bytes, &error);
    ASSERT_TRUE(book) << error;
    libxl::Sheet* sheet = book->getSheet(0);
    for (int r = 0; r < 4; ++r) {
        EXPECT_FALSE(sheet->isFormula(r, 1)) << r;
        EXPECT_EQ(sheet->readNum(r, 1), r + 1) << r;
    }
}

// A1+A1+... of 8,188 characters: moved along the row it keeps its length;
// moved down to row 10 every reference grows by one digit, past the limit.
TEST(KeptFormulaTexts, ACellWhoseShiftedTextPassesTheLimitKeepsItsValue) {
    const std::string master = referenceChain(2730);
    std::string rows = row(1, cell("B1", "<f t=\"shared\" si=\"0\" ref=\"B1:C10\">" + master + "</f>", 1) +
                                  cell("C1", "<f t=\"shared\" si=\"0\"/>", 2));
    rows += row(10, cell("B10", "<f t=\"shared\" si=\"0\"/>", 3));
    std::string error;
    BookPtr book = load(packageOf(rows), &error);
    ASSERT_TRUE(book) << error;
    libxl::Sheet* sheet = book->getSheet(0);
    ASSERT_TRUE(sheet->isFormula(0, 1));
    EXPECT_TRUE(sheet->readFormula(0, 1) == wide(master));
    std::string moved = master;
    for (std::size_t at = 0; (at = moved.find("A1", at)) != std::string::npos; at += 2) moved[at] = 'B';
    ASSERT_TRUE(sheet->isFormula(0, 2));
    EXPECT_TRUE(sheet->readFormula(0, 2) == wide(moved));
    EXPECT_FALSE(sheet->isFormula(9, 1));
    EXPECT_EQ(sheet->readNum(9, 1), 3);
}

struct Case {
    const char* name;
    std::string rows;
};

// Long distinct formula texts, written out or made from one shared master.
std::vector<Case> distinctLongFormulas(int cells) {
    std::string written;
    const std::string body = oneReferenceChain(7990).substr(2);  // "+1+1..."
    for (int r = 1; r <= cells; ++r)
        written += row(r, cell("B" + std::to_string(r), "<f>" + std::to_string(r) + body + "</f>", r));
    return {{"distinct formulas down a column", written},
            {"a shared formula over many cells", sharedColumn(oneReferenceChain(8001), cells)}};
}

TEST(KeptFormulaTexts, DistinctTextsPastWhatTheArchiveAllowsAreRefused) {
    for (const Case& c : distinctLongFormulas(300)) {
        SCOPED_TRACE(c.name);
        const std::string bytes = packageOf(c.rows);
        std::string error;
        EXPECT_FALSE(readWithLimits(bytes, textsWithin(kMegabyte), error));
        EXPECT_NE(error.find("the texts of the workbook take more than 1 MB of memory, more than a file of " +
                             std::to_string(bytes.size()) + " bytes can hold (possible zip bomb)"),
                  std::string::npos)
            << error;

        BookPtr book;
        ASSERT_TRUE(readWithLimits(bytes, textsWithin(8 * kMegabyte), error, &book)) << error;
        libxl::Sheet* sheet = book->getSheet(0);
        for (int r : {0, 299}) {
            ASSERT_TRUE(sheet->isFormula(r, 1)) << r;
            EXPECT_GT(std::wcslen(sheet->readFormula(r, 1)), 7900u);
            EXPECT_EQ(sheet->readNum(r, 1), r + 1);
        }
    }
}

// Checking formula texts is bounded by the archive's size too: distinct
// long texts are refused once they pass it, the one shape of a shared
// formula is checked once whatever the cells it covers, and its cells' texts,
// written from the master, cost a quarter as much: a column twice as long
// passes the bound.
TEST(KeptFormulaTexts, TextsPastWhatTheArchiveAllowsToCheckAreRefused) {
    kit::xlsx::PackageLimits limits;
    limits.zip.parseFloorChars = kMegabyte;
    limits.zip.parseCharsPerByte = 8;
    const std::vector<Case> cases = distinctLongFormulas(300);  // 2.4 M characters each
    const bool refused[] = {true, false};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string bytes = packageOf(cases[i].rows);
        std::string error;
        BookPtr book;
        const bool loaded = readWithLimits(bytes, limits, error, &book);
        EXPECT_EQ(loaded, !refused[i]) << error;
        if (!refused[i]) continue;
        EXPECT_NE(error.find("the formulas of the workbook take more than " + std::to_string(kMegabyte) +
                             " characters to check, more than a file of " + std::to_string(bytes.size()) +
                             " bytes holds (possible zip bomb)"),
                  std::string::npos)
            << error;
    }

    const std::string longShared = packageOf(distinctLongFormulas(600)[1].rows);
    std::string error;
    BookPtr book;
    EXPECT_FALSE(readWithLimits(longShared, limits, error, &book));
    EXPECT_NE(error.find("characters to check, more than a file of " + std::to_string(longShared.size()) +
                         " bytes holds (possible zip bomb)"),
              std::string::npos)
        << error;
}

// One long formula in many cells is held once, and costs what one does.
TEST(KeptFormulaTexts, ARepeatedFormulaCostsWhatOneDoes) {
    std::string cells;
    for (int i = 0; i < 300; ++i) cells += "<c><f>" + oneReferenceChain(8000) + "</f><v>1</v></c>";
    std::string error;
    BookPtr book;
    ASSERT_TRUE(readWithLimits(packageOf(row(1, cells)), textsWithin(kMegabyte), error, &book)) << error;
    EXPECT_TRUE(book->getSheet(0)->readFormula(0, 299) == wide(oneReferenceChain(8000)));
}

// Long formulas cycling through 200 shapes down a column: each shape is
// parsed once, however many rows follow.
TEST(KeptFormulaTexts, LongShapesCyclingDownAColumnAreParsedOnce) {
    std::string rows;
    for (int r = 1; r <= 1000; ++r) {
        std::string tail = "+" + std::to_string(r % 200);
        while (tail.size() < 7980) tail += "+1";
        rows += row(r, cell("A" + std::to_string(r), "<f>B" + std::to_string(r) + tail + "</f>", r));
    }
    std::string error;
    BookPtr book = load(packageOf(rows), &error);
    ASSERT_TRUE(book) << error;
    EXPECT_TRUE(book->getSheet(0)->isFormula(999, 0));
    EXPECT_EQ(dynamic_cast<kit::model::BookImpl&>(*book).formulaChecks().parsed(), 200u);
}

}  // namespace
