// Files that are hostile in their container or their counts: compound-file
// headers and directories that loop or point past the end, records that
// declare far more than they hold, formulas nested deeper than any parser
// stack, sheet lists of absurd length. Each load ends in bounded time and
// memory; a refusal leaves the book empty, and either way it stays usable.
#include <cstring>

#include "record_fixture.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

void set32(std::vector<char>& b, size_t at, uint32_t v) {
    if (at + 4 <= b.size()) std::memcpy(b.data() + at, &v, 4);
}
void set16(std::vector<char>& b, size_t at, uint16_t v) {
    if (at + 2 <= b.size()) std::memcpy(b.data() + at, &v, 2);
}
uint32_t get32(const std::vector<char>& b, size_t at) {
    uint32_t v = 0;
    if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Offsets in a compound file of 512-byte sectors.
size_t sectorAt(uint32_t sector) {
    return 512 + size_t(sector) * 512;
}
size_t directoryEntry(const std::vector<char>& file, int entry) {
    return sectorAt(get32(file, 0x30)) + size_t(entry) * 128;
}
size_t fatEntry(const std::vector<char>& file, uint32_t sector) {
    return sectorAt(get32(file, 0x4C)) + 4 * size_t(sector);
}

// A workbook of the given size; the writer keeps even a small workbook
// stream out of the mini stream.
std::vector<char> sampleFile(int rows) {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"Sample");
    for (int r = 0; r < rows; ++r) {
        s->writeNum(r, 0, r);
        s->writeStr(r, 1, L"text");
    }
    return saveToMemory(*book);
}

// The first directory entry after the root: the workbook stream.
constexpr int kStreamEntry = 1;

void expectUsable(libxl::Book& book) {
    libxl::Sheet* s = book.addSheet(L"Afterwards");
    ASSERT_NE(s, nullptr) << book.errorMessage();
    EXPECT_TRUE(s->writeNum(0, 0, 1)) << book.errorMessage();
    const char* image = nullptr;
    unsigned size = 0;
    EXPECT_TRUE(book.saveRaw(&image, &size)) << book.errorMessage();
}

// Loads; a refusal must empty the book and say why; either way it works.
void expectEndsCleanly(const std::vector<char>& bytes, bool mustRefuse) {
    BookPtr book = newBook();
    book->addSheet(L"Before");
    if (book->loadRaw(bytes.data(), unsigned(bytes.size()))) {
        EXPECT_FALSE(mustRefuse);
        for (int i = 0; i < book->sheetCount(); ++i) book->getSheet(i)->readStr(0, 1);
    } else {
        EXPECT_STRNE(book->errorMessage(), "ok");
        EXPECT_EQ(book->sheetCount(), 0);
    }
    expectUsable(*book);
}

struct ContainerCase {
    const char* name;
    bool big;  // a workbook of many sectors rather than a few
    void (*damage)(std::vector<char>& file);
    bool mustRefuse;
};

const ContainerCase kContainerCases[] = {
    {"sector shift absurd", true, [](std::vector<char>& f) { set16(f, 0x1E, 0xFFFF); }, true},
    {"mini sector shift absurd", false, [](std::vector<char>& f) { set16(f, 0x20, 0xFFFF); }, true},
    {"FAT sector count huge", true, [](std::vector<char>& f) { set32(f, 0x2C, 0xFFFFFFFF); }, true},
    {"DIFAT chain that loops", true,
     [](std::vector<char>& f) {
         uint32_t spare = uint32_t((f.size() - 512) / 512) - 1;
         set32(f, 0x44, spare);
         set32(f, 0x48, 0x7FFFFFFF);
         for (size_t at = sectorAt(spare); at < sectorAt(spare + 1); at += 4) set32(f, at, spare);
     },
     true},
    {"FAT chain of two sectors pointing at each other", true,
     [](std::vector<char>& f) {
         uint32_t start = get32(f, directoryEntry(f, kStreamEntry) + 0x74);
         set32(f, fatEntry(f, start), start + 1);
         set32(f, fatEntry(f, start + 1), start);
     },
     true},
    {"directory chain that loops", true,
     [](std::vector<char>& f) {
         uint32_t dir = get32(f, 0x30);
         set32(f, fatEntry(f, dir), dir);
     },
     false},
    {"directory entry that is its own sibling", true,
     [](std::vector<char>& f) {
         set32(f, directoryEntry(f, kStreamEntry) + 0x44, kStreamEntry);
         set32(f, directoryEntry(f, kStreamEntry) + 0x48, kStreamEntry);
     },
     false},
    {"root that is its own child", true,
     [](std::vector<char>& f) { set32(f, directoryEntry(f, 0) + 0x4C, 0); }, false},
    {"stream longer than the file", true,
     [](std::vector<char>& f) {
         set32(f, directoryEntry(f, kStreamEntry) + 0x78, 0x7FFFFFF0);
         set32(f, directoryEntry(f, kStreamEntry) + 0x7C, 0);
     },
     true},
    // Version 3 files ignore the high half of a stream's size.
    {"stream size beyond 4 GB", true,
     [](std::vector<char>& f) { set32(f, directoryEntry(f, kStreamEntry) + 0x7C, 0xFFFFFFFF); }, false},
    {"stream starting past the end", true,
     [](std::vector<char>& f) { set32(f, directoryEntry(f, kStreamEntry) + 0x74, 0xFFFFFFF0); }, true},
};

class HostileContainer : public testing::TestWithParam<ContainerCase> {};

TEST(CompoundVersionThree, IgnoresTheHighHalfOfAStreamSize) {
    std::vector<char> file = sampleFile(5);
    set32(file, directoryEntry(file, kStreamEntry) + 0x7C, 0xFFFFFFFF);
    BookPtr book = newBook();
    ASSERT_TRUE(book->loadRaw(file.data(), unsigned(file.size()))) << book->errorMessage();
    EXPECT_GT(book->sheetCount(), 0);
}

TEST_P(HostileContainer, EndsCleanly) {
    std::vector<char> file = sampleFile(GetParam().big ? 400 : 5);
    ASSERT_GT(file.size(), 1024u);
    GetParam().damage(file);
    expectEndsCleanly(file, GetParam().mustRefuse);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileContainer, testing::ValuesIn(kContainerCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// ---- records ----------------------------------------------------------------------------

Bytes cellHeader(unsigned row, unsigned col) {
    Bytes b;
    put16(b, row);
    put16(b, col);
    put16(b, 15);
    return b;
}

// A FORMULA record at A1 whose tokens are the given ones.
Bytes formulaRecord(const Bytes& rgce) {
    Bytes body = cellHeader(0, 0);
    putDouble(body, 1);
    put16(body, 0);
    put32(body, 0);
    put16(body, unsigned(rgce.size()));
    body.insert(body.end(), rgce.begin(), rgce.end());
    Bytes out;
    record(out, 0x0006, body);
    return out;
}

// ptgInt 1 followed by one token (a unary operator or parentheses) again and again.
Bytes tokens(size_t count, uint8_t repeated) {
    Bytes rgce = {0x1E, 1, 0};
    rgce.insert(rgce.end(), count, repeated);
    return rgce;
}

// Calls of SUM nested in each other: ptgInt, then (ptgFuncVar SUM, 1 arg) again and again.
Bytes nestedCalls(size_t depth) {
    Bytes rgce = {0x1E, 1, 0};
    for (size_t i = 0; i < depth; ++i) rgce.insert(rgce.end(), {0x22, 1, 4, 0});
    return rgce;
}

struct RecordCase {
    const char* name;
    Bytes sst;
    Bytes cells;
};

Bytes sstDeclaring(uint32_t total, uint32_t unique) {
    Bytes b;
    put32(b, total);
    put32(b, unique);
    b.insert(b.end(), {1, 0, 0, 'a'});
    return b;
}

std::vector<RecordCase> recordCases() {
    std::vector<RecordCase> cases;
    cases.push_back({"string count 2^31", sstDeclaring(0x80000000u, 0x80000000u), {}});
    cases.push_back({"unique count 2^31 - 1", sstDeclaring(1, 0x7FFFFFFFu), {}});
    {
        Bytes cells;
        Bytes body = cellHeader(0, 0);
        put16(body, 65535);  // LABEL: characters far past the record
        body.push_back(0);
        body.insert(body.end(), {'a', 'b'});
        record(cells, 0x0204, body);
        cases.push_back({"label longer than its record", {}, cells});
    }
    {
        Bytes cells;
        Bytes body = cellHeader(0, 200);
        put16(body, 15);
        put16(body, 3);  // MULBLANK whose last column comes before its first
        record(cells, 0x00BE, body);
        Bytes wide = cellHeader(0, 0);
        for (int i = 0; i < 10; ++i) put16(wide, 15);
        put16(wide, 65535);  // and one that runs past the last column
        record(cells, 0x00BE, wide);
        cases.push_back({"blank runs out of range", {}, cells});
    }
    {
        Bytes cells, colinfo;
        put16(colinfo, 65535);
        put16(colinfo, 0);
        put16(colinfo, 65535);
        put16(colinfo, 15);
        put16(colinfo, 0xFFFF);
        put16(colinfo, 0);
        record(cells, 0x007D, colinfo);
        Bytes dims;
        put32(dims, 0xFFFFFFF0);
        put32(dims, 0xFFFFFFFF);
        put16(dims, 0xFFFF);
        put16(dims, 0);
        put16(dims, 0);
        record(cells, 0x0200, dims);
        Bytes row;
        put16(row, 65535);
        put16(row, 0);
        put16(row, 65535);
        put16(row, 0xFFFF);
        put16(row, 0);
        put16(row, 0);
        put32(row, 0xFFFFFFFF);
        record(cells, 0x0208, row);
        cases.push_back({"column, dimension and row records out of range", {}, cells});
    }
    cases.push_back({"formula nested in parentheses 8000 deep", {}, formulaRecord(tokens(8000, 0x15))});
    cases.push_back({"formula of 8000 unary minus signs", {}, formulaRecord(tokens(8000, 0x13))});
    cases.push_back({"formula of 2000 nested calls", {}, formulaRecord(nestedCalls(2000))});
    {
        Bytes rgce = {0x1E, 1, 0};
        for (int i = 0; i < 4000; ++i) rgce.insert(rgce.end(), {0x1E, 1, 0, 0x03});  // 1+1+1...
        cases.push_back({"formula of a long operator chain", {}, formulaRecord(rgce)});
    }
    {
        Bytes cells = formulaRecord(Bytes{0x15, 0x15, 0x03});       // operators without operands
        Bytes more = formulaRecord(Bytes{0x1E, 1, 0, 0x1E, 1, 0});  // leftover operand
        cells.insert(cells.end(), more.begin(), more.end());
        cases.push_back({"formula stack underflow and leftovers", {}, cells});
    }
    {
        Bytes cells;
        Bytes body = cellHeader(0, 0);
        putDouble(body, 1);
        put16(body, 0);
        put32(body, 0);
        put16(body, 65535);  // tokens declared past the record
        body.insert(body.end(), {0x1E, 1, 0});
        record(cells, 0x0006, body);
        cases.push_back({"formula declaring more tokens than it holds", {}, cells});
    }
    return cases;
}

TEST(HostileRecords, EndCleanly) {
    for (const RecordCase& c : recordCases()) {
        SCOPED_TRACE(c.name);
        expectEndsCleanly(wrap(workbookWith(c.sst, c.cells)), false);
    }
}

// Globals whose sheet list is absurdly long, with one name over and over or
// with distinct names, all at one offset.
Bytes manySheets(int count, bool sameName) {
    Bytes globals;
    record(globals, 0x0809, bof(0x0005));
    std::vector<size_t> offsets;
    for (int i = 0; i < count; ++i) {
        offsets.push_back(globals.size() + 4);
        std::string name = sameName ? "S" : "S" + std::to_string(i);
        record(globals, 0x0085, boundSheet(0, name.c_str()));
    }
    record(globals, 0x000A, {});
    uint32_t at = uint32_t(globals.size());
    for (size_t o : offsets)
        for (int i = 0; i < 4; ++i) globals[o + i] = uint8_t(at >> (8 * i));
    record(globals, 0x0809, bof(0x0010));
    record(globals, 0x000A, {});
    return globals;
}

TEST(HostileRecords, ThousandsOfSheetsEndCleanly) {
    for (bool sameName : {true, false}) {
        SCOPED_TRACE(sameName ? "one name" : "distinct names");
        const std::vector<char> file = wrap(manySheets(20000, sameName));
        expectEndsCleanly(file, false);
        BookPtr info = newBook();
        if (!info->loadInfoRaw(file.data(), unsigned(file.size()))) {
            EXPECT_EQ(info->sheetCount(), 0);
        }
        expectUsable(*info);
    }
}

// Partial loads asked for with ranges that make no sense.
TEST(HostileRecords, AbsurdPartialLoadRangesEndCleanly) {
    const std::vector<char> file = sampleFile(50);
    const int ranges[][3] = {
        {99999, -1, -1},         {-5, -1, -1}, {0, 40, 3}, {0, -7, 2}, {0, 2147483647, 2147483647},
        {-1, 0, -2147483647 - 1}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]));
        BookPtr book = newBook();
        if (!book->loadRaw(file.data(), unsigned(file.size()), r[0], r[1], r[2])) {
            EXPECT_EQ(book->sheetCount(), 0);
        }
        expectUsable(*book);
    }
}

}  // namespace
}  // namespace xls_test
