// Formula cells as other programs write them: shared formulas (SHRFMLA with
// PtgExp), array formulas (ARRAY), cached strings in STRING records; and a
// formula the xls format cannot hold keeps its value.
#include "record_fixture.h"
#include "support/independent_readers.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

// FORMULA record: cell, XF 15, the 8 bytes of its result, the tokens.
Bytes formulaRecord(int row, int col, const Bytes& result, const Bytes& rgce) {
    Bytes b;
    put16(b, unsigned(row));
    put16(b, unsigned(col));
    put16(b, 15);
    b.insert(b.end(), result.begin(), result.end());
    put16(b, 0);
    put32(b, 0);
    put16(b, unsigned(rgce.size()));
    b.insert(b.end(), rgce.begin(), rgce.end());
    return b;
}

// A cached number, or a text that follows in a STRING record.
Bytes formula(int row, int col, double cached, const Bytes& rgce, bool stringResult = false) {
    Bytes result;
    if (stringResult) {
        result = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    } else {
        putDouble(result, cached);
    }
    return formulaRecord(row, col, result, rgce);
}

// A cached boolean (kind 1) or error (kind 2) with its byte.
Bytes formulaResult(int row, int col, uint8_t kind, uint8_t value, const Bytes& rgce) {
    return formulaRecord(row, col, {kind, 0, value, 0, 0, 0, 0xFF, 0xFF}, rgce);
}

Bytes ptgExp(int row, int col) {
    Bytes b{0x01};
    put16(b, unsigned(row));
    put16(b, unsigned(col));
    return b;
}

Bytes number(int row, int col, double v) {
    Bytes b;
    put16(b, unsigned(row));
    put16(b, unsigned(col));
    put16(b, 15);
    putDouble(b, v);
    return b;
}

TEST(FormulaRecords, SharedArrayAndStringResults) {
    Bytes cells;
    record(cells, 0x0203, number(0, 0, 1));
    record(cells, 0x0203, number(1, 0, 2));
    // B1:B2 share "A<row>*2": PtgRefN one column left, PtgInt 2, PtgMul.
    record(cells, 0x0006, formula(0, 1, 2, ptgExp(0, 1)));
    Bytes shr;
    put16(shr, 0);
    put16(shr, 1);
    shr.push_back(1);
    shr.push_back(1);
    shr.push_back(0);
    shr.push_back(2);
    Bytes tokens{0x2C, 0, 0, 0xFF, 0xC0, 0x1E, 2, 0, 0x05};
    put16(shr, unsigned(tokens.size()));
    shr.insert(shr.end(), tokens.begin(), tokens.end());
    record(cells, 0x04BC, shr);
    record(cells, 0x0006, formula(1, 1, 4, ptgExp(0, 1)));
    // C1:C2 hold the array formula "A1:A2"; C2 keeps its value.
    record(cells, 0x0006, formula(0, 2, 1, ptgExp(0, 2)));
    Bytes arr;
    put16(arr, 0);
    put16(arr, 1);
    arr.push_back(2);
    arr.push_back(2);
    put16(arr, 0);
    put32(arr, 0);
    Bytes area{0x65, 0, 0, 1, 0, 0, 0xC0, 0, 0xC0};
    put16(arr, unsigned(area.size()));
    arr.insert(arr.end(), area.begin(), area.end());
    record(cells, 0x0221, arr);
    record(cells, 0x0006, formula(1, 2, 2, ptgExp(0, 2)));
    // D1 = "x"&"y" with its text in the following STRING record.
    Bytes concat{0x17, 1, 0, 'x', 0x17, 1, 0, 'y', 0x08};
    record(cells, 0x0006, formula(0, 3, 0, concat, true));
    record(cells, 0x0207, {2, 0, 0, 'x', 'y'});

    std::vector<char> file = wrap(workbookWith({}, cells));
    ASSERT_FALSE(file.empty());
    BookPtr book = newBook();
    ASSERT_TRUE(book->loadRaw(file.data(), unsigned(file.size()))) << book->errorMessage();
    libxl::Sheet* s = book->getSheet(0);
    ASSERT_TRUE(s);
    EXPECT_STREQ(L"A1*2", s->readFormula(0, 1));
    EXPECT_EQ(2, s->readNum(0, 1));
    EXPECT_STREQ(L"A2*2", s->readFormula(1, 1));
    EXPECT_EQ(4, s->readNum(1, 1));
    EXPECT_STREQ(L"A1:A2", s->readFormula(0, 2));
    EXPECT_NE(dump(*book).find("S!C1 formula \"A1:A2\" number 1 array=C1:C2"), std::string::npos)
        << dump(*book);
    EXPECT_FALSE(s->isFormula(1, 2));
    EXPECT_EQ(2, s->readNum(1, 2));
    EXPECT_STREQ(L"\"x\"&\"y\"", s->readFormula(0, 3));
    EXPECT_EQ(libxl::CELLTYPE_STRING, s->cellType(0, 3));
    EXPECT_STREQ(L"xy", s->readStr(0, 3));
}

// Error and boolean results are kept as the formula's result, not dropped,
// and written back so that xlrd reads them, not an empty text. An error code
// the formats do not know leaves the formula without a result.
TEST(FormulaRecords, ErrorAndBooleanResultsAreKept) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    const Bytes divide{0x1E, 1, 0, 0x1E, 0, 0, 0x06};   // 1/0
    const Bytes greater{0x1E, 1, 0, 0x1E, 0, 0, 0x0D};  // 1>0
    Bytes cells;
    record(cells, 0x0006, formulaResult(0, 0, 2, 0x07, divide));
    record(cells, 0x0006, formulaResult(0, 1, 1, 1, greater));
    record(cells, 0x0006, formulaResult(0, 2, 2, 0x2A, divide));
    record(cells, 0x0006, formulaResult(0, 3, 2, 0x2B, divide));
    std::vector<char> file = wrap(workbookWith({}, cells));
    ASSERT_FALSE(file.empty());
    BookPtr book = newBook();
    ASSERT_TRUE(book->loadRaw(file.data(), unsigned(file.size()))) << book->errorMessage();
    libxl::Sheet* s = book->getSheet(0);
    EXPECT_STREQ(L"1/0", s->readFormula(0, 0));
    EXPECT_EQ(libxl::CELLTYPE_ERROR, s->cellType(0, 0));
    EXPECT_EQ(libxl::ERRORTYPE_DIV_0, s->readError(0, 0));
    EXPECT_STREQ(L"1>0", s->readFormula(0, 1));
    EXPECT_EQ(libxl::CELLTYPE_BOOLEAN, s->cellType(0, 1));
    EXPECT_TRUE(s->readBool(0, 1));
    EXPECT_EQ(libxl::ERRORTYPE_NA, s->readError(0, 2));
    EXPECT_STREQ(L"1/0", s->readFormula(0, 3));
    EXPECT_EQ(libxl::CELLTYPE_BLANK, s->cellType(0, 3));

    TempFile saved("results.xls");
    saved.write(saveToMemory(*book));
    BookPtr again = newBook();
    ASSERT_TRUE(again->load(saved.wpath().c_str())) << again->errorMessage();
    EXPECT_EQ(dump(*book), dump(*again));
    std::string out = runPython(scriptPath("xlrd_dump.py"), saved.path());
    for (const char* line : {"cell S!A1 error 7 ", "cell S!B1 boolean 1 ", "cell S!C1 error 42 "})
        EXPECT_NE(std::string::npos, out.find(line)) << line << "\n" << out;
}

TEST(FormulaRecords, FormulaWithoutResultIsMarkedForRecalculation) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    s->writeNum(0, 0, 5);
    ASSERT_TRUE(s->writeFormula(0, 1, L"A1*3"));
    TempFile file("recalc.xls");
    ASSERT_TRUE(book->save(file.wpath().c_str())) << book->errorMessage();
    // xlrd shows the placeholder result; the kit reads the formula back without one.
    std::string out = runPython(scriptPath("xlrd_dump.py"), file.path());
    EXPECT_NE(std::string::npos, out.find("cell S!B1 string  fmt")) << out;
    BookPtr loaded = newBook();
    ASSERT_TRUE(loaded->load(file.wpath().c_str())) << loaded->errorMessage();
    EXPECT_STREQ(L"A1*3", loaded->getSheet(0)->readFormula(0, 1));
    EXPECT_EQ(libxl::CELLTYPE_BLANK, loaded->getSheet(0)->cellType(0, 1));
}

TEST(FormulaRecords, UndefinedNameGetsANameWithoutDefinition) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    ASSERT_TRUE(s->writeFormula(0, 0, L"Missing*2+Missing"));
    TempFile file("undefined.xls");
    ASSERT_TRUE(book->save(file.wpath().c_str())) << book->errorMessage();
    std::string out = runPython(scriptPath("xlrd_dump.py"), file.path());
    EXPECT_NE(std::string::npos, out.find("name \"Missing\" scope=-1 hidden=0 area=\n")) << out;
    BookPtr loaded = newBook();
    ASSERT_TRUE(loaded->load(file.wpath().c_str())) << loaded->errorMessage();
    EXPECT_STREQ(L"Missing*2+Missing", loaded->getSheet(0)->readFormula(0, 0));
    EXPECT_EQ(0, loaded->getSheet(0)->namedRangeSize());
}

TEST(FormulaRecords, FormulaTheFormatCannotHoldKeepsItsValue) {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    ASSERT_TRUE(s);
    // Rows beyond the 65,536 of an xls sheet.
    ASSERT_TRUE(s->writeFormulaNum(0, 0, L"A70000+1", 5)) << book->errorMessage();
    ASSERT_TRUE(s->writeFormula(0, 1, L"B70000")) << book->errorMessage();
    std::vector<char> bytes = saveToMemory(*book);
    ASSERT_FALSE(bytes.empty());
    BookPtr loaded = loadFromMemory(bytes);
    libxl::Sheet* t = loaded->getSheet(0);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->isFormula(0, 0));
    EXPECT_EQ(5, t->readNum(0, 0));
    EXPECT_EQ(libxl::CELLTYPE_BLANK, t->cellType(0, 1));
}

}  // namespace
}  // namespace xls_test
