// Formula texts an xls file's cells keep are bounded by the file's size: a
// shared formula's cells each keep a text the file writes once. A shared
// formula whose text passes the formula limit leaves its cells their cached
// values; one that fits gives every cell its own text.
#include "kit/codec.h"
#include "model/book_impl.h"
#include "record_fixture.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

// "A<row>+x+x+...": PtgRefN to the cell's left, then terms of
// "1.2345678901234568E-300" (23 characters, as the shortest text that
// reads back as the number writes it) added on.
Bytes chainTokens(int terms) {
    Bytes b{0x2C, 0, 0, 0xFF, 0xC0};
    const double x = 1.2345678901234567e-300;
    for (int i = 0; i < terms; ++i) {
        b.push_back(0x1F);
        const auto* raw = reinterpret_cast<const uint8_t*>(&x);
        b.insert(b.end(), raw, raw + sizeof x);
        b.push_back(0x03);
    }
    return b;
}

Bytes formulaCell(int row, int col, double cached, const Bytes& rgce) {
    Bytes b;
    put16(b, unsigned(row));
    put16(b, unsigned(col));
    put16(b, 15);
    putDouble(b, cached);
    put16(b, 0);
    put32(b, 0);
    put16(b, unsigned(rgce.size()));
    b.insert(b.end(), rgce.begin(), rgce.end());
    return b;
}

// Column B, rows 0 to rows - 1, sharing the tokens (SHRFMLA after the first
// cell), each cell caching its row number; then C1 holding them on its own.
std::vector<char> sharedColumn(int rows, const Bytes& tokens) {
    Bytes cells;
    const Bytes exp{0x01, 0, 0, 1, 0};
    for (int r = 0; r < rows; ++r) {
        record(cells, 0x0006, formulaCell(r, 1, r, exp));
        if (r > 0) continue;
        Bytes shr;
        put16(shr, 0);
        put16(shr, unsigned(rows - 1));
        shr.push_back(1);
        shr.push_back(1);
        put16(shr, 0);
        put16(shr, unsigned(tokens.size()));
        shr.insert(shr.end(), tokens.begin(), tokens.end());
        record(cells, 0x04BC, shr);
    }
    record(cells, 0x0006, formulaCell(0, 2, -1, tokens));
    return wrap(workbookWith({}, cells));
}

bool readWith(const std::vector<char>& file, const kit::model::KeptTextLimits& limits, std::string& error,
              BookPtr& book) {
    book = newBook();
    kit::model::BookImport import(dynamic_cast<kit::model::BookImpl&>(*book));
    return kit::xls::readWithLimits(import, reinterpret_cast<const unsigned char*>(file.data()), file.size(),
                                    kit::ReadRange{}, limits, error);
}

std::wstring chainText(int row, int terms) {
    std::wstring text = L"A" + std::to_wstring(row + 1);
    for (int i = 0; i < terms; ++i) text += L"+1.2345678901234568E-300";
    return text;
}

TEST(KeptFormulaTexts, ASharedFormulaPastTheLimitLeavesItsCellsTheirValues) {
    const std::vector<char> file = sharedColumn(50, chainTokens(400));  // about 9,600 characters
    ASSERT_FALSE(file.empty());
    BookPtr book = loadFromMemory(file);
    libxl::Sheet* s = book->getSheet(0);
    ASSERT_TRUE(s);
    for (int r = 0; r < 50; ++r) {
        EXPECT_FALSE(s->isFormula(r, 1)) << r;
        EXPECT_EQ(s->readNum(r, 1), r);
    }
    EXPECT_FALSE(s->isFormula(0, 2));
    EXPECT_EQ(s->readNum(0, 2), -1);
}

TEST(KeptFormulaTexts, ASharedFormulaThatFitsGivesEachCellItsText) {
    const int terms = 330;  // about 7,900 characters
    const std::vector<char> file = sharedColumn(50, chainTokens(terms));
    BookPtr book = loadFromMemory(file);
    libxl::Sheet* s = book->getSheet(0);
    ASSERT_TRUE(s);
    for (int r : {0, 1, 49}) {
        ASSERT_TRUE(s->isFormula(r, 1)) << r;
        const wchar_t* f = s->readFormula(r, 1);
        EXPECT_TRUE(f && f == chainText(r, terms)) << r;
        EXPECT_EQ(s->readNum(r, 1), r);
    }
    const wchar_t* own = s->readFormula(0, 2);  // its reference is to the cell's left too
    EXPECT_TRUE(own && own == L"B" + chainText(0, terms).substr(1));
}

// The same shared formula over more cells than the file's size allows texts
// for is refused with the reason; within the allowance it loads.
TEST(KeptFormulaTexts, TextsPastWhatTheFileAllowsAreRefused) {
    const std::vector<char> file = sharedColumn(600, chainTokens(330));  // 600 texts of 7,900 characters
    kit::model::KeptTextLimits small;
    small.bytesPerByte = 16;
    small.floorBytes = 1 << 20;
    std::string error;
    BookPtr book;
    EXPECT_FALSE(readWith(file, small, error, book));
    EXPECT_NE(error.find("the texts of the workbook take more than 1 MB of memory, more than a file of " +
                         std::to_string(file.size()) + " bytes can hold"),
              std::string::npos)
        << error;

    small.floorBytes = 8 << 20;
    ASSERT_TRUE(readWith(file, small, error, book)) << error;
    EXPECT_TRUE(book->getSheet(0)->readFormula(599, 1) == chainText(599, 330));
}

// Checking formula texts is bounded by the file's size too: cells of
// distinct formulas are refused past it, while a shared formula, one shape
// however many cells it covers, is checked once and its cells' texts, written
// from the master's tokens, cost a quarter as much; a column of long ones
// passes the bound all the same.
TEST(KeptFormulaTexts, TextsPastWhatTheFileAllowsToCheckAreRefused) {
    Bytes cells;
    for (int r = 0; r < 100; ++r) record(cells, 0x0006, formulaCell(r, 1, r, chainTokens(100 + r)));
    const std::vector<char> distinct =
        wrap(workbookWith({}, cells));  // 100 texts of 2,300 to 4,600 characters
    kit::model::KeptTextLimits small;
    small.parseCharsPerByte = 1;
    small.parseFloorChars = 100000;
    std::string error;
    BookPtr book;
    EXPECT_FALSE(readWith(distinct, small, error, book));
    EXPECT_NE(error.find("the formulas of the workbook take more than " + std::to_string(distinct.size()) +
                         " characters to check, more than a file of " + std::to_string(distinct.size()) +
                         " bytes holds"),
              std::string::npos)
        << error;

    const std::vector<char> shared = sharedColumn(40, chainTokens(330));  // 40 texts of 7,900 characters
    ASSERT_TRUE(readWith(shared, small, error, book)) << error;
    EXPECT_TRUE(book->getSheet(0)->readFormula(39, 1) == chainText(39, 330));

    const std::vector<char> longColumn = sharedColumn(600, chainTokens(330));
    EXPECT_FALSE(readWith(longColumn, small, error, book));
    EXPECT_NE(error.find("characters to check, more than a file of " + std::to_string(longColumn.size()) +
                         " bytes holds"),
              std::string::npos)
        << error;
}

}  // namespace
}  // namespace xls_test
