// The string table a save writes: texts found by the book's pool id and texts
// found by their characters land in the same entries, and every use counts.
#include <gtest/gtest.h>

#include "kit/xls/record_buffer.h"
#include "kit/xls/record_stream.h"
#include "kit/xls/shared_strings.h"

namespace kit::xls {
namespace {

// The texts of the SST record written for table, and its count of uses.
std::vector<std::wstring> writtenTexts(const SharedStringsWriter& table, uint32_t* uses) {
    std::vector<uint8_t> bytes;
    RecordWriter w(bytes);
    table.write(w, 0);
    EXPECT_TRUE(w.fault().empty()) << w.fault();
    RecordStream records(bytes.data(), bytes.size());
    Record r;
    std::vector<std::wstring> texts;
    EXPECT_TRUE(records.next(r));
    std::string error;
    EXPECT_TRUE(readSharedStrings(r, texts, error)) << error;
    *uses = r.reader().u32();
    return texts;
}

TEST(SharedStringsWriter, IdsAndTextsShareEntries) {
    SharedStringsWriter table;
    const std::wstring zebra = L"zebra", apple = L"apple";
    EXPECT_EQ(0u, table.add(L"apple"));  // by text first
    EXPECT_EQ(1u, table.add(7, zebra.c_str()));
    EXPECT_EQ(0u, table.add(3, apple.c_str()));  // an id whose text is already there
    EXPECT_EQ(1u, table.add(L"zebra"));          // a text already there by id
    EXPECT_EQ(1u, table.add(7, zebra.c_str()));
    EXPECT_EQ(0u, table.add(3, apple.c_str()));
    EXPECT_EQ(2u, table.add(100000, L"\u65e5\u672c"));
    EXPECT_EQ(3u, table.uniqueCount());

    uint32_t uses = 0;
    EXPECT_EQ((std::vector<std::wstring>{L"apple", L"zebra", L"\u65e5\u672c"}), writtenTexts(table, &uses));
    EXPECT_EQ(7u, uses);
}

// A text is what the interface would hand out: up to its first NUL.
TEST(SharedStringsWriter, TextsEndAtTheirFirstNul) {
    SharedStringsWriter table;
    const wchar_t withNul[] = {L'a', L'b', 0, L'c', 0};
    EXPECT_EQ(0u, table.add(1, withNul));
    EXPECT_EQ(0u, table.add(L"ab"));
    EXPECT_EQ(1u, table.add(2, L""));
    EXPECT_EQ(1u, table.add(nullptr));
    uint32_t uses = 0;
    EXPECT_EQ((std::vector<std::wstring>{L"ab", L""}), writtenTexts(table, &uses));
}

// Texts copied from a caller's buffer survive the buffer.
TEST(SharedStringsWriter, TextsAddedByCharactersAreCopied) {
    SharedStringsWriter table;
    {
        std::wstring temporary = L"kept after its buffer is gone";
        table.add(temporary.c_str());
        temporary.assign(temporary.size(), L'#');
    }
    uint32_t uses = 0;
    EXPECT_EQ((std::vector<std::wstring>{L"kept after its buffer is gone"}), writtenTexts(table, &uses));
}

TEST(RecordBuffer, KeepsBytesAcrossGrowth) {
    RecordBuffer buffer;
    for (unsigned i = 0; i < 5000; ++i) {
        uint8_t* p = buffer.open(buffer.room(6), 0x0203, 2);
        p = RecordBuffer::put16(p, i);
        buffer.close(p);
        buffer.commit(p);
    }
    ASSERT_EQ(5000u * 6, buffer.size());
    EXPECT_TRUE(buffer.fault().empty());
    const uint8_t* at = buffer.data() + 4999 * 6;
    EXPECT_EQ(0x03, at[0]);
    EXPECT_EQ(0x02, at[1]);
    EXPECT_EQ(2, at[2]);
    EXPECT_EQ(4999 & 0xFF, at[4]);
    EXPECT_EQ(4999 >> 8, at[5]);
    EXPECT_EQ(1, buffer.data()[6 + 4]);  // the second record survived every move
}

TEST(RecordBuffer, ReportsABodyUnlikeItsDeclaredLength) {
    RecordBuffer buffer;
    uint8_t* p = buffer.open(buffer.room(16), 0x0203, 14);  // NUMBER
    p = RecordBuffer::put32(p, 0);
    buffer.close(p);
    buffer.commit(p);
    EXPECT_EQ("internal error: record NUMBER declared 14 bytes, wrote 4", buffer.fault());
}

TEST(RecordBuffer, ReportsARecordPastTheFormatsLimit) {
    RecordBuffer buffer;
    buffer.open(buffer.room(4), 0x00BD, kMaxRecordBody + 1);  // MULRK
    EXPECT_EQ("record MULRK too long", buffer.fault());
}

}  // namespace
}  // namespace kit::xls
