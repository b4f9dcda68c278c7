// A compound file whose last sector is short: some writers put a stream last
// and leave off the padding of its last sector. Such a file reads up to the
// end of the file; one cut into the stream's own bytes is refused.
#include <cstring>

#include "record_fixture.h"
#include "support/independent_readers.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

constexpr size_t kSector = 512;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE, kFreeSector = 0xFFFFFFFF;

uint32_t get32(const std::vector<char>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void set32(std::vector<char>& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}
size_t sectorAt(uint32_t n) {
    return (size_t(n) + 1) * kSector;
}

// Where FAT entry n lies (files small enough for the header's FAT list).
size_t fatEntryAt(const std::vector<char>& file, uint32_t n) {
    size_t perSector = kSector / 4;
    uint32_t fatSector = get32(file, 0x4C + 4 * (n / perSector));
    return sectorAt(fatSector) + 4 * (n % perSector);
}

// The directory entry of the first sector of the directory named name.
size_t entryAt(const std::vector<char>& file, const char* name) {
    size_t dir = sectorAt(get32(file, 0x30));
    for (size_t e = dir; e < dir + kSector; e += 128) {
        // UTF-16 names: each ASCII letter followed by a zero byte, then a zero unit.
        size_t length = std::strlen(name);
        bool same = file[e + 2 * length] == 0 && file[e + 2 * length + 1] == 0;
        for (size_t k = 0; same && k < length; ++k)
            same = file[e + 2 * k] == name[k] && file[e + 2 * k + 1] == 0;
        if (same) return e;
    }
    ADD_FAILURE() << "no entry " << name;
    return dir;
}

// The file laid out as such writers do: the last sector of the chain of the
// entry named name moved to the end, and the file ending right after the
// entry's last byte.
std::vector<char> endingWithoutPadding(std::vector<char> file, const char* name) {
    size_t entry = entryAt(file, name);
    uint32_t size = get32(file, entry + 0x78);
    uint32_t before = kEndOfChain, last = get32(file, entry + 0x74);
    for (uint32_t next; (next = get32(file, fatEntryAt(file, last))) != kEndOfChain; last = next)
        before = last;
    uint32_t moved = uint32_t((file.size() - kSector) / kSector);
    EXPECT_EQ(0u, file.size() % kSector);
    EXPECT_NE(kEndOfChain, before) << "a chain of one sector";
    file.insert(file.end(), file.begin() + long(sectorAt(last)),
                file.begin() + long(sectorAt(last) + kSector));
    set32(file, fatEntryAt(file, before), moved);
    set32(file, fatEntryAt(file, moved), kEndOfChain);
    set32(file, fatEntryAt(file, last), kFreeSector);
    size_t used = size % kSector ? size % kSector : kSector;
    file.resize(sectorAt(moved) + used);
    return file;
}

std::vector<char> kitWrittenFile() {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"Kept");
    for (int r = 0; r < 300; ++r) {
        s->writeNum(r, 0, r * 0.5);
        s->writeStr(r, 1, (L"row " + std::to_wstring(r)).c_str());
    }
    return saveToMemory(*book);
}

TEST(ShortLastSector, AStreamEndingTheFileWithoutPaddingLoads) {
    std::vector<char> good = kitWrittenFile();
    std::vector<char> file = endingWithoutPadding(good, "Workbook");
    ASSERT_NE(0u, file.size() % kSector) << "the fixture must end in a short sector";
    BookPtr expected = loadFromMemory(good);
    BookPtr book = loadFromMemory(file);
    EXPECT_EQ(dump(*expected), dump(*book));
    ASSERT_EQ(1, book->sheetCount());
    EXPECT_STREQ(L"row 299", book->getSheet(0)->readStr(299, 1));
}

// Other readers accept such a file: it is not damage the kit excuses alone.
TEST(ShortLastSector, XlrdReadsTheSameFile) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    TempFile file("short_last_sector.xls");
    file.write(endingWithoutPadding(kitWrittenFile(), "Workbook"));
    int status = 0;
    std::string out = runPython(scriptPath("xlrd_dump.py"), file.path(), &status);
    EXPECT_EQ(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("cell Kept!B300 string row 299 ")) << out;
}

// The mini stream's container ending the file short.
TEST(ShortLastSector, AMiniStreamEndingTheFileWithoutPaddingLoads) {
    Bytes cells;
    for (int r = 0; r < 40; ++r) {
        Bytes num;
        put16(num, unsigned(r));
        put16(num, 0);
        put16(num, 15);
        putDouble(num, r + 0.25);
        record(cells, 0x0203, num);
    }
    std::vector<char> file = endingWithoutPadding(wrap(workbookWith({}, cells)), "Root Entry");
    ASSERT_NE(0u, file.size() % kSector);
    BookPtr book = loadFromMemory(file);
    ASSERT_EQ(1, book->sheetCount());
    EXPECT_EQ(39.25, book->getSheet(0)->readNum(39, 0));
}

TEST(ShortLastSector, AFileCutIntoTheStreamIsRefused) {
    struct Case {
        const char* entry;
        std::vector<char> whole;
        std::vector<size_t> cuts;  // bytes cut off its end, each into the workbook stream
    };
    std::vector<char> big = endingWithoutPadding(kitWrittenFile(), "Workbook");
    // In the mini stream the file ends with the container's last mini sector, the stream's last.
    std::vector<char> mini = endingWithoutPadding(wrap(workbookWith({}, Bytes(2900, 0))), "Root Entry");
    const Case cases[] = {{"Workbook", big, {1, 7, big.size() % kSector}},
                          {"Root Entry", mini, {65, mini.size() % kSector}}};
    for (const Case& c : cases) {
        ASSERT_NE(0u, c.whole.size() % kSector) << c.entry;
        for (size_t cut : c.cuts) {
            SCOPED_TRACE(std::string(c.entry) + " less " + std::to_string(cut));
            std::vector<char> file(c.whole.begin(), c.whole.end() - long(cut));
            BookPtr book = newBook();
            EXPECT_FALSE(book->loadRaw(file.data(), unsigned(file.size())));
            EXPECT_NE(std::string::npos, std::string(book->errorMessage()).find("damaged compound file"))
                << book->errorMessage();
            EXPECT_EQ(0, book->sheetCount());
        }
    }
}

}  // namespace
}  // namespace xls_test
