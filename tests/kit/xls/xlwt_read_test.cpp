// The kit reads xls files another program (xlwt) writes at test time.
#include <cmath>

#include "support/independent_readers.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

TEST(XlwtFiles, ReadValuesFormatsAndLayout) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlwt);
    TempFile file("xlwt.xls");
    int status = 0;
    // The script writes the file the book then loads; the ASSERT keeps a failed run from going on
    // to a missing file.
    std::string out = runPython(scriptPath("xlwt_write.py"), file.path(), &status);
    ASSERT_EQ(0, status) << out;

    BookPtr book = newBook();
    std::wstring path = file.wpath();
    ASSERT_TRUE(book->load(path.c_str())) << book->errorMessage();
    ASSERT_EQ(3, book->sheetCount());
    EXPECT_STREQ(L"Other", book->getSheetName(1));
    libxl::Sheet* s = book->getSheet(0);
    EXPECT_EQ(libxl::SHEETSTATE_HIDDEN, book->getSheet(2)->hidden());
    EXPECT_STREQ(L"secret", book->getSheet(2)->readStr(0, 0));

    EXPECT_EQ(42, s->readNum(0, 0));
    EXPECT_EQ(3.25, s->readNum(0, 1));
    // Doubles are compared exactly, so any loss in reading a stored number fails the test.
    EXPECT_EQ(-1e-7, s->readNum(0, 2));
    EXPECT_EQ(123456789.123, s->readNum(0, 3));
    EXPECT_STREQ(L"plain", s->readStr(1, 0));
    libxl::Format* f = nullptr;
    EXPECT_STREQ(L"\u00e9t\u00e9 \u65e5\u672c", s->readStr(1, 1, &f));
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->font());
    EXPECT_TRUE(f->font()->bold());
    EXPECT_TRUE(f->font()->italic());
    EXPECT_EQ(14, f->font()->size());
    EXPECT_STREQ(L"Georgia", f->font()->name());
    EXPECT_EQ(libxl::COLOR_RED, f->font()->color());
    // The file's own palette makes colour 40 red; the book shows the nearest default colour.
    f = s->cellFormat(1, 2);
    ASSERT_TRUE(f && f->font());
    EXPECT_EQ(libxl::COLOR_RED, f->font()->color());
    EXPECT_EQ(libxl::CELLTYPE_BOOLEAN, s->cellType(2, 0));
    EXPECT_TRUE(s->readBool(2, 0));
    EXPECT_FALSE(s->readBool(2, 1));

    EXPECT_TRUE(s->isDate(3, 0));
    int y = 0, m = 0, d = 0;
    ASSERT_TRUE(book->dateUnpack(s->readNum(3, 0), &y, &m, &d));
    EXPECT_EQ(2021, y);
    EXPECT_EQ(3, m);
    EXPECT_EQ(4, d);
    f = s->cellFormat(3, 1);
    ASSERT_TRUE(f);
    // customNumFormat gives null for a built-in format, so either the custom code "#,##0.00" or
    // the built-in NUMFORMAT_NUMBER_SEP_D2 passes.
    const wchar_t* code = book->customNumFormat(f->numFormat());
    if (code) {
        EXPECT_STREQ(L"#,##0.00", code);
    } else {
        EXPECT_EQ(libxl::NUMFORMAT_NUMBER_SEP_D2, f->numFormat());
    }

    ASSERT_TRUE(s->isFormula(4, 0));
    // Formulas read back as text without a leading equals sign.
    EXPECT_STREQ(L"A1*2+B1", s->readFormula(4, 0));
    EXPECT_STREQ(L"\"x\"&A2", s->readFormula(4, 1));
    EXPECT_STREQ(L"SUM(Other!A1:A3)", s->readFormula(4, 2));
    EXPECT_STREQ(L"IF(A1>10,1,0)", s->readFormula(4, 3));

    int r1, r2, c1, c2;
    // Asked at B7, inside the merge, getMerge returns the whole range A7:C8.
    ASSERT_TRUE(s->getMerge(6, 1, &r1, &r2, &c1, &c2));
    EXPECT_EQ(6, r1);
    EXPECT_EQ(7, r2);
    EXPECT_EQ(0, c1);
    EXPECT_EQ(2, c2);
    EXPECT_STREQ(L"merged", s->readStr(6, 0));
    // Width and height pass through unit conversions, so they get a tolerance of 0.01.
    EXPECT_NEAR(20, s->colWidth(5), 0.01);
    EXPECT_NEAR(30, s->rowHeight(8), 0.01);
    int splitRow = -1, splitCol = -1;
    ASSERT_TRUE(s->splitInfo(&splitRow, &splitCol));
    EXPECT_EQ(1, splitRow);
    EXPECT_EQ(0, splitCol);

    // The 500 rows hold 97 distinct repeating texts and halves, which binary stores exactly.
    // ASSERT stops at the first bad row instead of reporting up to a thousand failures.
    for (int r = 20; r < 520; ++r) {
        ASSERT_EQ(L"row " + std::to_wstring(r % 97), std::wstring(s->readStr(r, 0))) << r;
        ASSERT_EQ(r * 0.5, s->readNum(r, 1)) << r;
    }
}

}  // namespace
}  // namespace xls_test
