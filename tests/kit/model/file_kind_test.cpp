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

// Saves a one-cell book of the chosen type to memory and copies the bytes out before the book is
// released on return.
std::string imageOf(bool xlsx) {
    BookPtr book = makeBook(xlsx);
    book->addSheet(L"S")->writeNum(0, 0, 1);
    const char* data = nullptr;
    unsigned size = 0;
    EXPECT_TRUE(book->saveRaw(&data, &size)) << err(*book);
    return std::string(data, size);
}

std::string encryptedImage() {
    // 5000 filler bytes held as the only stream of a compound file, under the name an encrypted
    // xlsx gives its package.
    std::vector<uint8_t> package(5000, 0x5A), out;
    std::string error;
    EXPECT_TRUE(kit::xls::writeCompoundFile("EncryptedPackage", package, out, error)) << error;
    return std::string(out.begin(), out.end());
}

std::string truncatedXlsx() {
    std::string bytes = imageOf(true);
    return bytes.substr(0, bytes.size() / 2);
}

// An xls file whose container is damaged (its FAT named outside the file),
// with a cell holding the name an encrypted xlsx file gives its stream.
std::string damagedXlsNamingEncryptedPackage() {
    BookPtr book = makeBook(false);
    // A character beyond Latin-1 keeps the text in UTF-16 in the file.
    book->addSheet(L"S")->writeStr(0, 0, L"EncryptedPackage \u20AC");
    const char* data = nullptr;
    unsigned size = 0;
    EXPECT_TRUE(book->saveRaw(&data, &size)) << err(*book);
    std::string bytes(data, size);
    // The damage overwrites four bytes at a fixed offset, leaving the image's size unchanged.
    bytes.replace(0x4C, 4, "\x00\xFF\xFF\x00", 4);
    return bytes;
}

void putRecord(std::vector<uint8_t>& stream, uint16_t id, std::vector<uint8_t> body) {
    // Id and body length are written as two little-endian bytes each; a body longer than 65535
    // bytes would have its length cut to 16 bits.
    stream.insert(stream.end(),
                  {uint8_t(id), uint8_t(id >> 8), uint8_t(body.size()), uint8_t(body.size() >> 8)});
    stream.insert(stream.end(), body.begin(), body.end());
}

// A password-protected xls file: FILEPASS follows the globals' BOF.
std::string encryptedXls() {
    std::vector<uint8_t> stream, out;
    std::vector<uint8_t> bof(16, 0);
    // The BOF body is 16 bytes, zero but for these two.
    bof[1] = 0x06;  // BIFF8
    bof[2] = 0x05;  // workbook globals
    putRecord(stream, 0x0809, bof);
    // A FILEPASS body of 54 bytes, each 1.
    putRecord(stream, 0x002F, std::vector<uint8_t>(54, 1));
    // The third record has an empty body.
    putRecord(stream, 0x000A, {});
    std::string error;
    EXPECT_TRUE(kit::xls::writeCompoundFile("Workbook", stream, out, error)) << error;
    return std::string(out.begin(), out.end());
}

// A text with a byte order mark, in UTF-16 of either byte order.
std::string utf16(const std::string& text, bool littleEndian) {
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    // Each character is widened with a zero byte, which gives correct UTF-16 only for ASCII text.
    for (char c : text) out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
}

struct KindCase {
    const char* name;
    bool xlsxBook;
    std::function<std::string()> bytes;
    // Every part must appear in the error message, and no part of never may.
    std::vector<const char*> says;        // each part of the expected message
    std::vector<const char*> never = {};  // parts that would be untrue
};

// Each case loads bytes of one kind into a book of the other kind or of its own, so both the
// detected kind and the book's type shape the message.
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
    {"truncated_xlsx_into_xlsx",
     true,
     truncatedXlsx,
     {"damaged or truncated xlsx (zip) file"},
     {"not a zip archive", "not an xlsx file"}},
    {"truncated_xlsx_into_xls",
     false,
     truncatedXlsx,
     {"not an xls file", "damaged or truncated xlsx (zip) file", "xlsx book"},
     {"an xlsx book reads it"}},
    {"damaged_xls_naming_encrypted_package_into_xls",
     false,
     damagedXlsNamingEncryptedPackage,
     {"damaged compound file"},
     {"encrypted"}},
    {"damaged_xls_naming_encrypted_package_into_xlsx",
     true,
     damagedXlsNamingEncryptedPackage,
     {"not an xlsx file", "damaged xls (compound) file"},
     {"encrypted", "reads it"}},
    {"encrypted_xls_into_xlsx",
     true,
     encryptedXls,
     {"encrypted", "password-protected xls file"},
     {"reads it", "xlsx file"}},
    {"encrypted_xls_into_xls", false, encryptedXls, {"encrypted", "password-protected xls file"}},
    {"utf16_csv_into_xls",
     false,
     [] { return utf16("name,amount\r\nrent,1200\r\n", true); },
     {"not an xls file", "delimited text (CSV) file (UTF-16)"},
     {"compound"}},
    {"utf16_csv_into_xlsx",
     true,
     [] { return utf16("name;amount\r\nrent;1200\r\n", false); },
     {"not an xlsx file", "delimited text (CSV) file (UTF-16)"}},
    {"utf16_text_into_xls",
     false,
     [] { return utf16("just a note\nof two lines\n", true); },
     {"not an xls file", "plain text file (UTF-16)"},
     {"compound"}},
    {"utf16_text_into_xlsx",
     true,
     [] { return utf16("just a note\nof two lines\n", false); },
     {"not an xlsx file", "plain text file (UTF-16)"},
     {"zip"}},
};

class ForeignFile : public testing::TestWithParam<KindCase> {};

void expectSays(libxl::Book& book, const KindCase& c) {
    for (const char* part : c.says) EXPECT_NE(err(book).find(part), std::string::npos) << err(book);
    for (const char* part : c.never) EXPECT_EQ(err(book).find(part), std::string::npos) << err(book);
    // A refused load also leaves the book without sheets.
    EXPECT_EQ(book.sheetCount(), 0);
}

TEST_P(ForeignFile, SaysWhatItIsAndWhatReadsIt) {
    const KindCase& c = GetParam();
    std::string bytes = c.bytes();
    BookPtr book = makeBook(c.xlsxBook);
    // The same bytes go through loadRaw, then load and loadInfo from a file, and each must fail
    // with the same message.
    EXPECT_FALSE(book->loadRaw(bytes.data(), unsigned(bytes.size())));
    expectSays(*book, c);

    // The process id and case name keep the file apart from those of other cases and of test runs
    // at the same time.
    std::string path = testing::TempDir() + "foreign_" + std::to_string(getpid()) + "_" + c.name;
    std::ofstream(path, std::ios::binary) << bytes;
    // Widening char by char is correct only for an ASCII path.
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
    // Opening and flushing without writing leaves a file of zero bytes.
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
        // Cutting a valid image of the book's own kind in half damages it without changing its
        // kind.
        bytes.resize(bytes.size() / 2);
        BookPtr book = makeBook(xlsx);
        EXPECT_FALSE(book->loadRaw(bytes.data(), unsigned(bytes.size())));
        // The codec's own reason is kept, never replaced by a "not an ... file" message.
        EXPECT_EQ(err(*book).find("not an"), std::string::npos) << err(*book);
    }
}

}  // namespace
