// A sheet copied into a book of the other date system shows the same dates:
// numbers under formats showing a day (cached formula results too) move to
// the book's system, other numbers stay; the saved files agree in both
// formats, as openpyxl and xlrd read them. A date the book's system cannot
// hold refuses the copy and leaves the book as it was.
#include <gtest/gtest.h>

#include <string>

#include "support/independent_readers.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

struct Direction {
    bool from1904;
    bool toXlsx;
};

// A sheet "Data" of a book of the given system: A1 a date, B1 a formula
// whose cached result is that date, C1 the same number under a number
// format, D1 a time alone, E1 a date with its time, F1 minutes and seconds.
libxl::Sheet* fillSource(libxl::Book& book, bool date1904) {
    book.setDate1904(date1904);
    libxl::Sheet* sheet = book.addSheet(L"Data");
    libxl::Format* date = book.addFormat();
    date->setNumFormat(libxl::NUMFORMAT_DATE);
    libxl::Format* stamp = book.addFormat();
    stamp->setNumFormat(book.addCustomNumFormat(L"yyyy-mm-dd hh:mm"));
    libxl::Format* time = book.addFormat();
    time->setNumFormat(book.addCustomNumFormat(L"h:mm"));
    libxl::Format* minutes = book.addFormat();
    minutes->setNumFormat(book.addCustomNumFormat(L"mm:ss"));
    libxl::Format* number = book.addFormat();
    number->setNumFormat(libxl::NUMFORMAT_NUMBER_D2);
    const double day = book.datePack(2024, 1, 2);
    sheet->writeNum(0, 0, day, date);
    sheet->writeFormulaNum(0, 1, L"A1", day, date);
    sheet->writeNum(0, 2, 45000, number);
    sheet->writeNum(0, 3, 0.75, time);
    sheet->writeNum(0, 4, book.datePack(2024, 1, 2, 6, 0), stamp);
    sheet->writeNum(0, 5, 0.0625, minutes);
    return sheet;
}

std::string shownDate(libxl::Book& book, libxl::Sheet& sheet, int col) {
    int y = 0, m = 0, d = 0, h = 0;
    if (!book.dateUnpack(sheet.readNum(0, col), &y, &m, &d, &h)) return "no date";
    return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d) + " " + std::to_string(h);
}

const char* kOpenpyxlCheck = R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Copy"]
for ref in ("A1", "B1", "C1", "D1", "E1", "F1"):
    print(ref, ws[ref].value)
)PY";

const char* kXlrdCheck = R"PY(
import sys, xlrd
wb = xlrd.open_workbook(sys.argv[1])
sh = wb.sheet_by_name("Copy")
for col in (0, 1, 4):
    print(xlrd.xldate_as_tuple(sh.cell_value(0, col), wb.datemode))
for col in (2, 3, 5):
    print(sh.cell_value(0, col))
)PY";

class SheetCopyDates : public testing::TestWithParam<Direction> {};

TEST_P(SheetCopyDates, TheCopyShowsTheSameDates) {
    const Direction d = GetParam();
    BookPtr source = newBook();
    libxl::Sheet* original = fillSource(*source, d.from1904);
    BookPtr target(d.toXlsx ? xlCreateXMLBookW() : xlCreateBookW());
    target->setDate1904(!d.from1904);
    libxl::Sheet* copy = target->addSheet(L"Copy", original);
    ASSERT_TRUE(copy) << target->errorMessage();

    for (int col : {0, 1}) EXPECT_EQ(shownDate(*target, *copy, col), "2024-1-2 0") << col;
    EXPECT_EQ(shownDate(*target, *copy, 4), "2024-1-2 6");
    EXPECT_EQ(copy->readNum(0, 2), 45000);
    EXPECT_EQ(copy->readNum(0, 3), 0.75);
    EXPECT_EQ(copy->readNum(0, 5), 0.0625);

    std::string path = tempPath(std::string("copied_dates_") + (d.from1904 ? "from1904" : "from1900") +
                                (d.toXlsx ? ".xlsx" : ".xls"));
    ASSERT_TRUE(target->save(std::wstring(path.begin(), path.end()).c_str())) << target->errorMessage();
    std::string output;
    if (d.toXlsx) {
        ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
        ASSERT_EQ(runPython(kOpenpyxlCheck, {path}, output), 0) << output;
        EXPECT_EQ(output,
                  "A1 2024-01-02 00:00:00\nB1 =A1\nC1 45000\nD1 18:00:00\nE1 2024-01-02 06:00:00\nF1 "
                  "01:30:00\n");
    } else {
        ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
        ASSERT_EQ(runPython(kXlrdCheck, {path}, output), 0) << output;
        EXPECT_EQ(
            output,
            "(2024, 1, 2, 0, 0, 0)\n(2024, 1, 2, 0, 0, 0)\n(2024, 1, 2, 6, 0, 0)\n45000.0\n0.75\n0.0625\n");
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, SheetCopyDates,
                         testing::Values(Direction{true, true}, Direction{true, false},
                                         Direction{false, true}, Direction{false, false}),
                         [](const testing::TestParamInfo<Direction>& info) {
                             return std::string(info.param.from1904 ? "From1904" : "From1900") +
                                    (info.param.toXlsx ? "ToXlsx" : "ToXls");
                         });

TEST(SheetCopyDates, ADateThe1904SystemCannotHoldRefusesTheCopy) {
    BookPtr source = newBook();
    libxl::Sheet* original = fillSource(*source, false);
    libxl::Format* date = original->cellFormat(0, 0);
    original->writeNum(3, 2, source->datePack(1903, 12, 31), date);
    BookPtr target = newBook();
    target->setDate1904(true);
    ASSERT_TRUE(target->addSheet(L"Kept"));
    const int formats = target->formatSize();
    EXPECT_FALSE(target->addSheet(L"Copy", original));
    EXPECT_STREQ(target->errorMessage(),
                 "the sheet to copy holds a date outside this book's 1904 date system (1904-01-01 to "
                 "9999-12-31) in cell C4");
    EXPECT_EQ(target->sheetCount(), 1);
    EXPECT_EQ(target->formatSize(), formats);

    // Its first day comes over.
    original->writeNum(3, 2, source->datePack(1904, 1, 1), date);
    libxl::Sheet* copy = target->addSheet(L"Copy", original);
    ASSERT_TRUE(copy) << target->errorMessage();
    EXPECT_EQ(copy->readNum(3, 2), 0);
}

}  // namespace
