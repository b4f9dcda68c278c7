// Reading parts of a file: one sheet, a band of rows, the sheet names alone;
// files from a path; the "Book" stream name older writers use.
#include "record_fixture.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

// Each of the three sheets holds the numbers 0 to 9 in column A, row r holding r, so a loaded
// cell's value shows which row it came from.
std::vector<char> threeSheets() {
    BookPtr book = newBook();
    for (const wchar_t* name : {L"One", L"Two", L"Three"}) {
        libxl::Sheet* s = book->addSheet(name);
        for (int r = 0; r < 10; ++r) s->writeNum(r, 0, r);
    }
    return saveToMemory(*book);
}

TEST(PartialLoad, OneSheetAndARowBand) {
    std::vector<char> bytes = threeSheets();
    BookPtr book = newBook();
    // Sheet index 1 and rows 2 to 4: every sheet is still listed, but only "Two" gets cells.
    // nextRow(-1) gives the first row and -1 means none, so rows 2 through 4 are read inclusive:
    // row 4 holds 4 and nothing follows it.
    ASSERT_TRUE(book->loadRaw(bytes.data(), unsigned(bytes.size()), 1, 2, 4)) << book->errorMessage();
    ASSERT_EQ(3, book->sheetCount());
    EXPECT_EQ(-1, book->getSheet(0)->nextRow(-1));
    libxl::Sheet* two = book->getSheet(1);
    EXPECT_EQ(2, two->nextRow(-1));
    EXPECT_EQ(4, two->readNum(4, 0));
    EXPECT_EQ(-1, two->nextRow(4));
    EXPECT_EQ(-1, book->getSheet(2)->nextRow(-1));
}

TEST(PartialLoad, SheetNamesOnly) {
    std::vector<char> bytes = threeSheets();
    BookPtr book = newBook();
    // Only the sheet list is read, yet the count and names in file order match a full load.
    ASSERT_TRUE(book->loadInfoRaw(bytes.data(), unsigned(bytes.size()))) << book->errorMessage();
    ASSERT_EQ(3, book->sheetCount());
    EXPECT_STREQ(L"Three", book->getSheetName(2));
}

TEST(PartialLoad, SaveAndLoadThroughAPath) {
    BookPtr book = newBook();
    book->addSheet(L"Disk")->writeStr(0, 0, L"on disk");
    TempFile file("path.xls");
    ASSERT_TRUE(book->save(file.wpath().c_str())) << book->errorMessage();
    BookPtr loaded = newBook();
    ASSERT_TRUE(loaded->load(file.wpath().c_str())) << loaded->errorMessage();
    EXPECT_STREQ(L"on disk", loaded->getSheet(0)->readStr(0, 0));
}

// A hand-built NUMBER record (row 0, column 0, format 15, value 7) in a compound file whose stream
// is named "Book" instead of "Workbook".
TEST(PartialLoad, BookStreamName) {
    Bytes cells;
    Bytes num;
    put16(num, 0);
    put16(num, 0);
    put16(num, 15);
    putDouble(num, 7);
    record(cells, 0x0203, num);
    std::vector<char> file = wrap(workbookWith({}, cells), "Book");
    BookPtr book = newBook();
    ASSERT_TRUE(book->loadRaw(file.data(), unsigned(file.size()))) << book->errorMessage();
    EXPECT_EQ(7, book->getSheet(0)->readNum(0, 0));
}

}  // namespace
}  // namespace xls_test
