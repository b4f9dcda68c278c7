// Exact token bytes of a few formulas, worked out by hand from the BIFF8 token layouts.
#include <gtest/gtest.h>

#include <vector>

#include "fake_book.h"

namespace kit::formula {
namespace {

using testing::FakeBook;
using Bytes = std::vector<uint8_t>;

struct Expected {
    const wchar_t* text;
    Bytes rgce;
    Bytes extra;
};

TEST(FormulaTokens, MatchHandWorkedBytes) {
    const Expected cases[] = {
        {L"1+2", {0x1E, 1, 0, 0x1E, 2, 0, 0x03}, {}},
        // cell formula: a lone reference is value class (PtgRefV), both parts relative
        {L"A1", {0x44, 0, 0, 0x00, 0xC0}, {}},
        {L"$B$3", {0x44, 2, 0, 0x01, 0x00}, {}},
        {L"C$2", {0x44, 1, 0, 0x02, 0x40}, {}},
        // SUM takes references: PtgArea stays reference class; PtgFuncVar value class, 1 arg, id 4
        {L"SUM(A1:B2)", {0x25, 0, 0, 1, 0, 0x00, 0xC0, 0x01, 0xC0, 0x42, 1, 4, 0}, {}},
        // ROUND is fixed-argument: PtgFuncV id 27; 1.5 is PtgNum
        {L"ROUND(1.5,0)", {0x1F, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0x1E, 0, 0, 0x41, 27, 0}, {}},
        {L"\"ab\"", {0x17, 2, 0, 'a', 'b'}, {}},
        {L"\"\u20ac\"", {0x17, 1, 1, 0xAC, 0x20}, {}},
        {L"TRUE", {0x1D, 1}, {}},
        {L"#N/A", {0x1C, 0x2A}, {}},
        {L"-A1", {0x44, 0, 0, 0, 0xC0, 0x13}, {}},
        {L"(1)", {0x1E, 1, 0, 0x15}, {}},
        {L"10%", {0x1E, 10, 0, 0x14}, {}},
        // IF with jumps: PtgAttrIf to the false branch, PtgAttrSkip (one less than the distance) to
        // the end; python3-xlwt writes the same jumps
        {L"IF(A1,1,2)",
         {0x44, 0, 0,    0, 0xC0, 0x19, 0x02, 7, 0, 0x1E, 1, 0, 0x19, 0x08,
          10,   0, 0x1E, 2, 0,    0x19, 0x08, 3, 0, 0x42, 3, 1, 0},
         {}},
        // CHOOSE with its jump table: offsets from the table's start to each choice and the call
        {L"CHOOSE(2,1,2)",
         {0x1E, 2,    0,  0x19, 0x04, 2, 0, 6,    0,    13, 0, 20,   0, 0x1E, 1, 0,
          0x19, 0x08, 10, 0,    0x1E, 2, 0, 0x19, 0x08, 3,  0, 0x42, 3, 100,  0},
         {}},
        // 3-D reference: EXTERNSHEET entry 0 is created for sheet 1 only
        {L"'My Sheet'!B2", {0x5A, 0, 0, 1, 0, 0x01, 0xC0}, {}},
        {L"Rate", {0x43, 1, 0, 0, 0}, {}},
        // array constant: PtgArrayA + 7 bytes; extra holds columns-1, rows-1, then typed items
        {L"SUM({1,2})",
         {0x60, 0, 0, 0, 0, 0, 0, 0, 0x42, 1, 4, 0},
         {1, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x40}},
        // add-in function: PtgNameX (EXTERNSHEET, EXTERNNAME) then PtgFuncVar(args + 1, 255)
        {L"IFERROR(1,2)", {0x39, 0xFF, 0x7F, 1, 0, 0, 0, 0x1E, 1, 0, 0x1E, 2, 0, 0x42, 3, 0xFF, 0}, {}},
        {L"A:A", {0x45, 0, 0, 0xFF, 0xFF, 0x00, 0x40, 0x00, 0x40}, {}},
        // a sheet the book does not have: PtgRefErr3d / PtgAreaErr3d in the reference's class,
        // through EXTERNSHEET entry 0 created for "sheet not found" (-1, -1)
        {L"Nowhere!A1*2", {0x5C, 0, 0, 0, 0, 0, 0, 0x1E, 2, 0, 0x05}, {}},
        {L"SUM('My Sheet:Nowhere'!A1:B2)", {0x3D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x42, 1, 4, 0}, {}},
        {L"Nowhere!Rate", {0x5C, 0, 0, 0, 0, 0, 0}, {}},
    };
    for (const Expected& c : cases) {
        FakeBook book;
        CompileResult out;
        std::string error;
        ASSERT_TRUE(compile(c.text, book, Kind::Cell, 0, out, error)) << error;
        EXPECT_EQ(out.rgce, c.rgce) << std::string(c.text, c.text + wcslen(c.text));
        EXPECT_EQ(out.extra, c.extra) << std::string(c.text, c.text + wcslen(c.text));
    }
    FakeBook book;
    CompileResult out;
    std::string error;
    ASSERT_TRUE(compile(L"Nowhere!A1", book, Kind::Cell, 0, out, error)) << error;
    ASSERT_EQ(book.externSheets.size(), 1u);
    EXPECT_EQ(book.externSheets[0], std::make_pair(-1, -1));
}

TEST(FormulaTokens, AddinNamesCarryTheXlfnPrefixWhenNewerThanBiff8) {
    FakeBook book;
    CompileResult out;
    std::string error;
    ASSERT_TRUE(compile(L"IFERROR(1,2)+EDATE(1,2)", book, Kind::Cell, 0, out, error)) << error;
    ASSERT_EQ(book.addins.size(), 2u);
    EXPECT_EQ(book.addins[0], L"_xlfn.IFERROR");
    EXPECT_EQ(book.addins[1], L"EDATE");
    book.allowAddins = false;
    EXPECT_FALSE(compile(L"IFERROR(1,2)", book, Kind::Cell, 0, out, error));
    EXPECT_EQ(error, "function IFERROR is not available in xls files");
}

TEST(FormulaTokens, ArrayFormulasUseArrayClass) {
    FakeBook book;
    CompileResult out;
    std::string error;
    ASSERT_TRUE(compile(L"SUM(A1:A3*B1:B3)", book, Kind::Array, 0, out, error)) << error;
    // Both areas become PtgAreaA inside an array formula.
    EXPECT_EQ(out.rgce[0], 0x65);
    EXPECT_EQ(out.rgce[9], 0x65);
    ASSERT_TRUE(compile(L"SUMPRODUCT(A1:A3*B1:B3)", book, Kind::Cell, 0, out, error)) << error;
    EXPECT_EQ(out.rgce[0], 0x65);
    ASSERT_TRUE(compile(L"SUM(A1:A3)+A1", book, Kind::Cell, 0, out, error)) << error;
    EXPECT_EQ(out.rgce[0], 0x25);
    EXPECT_EQ(out.rgce[13], 0x44);
}

TEST(FormulaTokens, RefusesWhatBiff8CannotHold) {
    FakeBook book;
    CompileResult out;
    std::string error;
    struct Bad {
        const wchar_t* text;
        const char* error;
    };
    const Bad cases[] = {
        {L"IW1", "reference IW1 is beyond the 65,536 rows x 256 columns of an xls sheet"},
        {L"A65537", "reference A65537 is beyond the 65,536 rows x 256 columns of an xls sheet"},
        {L"Unknown+1", "unknown name Unknown"},
    };
    for (const Bad& c : cases) {
        EXPECT_FALSE(compile(c.text, book, Kind::Cell, 0, out, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(out.rgce.empty());
    }
    std::wstring longString = L"\"" + std::wstring(256, L'x') + L"\"";
    EXPECT_FALSE(compile(longString, book, Kind::Cell, 0, out, error));
    EXPECT_EQ(error, "string constant longer than 255 characters at position 1");
    EXPECT_TRUE(compile(L"\"" + std::wstring(255, L'x') + L"\"", book, Kind::Cell, 0, out, error));
    std::wstring manyArgs = L"SUM(1";
    for (int i = 1; i < 31; ++i) manyArgs += L",1";
    EXPECT_TRUE(check(manyArgs + L")", error)) << error;  // newer files allow 255
    EXPECT_FALSE(compile(manyArgs + L")", book, Kind::Cell, 0, out, error));
    EXPECT_EQ(error, "SUM takes at most 30 arguments in xls files");
    std::wstring huge = L"1";
    for (int i = 0; i < 700; ++i) huge += L"+1";
    EXPECT_FALSE(compile(huge, book, Kind::Cell, 0, out, error));
    EXPECT_EQ(error, "formula too long for an xls file");
}

}  // namespace
}  // namespace kit::formula
