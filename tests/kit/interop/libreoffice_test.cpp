// LibreOffice, a reader independent of ours, opens the files the kit writes:
// each book is converted to CSV by a headless soffice and the displayed values
// are compared, formulas included (LibreOffice recalculates them on load).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interop_support.h"
#include "libxl.h"
#include "support/independent_readers.h"

namespace interop_test {
namespace {

// Converts the workbook's first sheet to CSV; empty text when soffice fails.
std::string convertToCsv(const std::string& dir, const std::string& file) {
    if (!sofficeConvert(dir, file, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true",
                        dir + "/csv"))
        return {};
    return readFile(dir + "/csv/" + file.substr(0, file.rfind('.')) + ".csv");
}

void fill(libxl::Book& book) {
    libxl::Sheet* sheet = book.addSheet(L"Report");
    ASSERT_NE(sheet, nullptr);
    libxl::Format* money = book.addFormat();
    money->setNumFormat(book.addCustomNumFormat(L"0.00\" EUR\""));
    libxl::Format* date = book.addFormat();
    date->setNumFormat(book.addCustomNumFormat(L"yyyy-mm-dd"));
    libxl::Format* percent = book.addFormat();
    percent->setNumFormat(libxl::NUMFORMAT_PERCENT);
    sheet->writeStr(0, 0, L"Item");
    sheet->writeStr(0, 1, L"Price");
    sheet->writeStr(0, 2, L"When");
    sheet->writeStr(0, 3, L"Share");
    sheet->writeStr(1, 0, L"caf\u00e9 \"quoted\"");
    sheet->writeNum(1, 1, 12.5, money);
    sheet->writeNum(1, 2, book.datePack(2024, 2, 29), date);
    sheet->writeNum(1, 3, 0.25, percent);
    sheet->writeStr(2, 0, L"second");
    sheet->writeNum(2, 1, 7.25, money);
    sheet->writeNum(2, 2, book.datePack(1900, 3, 1), date);
    sheet->writeBool(2, 3, true);
    sheet->writeStr(3, 0, L"Total");
    ASSERT_TRUE(sheet->writeFormula(3, 1, L"SUM(B2:B3)", money));
    ASSERT_TRUE(sheet->writeFormula(3, 2, L"IF(B4>10,\"big\",\"small\")"));
    ASSERT_TRUE(sheet->writeFormula(3, 3, L"ROUND(AVERAGE(B2:B3)*2,1)"));
}

class LibreOfficeReads : public ::testing::TestWithParam<bool> {};

TEST_P(LibreOfficeReads, DisplayedValuesAndRecalculatedFormulas) {
    ZXL_REQUIRE_READER(zxl_test::Reader::LibreOffice);
    bool xlsx = GetParam();
    BookPtr book(xlsx ? xlCreateXMLBookW() : xlCreateBookW());
    ASSERT_NE(book, nullptr);
    fill(*book);
    std::string dir = freshDir(xlsx ? "lo_xlsx" : "lo_xls");
    std::string file = xlsx ? "book.xlsx" : "book.xls";
    std::wstring path(dir.begin(), dir.end());
    path += xlsx ? L"/book.xlsx" : L"/book.xls";
    ASSERT_TRUE(book->save(path.c_str())) << book->errorMessage();

    std::string csv = convertToCsv(dir, file);
    ASSERT_FALSE(csv.empty()) << readFile(dir + "/soffice.log");
    // LibreOffice shows an xls boolean as its number, whoever wrote the file.
    std::string expected =
        std::string("Item,Price,When,Share\n") + "\"caf\xc3\xa9 \"\"quoted\"\"\",12.50 EUR,2024-02-29,25%\n" +
        "second,7.25 EUR,1900-03-01," + (xlsx ? "TRUE" : "1") + "\n" + "Total,19.75 EUR,big,19.8\n";
    EXPECT_EQ(csv, expected);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, LibreOfficeReads, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "xlsx" : "xls"; });

// Saves the book as <name>.xls or .xlsx in a folder of its own and converts it;
// csv stays empty when either fails.
void saveAsCsv(libxl::Book& book, const std::string& name, std::string& csv) {
    const std::string dir = ::testing::TempDir() + "lo_" + name + (book.isXlsx() ? "_xlsx" : "_xls");
    const std::string file = name + (book.isXlsx() ? ".xlsx" : ".xls");
    ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
    const std::string path = dir + "/" + file;
    ASSERT_TRUE(book.save(std::wstring(path.begin(), path.end()).c_str())) << book.errorMessage();
    EXPECT_STREQ(book.errorMessage(), "ok");
    csv = convertToCsv(dir, file);
    ASSERT_FALSE(csv.empty()) << readFile(dir + "/soffice.log");
}

// Formulas that use names standing for a constant, a calculation and one
// cell: LibreOffice resolves each name in the file and calculates with it.
TEST_P(LibreOfficeReads, NamesOfEveryKindResolve) {
    ZXL_REQUIRE_READER(zxl_test::Reader::LibreOffice);
    BookPtr book(GetParam() ? xlCreateXMLBookW() : xlCreateBookW());
    libxl::Sheet* sheet = book->addSheet(L"Data");
    ASSERT_NE(sheet, nullptr);
    sheet->writeNum(0, 0, 10);
    sheet->writeNum(0, 1, 4);
    ASSERT_TRUE(book->setDefinedName(L"rate", L"0.25"));
    ASSERT_TRUE(book->setDefinedName(L"twice", L"Data!$A$1*2"));
    ASSERT_TRUE(book->setDefinedName(L"both", L"Data!$A$1,Data!$B$1"));
    ASSERT_TRUE(sheet->setNamedRange(L"four", 0, 0, 1, 1, libxl::SCOPE_WORKBOOK));
    ASSERT_TRUE(sheet->writeFormula(0, 2, L"rate*twice"));
    ASSERT_TRUE(sheet->writeFormula(0, 3, L"four+1"));
    ASSERT_TRUE(sheet->writeFormula(0, 4, L"SUM(both)"));
    std::string csv;
    ASSERT_NO_FATAL_FAILURE(saveAsCsv(*book, "names", csv));
    EXPECT_EQ(csv, "10,4,5,5,14\n");
}

// An xls book holding texts beyond the BMP long enough to continue across
// records, pairs landing at each offset, in a font of an RGB colour:
// LibreOffice reads it and writes it again as xlsx, which then holds the same
// texts and the nearest palette colour.
TEST(LibreOfficeReadsXls, TextsBeyondTheBmpAndRgbColours) {
    ZXL_REQUIRE_READER(zxl_test::Reader::LibreOffice);
    BookPtr book(xlCreateBookW());
    book->setRgbMode(true);
    libxl::Sheet* sheet = book->addSheet(L"Text");
    ASSERT_NE(sheet, nullptr);
    libxl::Font* font = book->addFont();
    font->setColor(book->colorPack(250, 5, 5));
    libxl::Format* reddish = book->addFormat();
    reddish->setFont(font);
    std::vector<std::wstring> texts;
    for (int lead = 0; lead < 4; ++lead) {
        texts.push_back(std::wstring(std::size_t(lead), L'x') + std::wstring(4200, wchar_t(0x1F600)));
        ASSERT_TRUE(sheet->writeStr(lead, 0, texts.back().c_str(), reddish));
    }
    const std::string dir = freshDir("lo_non_bmp");
    const std::string path = dir + "/book.xls";
    ASSERT_TRUE(book->save(std::wstring(path.begin(), path.end()).c_str())) << book->errorMessage();
    ASSERT_TRUE(sofficeConvert(dir, "book.xls", "xlsx", dir + "/out")) << readFile(dir + "/soffice.log");

    std::string why;
    BookPtr back = loadBook(dir + "/out/book.xlsx", true, why);
    ASSERT_TRUE(back) << why;
    libxl::Sheet* read = back->getSheet(0);
    ASSERT_NE(read, nullptr);
    for (int row = 0; row < 4; ++row) {
        const wchar_t* text = read->readStr(row, 0);
        ASSERT_NE(text, nullptr) << "row " << row;
        EXPECT_TRUE(text == texts[std::size_t(row)]) << "row " << row;
    }
    libxl::Format* format = read->cellFormat(0, 0);
    ASSERT_TRUE(format && format->font());
    EXPECT_EQ(format->font()->color(), libxl::COLOR_RED);
}

}  // namespace
}  // namespace interop_test
