// ROW records: a row without a height of its own is written at the sheet's
// default height, which every reader shows as such, and a row's own height
// stays its own.
#include "support/independent_readers.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

TEST(RowRecords, RowsAtTheDefaultHeightReadAsThatHeight) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    ZXL_REQUIRE_READER(zxl_test::Reader::ParseExcel);
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    libxl::Format* bold = book->addFormat();
    ASSERT_TRUE(s->writeNum(0, 0, 1));  // cells only
    ASSERT_TRUE(s->setRow(1, 30));      // a height of its own
    ASSERT_TRUE(s->writeNum(1, 0, 2));
    ASSERT_TRUE(s->setRow(2, -1, bold));           // a format, no height
    ASSERT_TRUE(s->setRow(3, -1, nullptr, true));  // hidden, no height
    ASSERT_TRUE(s->writeNum(4, 1, 5));
    const double fallback = s->defaultRowHeight();  // 12.75 points in an xls book
    TempFile file("rows.xls");
    ASSERT_TRUE(book->save(file.wpath().c_str())) << book->errorMessage();

    struct Row {
        int row;
        double points;
    };
    const Row rows[] = {{0, fallback}, {1, 30}, {2, fallback}, {4, fallback}};
    int status = 0;
    std::string parseExcel = runScript("perl", scriptPath("parseexcel_dump.pl"), file.path(), &status);
    ASSERT_EQ(status, 0) << parseExcel;
    std::string xlrd = runPython(scriptPath("xlrd_dump.py"), file.path(), &status);
    ASSERT_EQ(status, 0) << xlrd;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        std::ostringstream points;
        points << r.points;
        const std::string name = "row S!" + std::to_string(r.row + 1);
        EXPECT_NE(parseExcel.find(name + " height=" + points.str() + "\n"), std::string::npos) << parseExcel;
        EXPECT_NE(xlrd.find(name + " height=" + std::to_string(int(r.points * 20)) + " hidden=0\n"),
                  std::string::npos)
            << xlrd;
    }

    BookPtr loaded = newBook();
    ASSERT_TRUE(loaded->load(file.wpath().c_str())) << loaded->errorMessage();
    libxl::Sheet* t = loaded->getSheet(0);
    for (int row : {0, 2, 3, 4}) {
        double height = -1;  // stays when the row has no settings at all
        t->rowInfo(row, &height, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(height, -1) << row;  // no height of its own
        EXPECT_EQ(t->rowHeight(row), fallback) << row;
    }
    EXPECT_EQ(t->rowHeight(1), 30);
    EXPECT_TRUE(t->rowHidden(3));
}

}  // namespace
}  // namespace xls_test
