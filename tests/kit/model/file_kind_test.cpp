// A file that a book cannot read because it is of another kind says what it
// is and which book type reads it, through load, loadRaw and loadInfo.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "book_fixture.h"
#include "kit/xls/compound_file.h"

using namespace kit_model_test;

namespace {

std::string imageOf(bool xlsx) {
    BookPtr book = makeBook(xlsx);
    book->addSheet(L"S")->writeNum(0, 0, 1);
    const char* data = nullptr;
    unsigned size = 0;
    EXPECT_TRUE(book->saveRaw(&data, &size)) << err(*book);
    return std::string(data, size);
}

std::string encryptedImage() {
    std::vector<uint8_t> package(5000, 0x5A), out;
    std::string error;
    EXPECT_TRUE(kit::xls::writeCompoundFile("EncryptedPackage", package, out, error)) << error;
    return std::string(out.begin(), out.end());
}

struct KindCase {
    const char* name;
    bool xlsxBook;
    std::function<std::string()> bytes;
    std::vector<const char*> says;  // each part of the expected message
};

const KindCase kCases[] = {
    {"xlsx_into_xls",
     false,
     [] { return imageOf(true); },
     {"not an xls file", "xlsx (zip)", "an xlsx book reads it"}},
    {"xls_into_xlsx",
     true,
     [] { return imageOf(false); },
     {"not an xlsx file", "xls (compound)", "an xls book reads it"}},
    {"csv_into_xls", false, [] { return std::string("name,amount\nrent,1200\n"); }, {"delimited text (CSV)"}},
    {"semicolon_csv_into_xlsx",
     true,
     [] { return std::string("\xEF\xBB\xBFname;amount\r\nrent;1200\r\n"); },
     {"not an xlsx file", "delimited text (CSV)", "xls and xlsx workbooks only"}},
    {"plain_text_into_xls", false, [] { return std::string("just a note\nof two lines\n"); }, {"plain text"}},
    {"html_into_xls",
     false,
     [] { return std::string("<!DOCTYPE html>\n<HTML><table></table></HTML>"); },
     {"HTML"}},
    {"xml_into_xlsx",
     true,
     [] { return std::string("<?xml version=\"1.0\"?><Workbook/>"); },
     {"an XML file"}},
    {"encrypted_into_xlsx", true, encryptedImage, {"encrypted"}},
    {"encrypted_into_xls", false, encryptedImage, {"encrypted"}},
};

class ForeignFile : public testing::TestWithParam<KindCase> {};

void expectSays(libxl::Book& book, const KindCase& c) {
    for (const char* part : c.says) EXPECT_NE(err(book).find(part), std::string::npos) << err(book);
    EXPECT_EQ(book.sheetCount(), 0);
}

TEST_P(ForeignFile, SaysWhatItIsAndWhatReadsIt) {
    const KindCase& c = GetParam();
    std::string bytes = c.bytes();
    BookPtr book = makeBook(c.xlsxBook);
    EXPECT_FALSE(book->loadRaw(bytes.data(), unsigned(bytes.size())));
    expectSays(*book, c);

    std::string path = testing::TempDir() + "foreign_" + std::to_string(getpid()) + "_" + c.name;
    std::ofstream(path, std::ios::binary) << bytes;
    std::wstring wpath(path.begin(), path.end());
    EXPECT_FALSE(book->load(wpath.c_str()));
    expectSays(*book, c);
    EXPECT_FALSE(book->loadInfo(wpath.c_str()));
    expectSays(*book, c);
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignFile, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ForeignFile, AnEmptyFileSaysSo) {
    std::string path = testing::TempDir() + "empty_" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary).flush();
    std::wstring wpath(path.begin(), path.end());
    for (bool xlsx : {false, true}) {
        BookPtr book = makeBook(xlsx);
        EXPECT_FALSE(book->load(wpath.c_str()));
        EXPECT_STREQ(book->errorMessage(), "the file is empty");
    }
    std::remove(path.c_str());
}

// A damaged file of the book's own kind keeps the codec's precise reason.
TEST(ForeignFile, DamageInTheBooksOwnFormatKeepsTheCodecsReason) {
    for (bool xlsx : {false, true}) {
        std::string bytes = imageOf(xlsx);
        bytes.resize(bytes.size() / 2);
        BookPtr book = makeBook(xlsx);
        EXPECT_FALSE(book->loadRaw(bytes.data(), unsigned(bytes.size())));
        EXPECT_EQ(err(*book).find("not an"), std::string::npos) << err(*book);
    }
}

}  // namespace
