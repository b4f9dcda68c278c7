// Defined names of books of many sheets: a NAME record's scope, a position
// among the file's sheets, becomes the book index of that sheet (charts are
// not kept, so the two differ); formulas find sheets, names and EXTERNSHEET
// entries by name as a search of every entry would; and many names on many
// sheets survive a save and a load, those on sheets the book lacks as
// references to no sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/xls/book_context.h"
#include "record_fixture.h"
#include "support/name_lines.h"
#include "xls_fixture.h"

using namespace xls_test;

namespace {

Bytes nameRecord(const char* name, unsigned itab, int value) {
    Bytes b;
    put16(b, 0);  // flags
    b.push_back(0);
    b.push_back(uint8_t(std::strlen(name)));
    put16(b, 3);  // cce: one PtgInt
    put16(b, 0);
    put16(b, itab);
    put32(b, 0);
    b.push_back(0);  // compressed characters
    b.insert(b.end(), name, name + std::strlen(name));
    b.push_back(0x1E);
    put16(b, unsigned(value));
    return b;
}

// A chart, then worksheets "W1" and "W2"; names local to each and one global.
std::vector<char> chartFirstBook() {
    struct Sheet {
        const char* name;
        unsigned type;  // BOUNDSHEET's sheet type: 0 worksheet, 2 chart
    } sheets[] = {{"Chart", 2}, {"W1", 0}, {"W2", 0}};
    Bytes stream;
    record(stream, 0x0809, bof(0x0005));
    std::vector<size_t> offsetAt;
    for (const Sheet& s : sheets) {
        Bytes body = boundSheet(0, s.name);
        body[5] = uint8_t(s.type);
        offsetAt.push_back(stream.size() + 4);
        record(stream, 0x0085, body);
    }
    record(stream, 0x0018, nameRecord("onChart", 1, 1));
    record(stream, 0x0018, nameRecord("localTwo", 3, 2));
    record(stream, 0x0018, nameRecord("localOne", 2, 3));
    record(stream, 0x0018, nameRecord("global", 0, 4));
    record(stream, 0x0018, nameRecord("beyond", 9, 5));
    record(stream, 0x000A, {});
    for (size_t i = 0; i < std::size(sheets); ++i) {
        const uint32_t offset = uint32_t(stream.size());
        for (int k = 0; k < 4; ++k) stream[offsetAt[i] + k] = uint8_t(offset >> (8 * k));
        record(stream, 0x0809, bof(sheets[i].type == 2 ? 0x0020 : 0x0010));
        record(stream, 0x000A, {});
    }
    return wrap(stream);
}

TEST(NameLookups, ANamesScopeIsItsSheetsPlaceInTheBook) {
    BookPtr book = newBook();
    const std::vector<char> bytes = chartFirstBook();
    ASSERT_TRUE(book->loadRaw(bytes.data(), unsigned(bytes.size()))) << book->errorMessage();
    ASSERT_EQ(book->sheetCount(), 2);
    EXPECT_EQ(zxl_test::definedNames(*book),
              (std::vector<std::string>{"localTwo=2 scope=1", "localOne=3 scope=0", "global=4 scope=-1"}));
}

TEST(NameLookups, FormulasFindSheetsNamesAndExternSheetsAsAScanWould) {
    kit::xls::XlsBookContext ctx;
    ctx.sheets = {L"Alpha", L"beta", L"ALPHA"};
    ctx.names = {{L"rate", -1, -1}, {L"Rate", 1, -1}, {L"RATE", 1, -1}, {L"tax", 2, -1}, {L"Tax", -1, -1}};
    EXPECT_EQ(ctx.sheetIndex(L"alpha"), 0) << "the first of a name";
    EXPECT_EQ(ctx.sheetIndex(L"BETA"), 1);
    EXPECT_EQ(ctx.sheetIndex(L"gamma"), -1);
    ctx.sheets.push_back(L"Gamma");
    EXPECT_EQ(ctx.sheetIndex(L"gamma"), 3) << "a sheet added after a lookup";

    const struct {
        const wchar_t* name;
        int scope;
        int index;  // 1-based; 0 none
    } names[] = {
        {L"RATE", -1, 1}, {L"rate", 0, 1}, {L"rate", 1, 2},  // the formula's own sheet first
        {L"tax", 2, 4},   {L"TAX", 1, 5},  {L"tax", -1, 5}, {L"fee", 1, 0},
    };
    for (const auto& n : names)
        EXPECT_EQ(ctx.nameIndex(n.name, n.scope), n.index) << std::string(n.name, n.name + 4) << n.scope;
    ctx.names = {{L"fee", -1, -1}};
    ctx.namesReplaced();
    EXPECT_EQ(ctx.nameIndex(L"fee", 0), 1);
    EXPECT_EQ(ctx.nameIndex(L"rate", -1), 0);
    ctx.defineMissingNames = true;
    EXPECT_EQ(ctx.nameIndex(L"rate", 0), 2) << "defined when missing";
    EXPECT_EQ(ctx.nameIndex(L"RATE", 1), 2) << "and found from then on";

    const int first = ctx.externSheet(0, 0), second = ctx.externSheet(1, 2);
    EXPECT_NE(first, second);
    EXPECT_EQ(ctx.externSheet(0, 0), first);
    EXPECT_EQ(ctx.externSheet(1, 2), second);
    int ixti = 0, index = 0;
    ASSERT_TRUE(ctx.addinFunction(L"MYFUNC", &ixti, &index));
    EXPECT_EQ(ctx.externSheet(1, 2), second) << "an add-in book after ours moves nothing";
    EXPECT_EQ(int(ctx.externs.size()), 3);
}

TEST(NameLookups, ManyNamesOnManySheetsSurviveASaveAndALoad) {
    const int sheets = 400;
    BookPtr book = newBook();
    for (int i = 0; i < sheets; ++i) ASSERT_NE(book->addSheet((L"S" + std::to_wstring(i)).c_str()), nullptr);
    std::vector<std::string> kept;
    for (int i = 0; i < sheets; ++i) {
        const std::wstring on = L"'S" + std::to_wstring((i + 1) % sheets) + L"'!$A$1:$B$2";
        ASSERT_TRUE(book->setDefinedName(L"loc", on.c_str(), i));
        kept.push_back("loc='S" + std::to_string((i + 1) % sheets) +
                       "'!$A$1:$B$2 scope=" + std::to_string(i));
    }
    for (int k = 0; k < 50; ++k) {
        ASSERT_TRUE(book->setDefinedName((L"gone" + std::to_wstring(k)).c_str(), L"'Missing'!$A$1"));
        kept.push_back("gone" + std::to_string(k) + "=#REF! scope=-1");
    }
    ASSERT_TRUE(book->setDefinedName(L"twice", L"loc*2", 7));
    kept.push_back("twice=loc*2 scope=7");
    const std::vector<char> bytes = saveToMemory(*book);
    BookPtr back = loadFromMemory(bytes);
    ASSERT_EQ(back->sheetCount(), sheets);
    EXPECT_EQ(zxl_test::definedNames(*back), kept);
}

}  // namespace
