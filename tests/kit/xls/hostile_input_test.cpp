// Damaged, truncated and hostile files answer false with a clear reason and
// leave the book empty and usable; nothing crashes, hangs or runs out of memory.
#include <glib.h>

#include <cstring>
#include <random>

#include "record_fixture.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

// One refused input: `name` becomes the test's name, `bytes` builds the file afresh for each run,
// and `message` must occur somewhere in the error message.
struct BadCase {
    const char* name;
    std::function<std::vector<char>()> bytes;
    const char* message;  // part of the expected errorMessage
};

// One worksheet substream of rows x 8 number cells.
Bytes numberSubstream(int rows) {
    // Begins with a BOF of type 0x0010 and ends with EOF; each cell is a NUMBER record with format
    // 15. For example, rows = 2 gives 16 records.
    Bytes s;
    record(s, 0x0809, bof(0x0010));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 8; ++c) {
            Bytes num;
            put16(num, unsigned(r));
            put16(num, unsigned(c));
            put16(num, 15);
            // Each cell holds a distinct value: row 1, column 3 holds 1 * 8 + 3 = 11.
            putDouble(num, r * 8 + c);
            record(s, 0x0203, num);
        }
    record(s, 0x000A, {});
    return s;
}

// Many sheets naming one substream: read once per sheet, a small file would
// cost as much as a huge one.
std::vector<char> sheetsSharingOneSubstream() {
    std::vector<std::string> names;
    // All 200 sheets point at offset 0. The refusal names the first pair found, S0 and S1.
    for (int i = 0; i < 200; ++i) names.push_back("S" + std::to_string(i));
    return wrap(workbookOfSheets(names, std::vector<uint32_t>(names.size(), 0), numberSubstream(100)));
}

// The second sheet's substream starts inside the first's, which holds it as
// an embedded substream and so reads its records again.
std::vector<char> overlappingSubstreams() {
    // Outer's BOF comes first and its EOF last, so Inner's whole substream, EOF included, sits
    // inside Outer's.
    Bytes outer;
    record(outer, 0x0809, bof(0x0010));
    Bytes inner = numberSubstream(50);
    outer.insert(outer.end(), inner.begin(), inner.end());
    record(outer, 0x000A, {});
    // Offset 20 points inside Outer's substream, where the inserted records begin.
    return wrap(workbookOfSheets({"Outer", "Inner"}, {0, 20}, outer));
}

// Each case is loaded into a book that already holds a sheet, by
// AnswersFalseAndLeavesAnEmptyUsableBook.
const BadCase kBadCases[] = {
    {"sheets sharing one substream", sheetsSharingOneSubstream,
     "sheets \"S0\" and \"S1\" share one substream"},
    {"overlapping substreams", overlappingSubstreams,
     "the substream of sheet \"Outer\" runs into that of sheet \"Inner\""},
    {"empty", [] { return std::vector<char>(); }, ""},
    {"text file",
     [] {
         std::string t(2000, 'a');
         return std::vector<char>(t.begin(), t.end());
     },
     "it is a plain text file"},
    {"xlsx zip signature",
     [] {
         // The bytes "PK\3\4" begin a zip local file header. Nothing after them is valid zip data.
         std::vector<char> v(1000, 0);
         v[0] = 'P';
         v[1] = 'K';
         v[2] = 3;
         v[3] = 4;
         return v;
     },
     "a damaged or truncated xlsx (zip) file"},
    {"unknown binary", [] { return std::vector<char>(1000, 1); }, "not a compound file"},
    {"no workbook stream", [] { return wrap(Bytes(5000, 0), "Other"); }, "no workbook stream"},
    {"stream without BOF", [] { return wrap(Bytes(5000, 0)); }, "not an Excel workbook"},
    {"record longer than the stream",
     [] {
         Bytes s;
         record(s, 0x0809, bof(0x0005));
         // A record header that declares 60000 bytes of data, while the stream holds only 5000.
         put16(s, 0x0031);
         put16(s, 60000);
         s.resize(5000, 0);
         return wrap(s);
     },
     "truncated"},
    {"BIFF5 workbook",
     [] {
         Bytes s;
         Bytes b = bof(0x0005);
         // The BOF's first two bytes, its version, are overwritten with 0x0500 in little-endian
         // order.
         b[0] = 0x00;
         b[1] = 0x05;
         record(s, 0x0809, b);
         s.resize(5000, 0);
         return wrap(s);
     },
     "only Excel 97-2003"},
    {"globals without EOF",
     [] {
         Bytes s;
         record(s, 0x0809, bof(0x0005));
         // The globals hold one record after the BOF and then end with no EOF.
         record(s, 0x0042, {0xB0, 0x04});
         return wrap(s);
     },
     "EOF"},
    {"sheet offset outside the stream", [] { return wrap(workbookWith({}, {}, 0x7FFFFFF0)); },
     "outside the workbook stream"},
    {"huge string count",
     [] {
         Bytes sst;
         // The total and unique string counts both claim 0xFFFFFFFF, but the table holds one
         // three-character string.
         put32(sst, 0xFFFFFFFF);
         put32(sst, 0xFFFFFFFF);
         sst.insert(sst.end(), {3, 0, 0, 'a', 'b', 'c'});
         return wrap(workbookWith(sst, {}));
     },
     "string table inconsistent"},
    {"string longer than its table",
     [] {
         Bytes sst;
         put32(sst, 1);
         put32(sst, 1);
         // The length bytes FF 7F declare 32767 characters, but only "a" follows.
         sst.insert(sst.end(), {0xFF, 0x7F, 1, 'a', 0});
         return wrap(workbookWith(sst, {}));
     },
     "string table inconsistent"},
    {"cell names a missing string",
     [] {
         Bytes sst;
         put32(sst, 1);
         put32(sst, 1);
         sst.insert(sst.end(), {1, 0, 0, 'a'});
         Bytes cell;
         Bytes body;
         put16(body, 0);
         put16(body, 0);
         put16(body, 15);
         // A LABELSST at A1 names string 7, while the table holds only string 0.
         put32(body, 7);
         record(cell, 0x00FD, body);
         return wrap(workbookWith(sst, cell));
     },
     "string table inconsistent"},
    {"short cell record",
     [] {
         Bytes cell;
         // A NUMBER record of 4 bytes, too short even for its row, column and format.
         record(cell, 0x0203, {0, 0, 1, 0});
         return wrap(workbookWith({}, cell));
     },
     "record"},
    {"MULRK with a broken count",
     [] {
         Bytes cell;
         // A MULRK whose 9 bytes cannot hold the run its column fields describe.
         record(cell, 0x00BD, {0, 0, 1, 0, 15, 0, 1, 2, 3});
         return wrap(workbookWith({}, cell));
     },
     "truncated"},
    {"hostile merge count",
     [] {
         Bytes cell;
         // A merge record that claims 0xFFFF ranges but holds one.
         record(cell, 0x00E5, {0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 1, 0});
         return wrap(workbookWith({}, cell));
     },
     "truncated"},
};

class BadInput : public testing::TestWithParam<BadCase> {};

TEST_P(BadInput, AnswersFalseAndLeavesAnEmptyUsableBook) {
    std::vector<char> bytes = GetParam().bytes();
    BookPtr book = newBook();
    // The sheet "Old" must be gone after the refused load, not left over from before.
    book->addSheet(L"Old");
    EXPECT_FALSE(book->loadRaw(bytes.data(), unsigned(bytes.size())));
    std::string message = book->errorMessage();
    EXPECT_NE("ok", message);
    EXPECT_NE(std::string::npos, message.find(GetParam().message)) << message;
    EXPECT_EQ(0, book->sheetCount());
    // A fresh sheet can still be added and written, so the refusal left the book usable.
    libxl::Sheet* s = book->addSheet(L"Fresh");
    ASSERT_TRUE(s) << book->errorMessage();
    EXPECT_TRUE(s->writeNum(0, 0, 1));
}

INSTANTIATE_TEST_SUITE_P(Files, BadInput, testing::ValuesIn(kBadCases), [](const auto& info) {
    std::string n = info.param.name;
    // Test names may only hold letters, digits and underscores, so "text file" becomes
    // "text_file".
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// Numbers, 40 repeated strings, formulas, a merge, a comment and a named range give each cut or
// flip many kinds of record to land in.
std::vector<char> sampleFile() {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"Sample");
    for (int r = 0; r < 300; ++r) {
        s->writeNum(r, 0, r * 1.5);
        s->writeStr(r, 1, (L"text " + std::to_wstring(r % 40)).c_str());
        s->writeFormula(r, 2, L"A1+1");
    }
    s->setMerge(0, 1, 3, 4);
    s->writeComment(2, 2, L"note", L"me");
    s->setNamedRange(L"Area", 0, 4, 0, 1);
    return saveToMemory(*book);
}

// Substreams apart, in any order, load: only shared or overlapping ones are refused.
TEST(SheetSubstreams, SheetsStoredInAnotherOrderLoad) {
    Bytes first = numberSubstream(3), second = numberSubstream(5);
    Bytes substreams = second;
    substreams.insert(substreams.end(), first.begin(), first.end());
    // The second sheet's substream is stored first, so the first sheet's offset is the second's
    // size.
    std::vector<char> file =
        wrap(workbookOfSheets({"First", "Second"}, {uint32_t(second.size()), 0}, substreams));
    BookPtr book = loadFromMemory(file);
    ASSERT_EQ(2, book->sheetCount());
    EXPECT_STREQ(L"First", book->getSheet(0)->name());
    EXPECT_EQ(3, book->getSheet(0)->lastRow());  // one past the last row
    EXPECT_EQ(5, book->getSheet(1)->lastRow());
}

TEST(BadInput, EveryTruncationFailsCleanly) {
    std::vector<char> good = sampleFile();
    ASSERT_FALSE(good.empty());
    // As under G_DEBUG=fatal-warnings: the container library's warnings about
    // the damage must neither print nor abort.
    GLogLevelFlags before =
        g_log_set_always_fatal(GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL));
    // Cuts fall every 97 bytes, starting with an empty file at cut 0.
    for (size_t cut = 0; cut < good.size(); cut += 97) {
        BookPtr book = newBook();
        EXPECT_FALSE(book->loadRaw(good.data(), unsigned(cut))) << cut;
        EXPECT_EQ(0, book->sheetCount());
    }
    // The old mask is restored so later tests are not run with warnings fatal.
    g_log_set_always_fatal(before);
}

TEST(BadInput, SectorChainLoopFailsCleanly) {
    std::vector<char> good = sampleFile();
    ASSERT_GT(good.size(), 1024u);
    // The first FAT sector follows the header; make every FAT entry point to itself.
    uint32_t fatSector;
    // Header offset 0x4C holds the first DIFAT entry, the sector number of the first FAT sector.
    std::memcpy(&fatSector, good.data() + 0x4C, 4);
    size_t fat = 512 + size_t(fatSector) * 512;
    ASSERT_LE(fat + 512, good.size());
    std::vector<char> bad = good;
    // A 512-byte FAT sector holds 128 four-byte entries. The FAT sector's own entry is left as
    // written.
    for (uint32_t i = 0; i < 128; ++i) {
        uint32_t self = i;
        if (i == fatSector) continue;
        std::memcpy(bad.data() + fat + 4 * i, &self, 4);
    }
    BookPtr book = newBook();
    EXPECT_FALSE(book->loadRaw(bad.data(), unsigned(bad.size())));
    EXPECT_NE(std::string::npos, std::string(book->errorMessage()).find("sector chain loop"))
        << book->errorMessage();
    EXPECT_EQ(0, book->sheetCount());
}

TEST(BadInput, MiniStreamChainLoopFailsCleanly) {
    // A workbook stream small enough for the mini stream, its mini FAT made to loop.
    Bytes cells;
    Bytes num;
    put16(num, 0);
    put16(num, 0);
    put16(num, 15);
    putDouble(num, 7);
    record(cells, 0x0203, num);
    std::vector<char> file = wrap(workbookWith({}, cells));
    ASSERT_GT(file.size(), 1024u);
    uint32_t miniFat;
    // Header offset 0x3C holds the first mini FAT sector. Values from 0xFFFFFFF0 upward are
    // markers, so the assert ensures a real sector exists.
    std::memcpy(&miniFat, file.data() + 0x3C, 4);
    ASSERT_LT(miniFat, 0xFFFFFFF0u);
    size_t at = 512 + size_t(miniFat) * 512;
    ASSERT_LE(at + 512, file.size());
    BookPtr good = newBook();
    // The undamaged file must load first, so the later failure comes from the damage alone.
    ASSERT_TRUE(good->loadRaw(file.data(), unsigned(file.size()))) << good->errorMessage();
    // Zeroing all 128 entries makes every mini sector point to mini sector 0, so a chain through 0
    // never ends.
    for (size_t i = 0; i < 512; i += 4) std::memset(file.data() + at + i, 0, 4);
    BookPtr book = newBook();
    EXPECT_FALSE(book->loadRaw(file.data(), unsigned(file.size())));
    EXPECT_STREQ("sector chain loop", book->errorMessage());
    EXPECT_EQ(0, book->sheetCount());
}

TEST(BadInput, RandomDamageNeverCrashes) {
    std::vector<char> good = sampleFile();
    // A fixed seed makes every run flip the same bytes, so a failure can be repeated.
    std::mt19937 rng(20261214);
    for (int round = 0; round < 300; ++round) {
        std::vector<char> bad = good;
        int flips = 1 + int(rng() % 8);
        for (int i = 0; i < flips; ++i) {
            // Mostly inside the workbook stream, sometimes in the container's own tables.
            size_t at = rng() % 4 ? 1536 + rng() % (bad.size() - 1536) : rng() % bad.size();
            bad[at] = char(rng());
        }
        BookPtr book = newBook();
        // A damaged file may still load; only a failed load must leave no sheets.
        if (!book->loadRaw(bad.data(), unsigned(bad.size()))) {
            EXPECT_EQ(0, book->sheetCount());
        }
    }
}

}  // namespace
}  // namespace xls_test
