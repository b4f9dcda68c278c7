// A formula naming a sheet the book does not have: an xls file keeps the
// formula with #REF! where the reference was, and its cached result, as Excel
// keeps a reference whose sheet was deleted; never a blank cell. An xlsx book
// keeps the text as written.
#include "support/independent_readers.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

struct MissingSheetFormula {
    int col;
    const wchar_t* written;
    const wchar_t* saved;
};

const MissingSheetFormula kFormulas[] = {
    {0, L"Missing!A1*2", L"#REF!*2"},
    {1, L"SUM('Gone sheet'!A1:B2)+1", L"SUM(#REF!)+1"},
    {2, L"Missing!Rate&\"x\"", L"#REF!&\"x\""},
    {3, L"S!A1+Missing!C3", L"S!A1+#REF!"},
};

TEST(MissingSheetFormula, SavedAsRefErrorsWithTheirResults) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    ZXL_REQUIRE_READER(zxl_test::Reader::ParseExcel);
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    ASSERT_TRUE(s->writeFormula(0, kFormulas[0].col, kFormulas[0].written)) << book->errorMessage();
    ASSERT_TRUE(s->writeFormulaNum(0, kFormulas[1].col, kFormulas[1].written, 7)) << book->errorMessage();
    ASSERT_TRUE(s->writeFormulaStr(0, kFormulas[2].col, kFormulas[2].written, L"cached"))
        << book->errorMessage();
    ASSERT_TRUE(s->writeFormulaBool(0, kFormulas[3].col, kFormulas[3].written, true)) << book->errorMessage();
    EXPECT_STREQ(s->readFormula(0, 0), L"Missing!A1*2");  // the book keeps the text until saved
    TempFile file("missing_sheet.xls");
    ASSERT_TRUE(book->save(file.wpath().c_str())) << book->errorMessage();

    BookPtr loaded = newBook();
    ASSERT_TRUE(loaded->load(file.wpath().c_str())) << loaded->errorMessage();
    libxl::Sheet* t = loaded->getSheet(0);
    for (const MissingSheetFormula& f : kFormulas) {
        EXPECT_TRUE(t->isFormula(0, f.col)) << f.col;
        EXPECT_STREQ(t->readFormula(0, f.col), f.saved);
    }
    EXPECT_EQ(t->readNum(0, 1), 7);
    EXPECT_STREQ(t->readStr(0, 2), L"cached");
    EXPECT_TRUE(t->readBool(0, 3));

    int status = 0;
    std::string xlrd = runPython(scriptPath("xlrd_dump.py"), file.path(), &status);
    ASSERT_EQ(status, 0) << xlrd;
    EXPECT_NE(xlrd.find("cell S!B1 number 7.0 fmt="), std::string::npos) << xlrd;
    EXPECT_NE(xlrd.find("cell S!C1 string cached fmt="), std::string::npos) << xlrd;
    EXPECT_NE(xlrd.find("cell S!D1 boolean 1 fmt="), std::string::npos) << xlrd;
    std::string parseExcel = runScript("perl", scriptPath("parseexcel_dump.pl"), file.path(), &status);
    ASSERT_EQ(status, 0) << parseExcel;
    EXPECT_NE(parseExcel.find("cell S!B1 7 font_color="), std::string::npos) << parseExcel;
    EXPECT_NE(parseExcel.find("cell S!C1 cached font_color="), std::string::npos) << parseExcel;
}

// A sheet of an xlsx book whose formulas name a sheet only that book had,
// copied into an xls book, is saved the same way; the xlsx book keeps the text.
TEST(MissingSheetFormula, SheetCopiedFromAnXlsxBook) {
    BookPtr xlsx(xlCreateXMLBookW());
    libxl::Sheet* source = xlsx->addSheet(L"Data");
    ASSERT_TRUE(xlsx->addSheet(L"xx"));
    ASSERT_TRUE(source->writeFormulaNum(0, 0, L"'xx'!A1*2", 6)) << xlsx->errorMessage();
    ASSERT_TRUE(xlsx->delSheet(1));
    EXPECT_STREQ(source->readFormula(0, 0), L"#REF!*2");  // the book's own sheet deleted: #REF! at once
    ASSERT_TRUE(source->writeFormulaNum(1, 0, L"'xx'!A1*2", 6)) << xlsx->errorMessage();
    EXPECT_STREQ(source->readFormula(1, 0), L"'xx'!A1*2");

    BookPtr xls = newBook();
    libxl::Sheet* copy = xls->addSheet(L"Copy", source);
    ASSERT_NE(copy, nullptr) << xls->errorMessage();
    std::vector<char> bytes = saveToMemory(*xls);
    ASSERT_FALSE(bytes.empty());
    BookPtr loaded = loadFromMemory(bytes);
    libxl::Sheet* t = loaded->getSheet(0);
    for (int row : {0, 1}) {
        EXPECT_STREQ(t->readFormula(row, 0), L"#REF!*2") << row;
        EXPECT_EQ(t->readNum(row, 0), 6) << row;
    }

    const char* data = nullptr;
    unsigned size = 0;
    ASSERT_TRUE(xlsx->saveRaw(&data, &size)) << xlsx->errorMessage();
    BookPtr reloaded(xlCreateXMLBookW());
    ASSERT_TRUE(reloaded->loadRaw(data, size)) << reloaded->errorMessage();
    EXPECT_STREQ(reloaded->getSheet(0)->readFormula(1, 0), L"'xx'!A1*2");
}

}  // namespace
}  // namespace xls_test
