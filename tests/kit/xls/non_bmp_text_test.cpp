// Texts with characters beyond the 16-bit plane (surrogate pairs in UTF-16):
// where a long text runs on into CONTINUE records, a pair is never cut
// between two of them, since readers decode each record on its own and refuse
// half a pair; and a half pair alone, in a book or in a file, becomes U+FFFD.
#include "kit/text/utf.h"
#include "record_fixture.h"
#include "support/independent_readers.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

unsigned le16(const uint8_t* p) {
    return unsigned(p[0] | (p[1] << 8));
}

// The units of one record part's characters, after its flag byte.
std::u16string partUnits(const uint8_t* flag, const uint8_t* end, size_t most) {
    const bool wide = *flag & 1;
    std::u16string units;
    for (const uint8_t* p = flag + 1; p + (wide ? 1 : 0) < end && units.size() < most; p += wide ? 2 : 1)
        units.push_back(char16_t(wide ? le16(p) : *p));
    return units;
}

// The text of each STRING record (the cached text of a formula) and of each
// TXO (a comment's text) in a workbook stream, as the parts it is written in.
std::vector<std::vector<std::u16string>> continuedTexts(const std::vector<uint8_t>& stream) {
    std::vector<std::vector<std::u16string>> texts;
    size_t pos = 0;
    auto body = [&](size_t at) { return stream.data() + at + 4; };
    while (pos + 4 <= stream.size()) {
        unsigned id = le16(&stream[pos]), length = le16(&stream[pos + 2]);
        size_t next = pos + 4 + length;
        if (id == 0x0207 || id == 0x01B6) {  // STRING, TXO
            const bool string = id == 0x0207;
            size_t count = string ? le16(body(pos)) : le16(body(pos) + 10);
            std::vector<std::u16string> parts;
            size_t got = 0;
            if (string) {
                parts.push_back(partUnits(body(pos) + 2, body(pos) + length, count));
                got = parts.back().size();
            }
            while (got < count && next + 4 <= stream.size() && le16(&stream[next]) == 0x003C) {
                unsigned partLength = le16(&stream[next + 2]);
                parts.push_back(partUnits(body(next), body(next) + partLength, count - got));
                got += parts.back().size();
                next += 4 + partLength;
            }
            texts.push_back(parts);
        }
        pos = next;
    }
    return texts;
}

std::u16string utf16(const std::wstring& text) {
    std::u16string out;
    for (wchar_t c : text) {
        if (c >= 0x10000) {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

// A text of 4,200 emoji (8,400 units, two records and more) after `offset`
// two-byte characters, which moves every record boundary by one unit.
std::wstring longEmojiText(int offset) {
    return std::wstring(size_t(offset), L'\u0416') + std::wstring(4200, L'\U0001F600') + L"end";
}

class SurrogatePairs : public testing::TestWithParam<int> {};

TEST_P(SurrogatePairs, LongTextsKeepEveryPairWithinOneRecord) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    ZXL_REQUIRE_READER(zxl_test::Reader::ParseExcel);
    const std::wstring text = longEmojiText(GetParam());
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    ASSERT_TRUE(s->writeStr(0, 0, text.c_str()));
    ASSERT_TRUE(s->writeComment(0, 2, text.c_str(), L"Ann"));
    TempFile file("pairs.xls");
    ASSERT_TRUE(book->save(file.wpath().c_str())) << book->errorMessage();

    const std::string utf8 = kit::toUtf8(text);
    {
        SCOPED_TRACE("xlrd");
        int status = 0;
        std::string out = runPython(scriptPath("xlrd_dump.py"), file.path(), &status);
        ASSERT_EQ(status, 0) << out.substr(0, 2000);
        EXPECT_NE(out.find("cell S!A1 string " + utf8 + " fmt="), std::string::npos) << out.substr(0, 2000);
        EXPECT_NE(out.find("note S!C1 \"" + utf8 + "\" author=\"Ann\""), std::string::npos);
    }
    {
        SCOPED_TRACE("Spreadsheet::ParseExcel");
        int status = 0;
        std::string out = runScript("perl", scriptPath("parseexcel_dump.pl"), file.path(), &status);
        ASSERT_EQ(status, 0) << out.substr(0, 2000);
        EXPECT_NE(out.find("cell S!A1 " + utf8 + " font_color="), std::string::npos) << out.substr(0, 2000);
    }

    // A formula's cached text goes into a STRING record, which xlrd cannot
    // read with any character beyond 16 bits: the records are checked here.
    ASSERT_TRUE(s->writeFormulaStr(0, 1, L"A1", text.c_str()));
    std::vector<char> bytes = saveToMemory(*book);
    std::vector<uint8_t> stream;
    std::string error;
    ASSERT_TRUE(kit::xls::readCompoundStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                             {"Workbook"}, stream, error))
        << error;
    std::vector<std::vector<std::u16string>> texts = continuedTexts(stream);
    ASSERT_EQ(texts.size(), 2u);  // the STRING record and the TXO
    for (const std::vector<std::u16string>& parts : texts) {
        EXPECT_GT(parts.size(), 1u);
        std::u16string joined;
        for (const std::u16string& part : parts) {
            ASSERT_FALSE(part.empty());
            EXPECT_FALSE(part.back() >= 0xD800 && part.back() < 0xDC00) << "a part ends inside a pair";
            joined += part;
        }
        EXPECT_TRUE(joined == utf16(text));
    }
    BookPtr loaded = loadFromMemory(bytes);
    libxl::Sheet* t = loaded->getSheet(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::wstring(t->readStr(0, 0)), text);
    EXPECT_EQ(std::wstring(t->readStr(0, 1)), text);
    EXPECT_EQ(std::wstring(t->readComment(0, 2)), text);
}

INSTANTIATE_TEST_SUITE_P(EveryBoundaryPosition, SurrogatePairs, testing::Range(0, 4));

// A one-byte text of each length that puts the next text, of pairs only,
// at every byte position around the end of the table's first record: its
// header and first pair stay together, and no pair is cut after them.
TEST(SurrogatePairs, TextStartsAtEveryPositionAroundTheFirstRecordEnd) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    const std::wstring pairs(12, L'\U0001F600');
    std::vector<std::unique_ptr<TempFile>> files;
    std::string paths;
    for (int filler = 8190; filler <= 8213; ++filler) {
        BookPtr book = newBook();
        libxl::Sheet* s = book->addSheet(L"S");
        ASSERT_TRUE(s->writeStr(0, 0, std::wstring(size_t(filler), L'x').c_str()));
        ASSERT_TRUE(s->writeStr(1, 0, pairs.c_str()));
        files.push_back(std::make_unique<TempFile>("start" + std::to_string(filler) + ".xls"));
        ASSERT_TRUE(book->save(files.back()->wpath().c_str())) << book->errorMessage();
        BookPtr loaded = newBook();
        ASSERT_TRUE(loaded->load(files.back()->wpath().c_str())) << loaded->errorMessage();
        EXPECT_EQ(std::wstring(loaded->getSheet(0)->readStr(1, 0)), pairs);
        paths += " " + files.back()->path();
    }
    int status = 0;
    std::string out = runPython(scriptPath("xlrd_dump.py"), paths, &status);
    ASSERT_EQ(status, 0) << out.substr(0, 2000);
    for (const auto& file : files) {
        size_t at = out.find("file " + file->path() + "\n");
        ASSERT_NE(at, std::string::npos) << file->path();
        size_t end = out.find("\nfile ", at);
        EXPECT_NE(out.substr(at, end - at).find("cell S!A2 string " + kit::toUtf8(pairs) + " fmt="),
                  std::string::npos)
            << file->path();
    }
}

// A record counts its characters in 16-bit units: a text holding its limit
// in units is written whole, and the book refuses one unit more rather than
// the file cutting it.
TEST(SurrogatePairs, TextsAtARecordLimitAreWrittenWhole) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    BookPtr book = newBook();
    const std::wstring sheetName = std::wstring(29, L's') + L"\U0001F600";       // 30 characters, 31 units
    const std::wstring code = L"0\"" + std::wstring(251, L'x') + L"\U0001F600";  // 254 characters, 255 units
    EXPECT_EQ(book->addSheet((sheetName + L"s").c_str()), nullptr);
    EXPECT_NE(std::string(book->errorMessage()).find("counts as two"), std::string::npos);
    EXPECT_EQ(book->addCustomNumFormat((code + L"x").c_str()), 0);
    libxl::Sheet* s = book->addSheet(sheetName.c_str());
    ASSERT_NE(s, nullptr) << book->errorMessage();
    libxl::Format* f = book->addFormat();
    f->setNumFormat(book->addCustomNumFormat(code.c_str()));
    ASSERT_TRUE(s->writeNum(0, 0, 1, f));
    TempFile file("whole.xls");
    ASSERT_TRUE(book->save(file.wpath().c_str())) << book->errorMessage();
    int status = 0;
    std::string out = runPython(scriptPath("xlrd_dump.py"), file.path(), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(
        out.find("cell " + kit::toUtf8(sheetName) + "!A1 number 1.0 fmt=\"" + kit::toUtf8(code) + "\" font="),
        std::string::npos)
        << out;
    BookPtr loaded = newBook();
    ASSERT_TRUE(loaded->load(file.wpath().c_str())) << loaded->errorMessage();
    EXPECT_EQ(std::wstring(loaded->getSheetName(0)), sheetName);
}

TEST(LoneSurrogates, BookTextsAreWrittenWithReplacementCharacters) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    BookPtr book = newBook();
    std::wstring lone = L"x";
    lone += wchar_t(0xD83D);
    std::wstring sheetName = L"S" + lone;
    libxl::Sheet* s = book->addSheet(sheetName.c_str());
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->writeStr(0, 0, lone.c_str()));
    ASSERT_TRUE(s->writeComment(0, 1, lone.c_str(), lone.c_str()));
    TempFile file("lone.xls");
    ASSERT_TRUE(book->save(file.wpath().c_str())) << book->errorMessage();
    int status = 0;
    std::string out = runPython(scriptPath("xlrd_dump.py"), file.path(), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("cell Sx\uFFFD!A1 string x\uFFFD fmt="), std::string::npos) << out;
    EXPECT_NE(out.find("note Sx\uFFFD!B1 \"x\uFFFD\" author=\"x\uFFFD\""), std::string::npos) << out;
}

// Another program's file with half a pair alone, and a pair that program
// split across records: the first reads as U+FFFD, the second as its character.
TEST(LoneSurrogates, FileTextsReadWithReplacementCharacters) {
    Bytes sst;
    put32(sst, 2);
    put32(sst, 2);
    put16(sst, 3);
    sst.push_back(1);
    for (unsigned unit : {0x61u, 0xDC00u, 0x62u}) put16(sst, unit);
    put16(sst, 2);
    sst.push_back(1);
    put16(sst, 0xD834);  // the pair's first half ends the record
    Bytes cont{1};
    put16(cont, 0xDD1E);
    Bytes cells;
    for (unsigned i = 0; i < 2; ++i) {
        Bytes label;
        put16(label, i);
        put16(label, 0);
        put16(label, 15);
        put32(label, i);
        record(cells, 0x00FD, label);
    }
    Bytes stream;
    record(stream, 0x0809, bof(0x0005));
    const size_t boundAt = stream.size() + 4;
    record(stream, 0x0085, boundSheet(0, "S"));
    record(stream, 0x00FC, sst);
    record(stream, 0x003C, cont);
    record(stream, 0x000A, {});
    const uint32_t sheetAt = uint32_t(stream.size());
    for (int i = 0; i < 4; ++i) stream[boundAt + size_t(i)] = uint8_t(sheetAt >> (8 * i));
    record(stream, 0x0809, bof(0x0010));
    stream.insert(stream.end(), cells.begin(), cells.end());
    record(stream, 0x000A, {});
    BookPtr book = loadFromMemory(wrap(stream));
    libxl::Sheet* s = book->getSheet(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::wstring(s->readStr(0, 0)), L"a\uFFFDb");
    EXPECT_EQ(std::wstring(s->readStr(1, 0)), L"\U0001D11E");
}

}  // namespace
}  // namespace xls_test
