// Text rendered from tokens is what an xls save compiles again: tokens in an
// order or shape Excel would not write must still render to text that compiles
// back to the same text, or be refused when text cannot carry them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_book.h"

namespace kit::formula {
namespace {

using testing::FakeBook;
using Bytes = std::vector<uint8_t>;

FakeBook bookWithAddins() {
    FakeBook book;
    book.externSheets = {{0, 0}, {2, 1}};
    book.addins = {L"_xlfn.IFERROR", L"NOSUCHFUNCTION"};
    return book;
}

std::string narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

TEST(FormulaDecompileCompilesAgain, OddTokenOrdersRenderToTextThatCompilesToItself) {
    struct Case {
        Bytes rgce;
        const wchar_t* text;
    };
    const Case cases[] = {
        // values beside ':' and ' ' go in parentheses: "1:2" would read as rows 1 to 2
        {{0x1E, 1, 0, 0x1E, 2, 0, 0x11}, L"(1):(2)"},
        {{0x1C, 0x0F, 0x1C, 0x24, 0x0F}, L"(#VALUE!) (#NUM!)"},
        {{0x1D, 1, 0x44, 0, 0, 0, 0xC0, 0x11}, L"(TRUE):A1"},
        // area corners stored bottom right first read as the compiler stores them
        {{0x25, 2, 0, 0, 0, 1, 0xC0, 0, 0xC0}, L"A1:B3"},
        {{0x25, 0, 0, 0xFF, 0xFF, 5, 0x40, 2, 0x40}, L"C:F"},
        // two cells joined by ':' read back as one area
        {{0x44, 1, 0, 1, 0xC0, 0x44, 0, 0, 0, 0xC0, 0x11}, L"A1:B2"},
        {{0x3A, 0, 0, 9, 0, 0, 0, 0x44, 0, 0, 0, 0xC0, 0x11}, L"Sheet1!$A1:A$10"},
        // a sheet span stored last sheet first
        {{0x3A, 1, 0, 0, 0, 0, 0xC0}, L"'My Sheet:Sheet3'!A1"},
        // after ':' the parser reads one cell, so an area goes in parentheses
        {{0x44, 0, 0, 0, 0xC0, 0x25, 1, 0, 2, 0, 1, 0xC0, 2, 0xC0, 0x11}, L"A1:(B2:C3)"},
        // a union under an operator or PtgAttrSum keeps its parentheses
        {{0x44, 0, 0, 0, 0xC0, 0x44, 0, 0, 1, 0xC0, 0x10, 0x13}, L"-(A1,B1)"},
        {{0x44, 0, 0, 0, 0xC0, 0x44, 0, 0, 1, 0xC0, 0x10, 0x1E, 1, 0, 0x03}, L"(A1,B1)+1"},
        {{0x44, 0, 0, 0, 0xC0, 0x44, 0, 0, 1, 0xC0, 0x10, 0x19, 0x10, 0, 0}, L"SUM((A1,B1))"},
        // a lone omitted argument of a function that may go without one
        {{0x16, 0x42, 1, 8, 0}, L"ROW()"},
    };
    for (const Case& c : cases) {
        FakeBook book = bookWithAddins();
        std::wstring text;
        std::string error;
        ASSERT_TRUE(decompile(c.rgce.data(), c.rgce.size(), nullptr, 0, book, 0, 0, text, error)) << error;
        EXPECT_EQ(text, c.text);
        CompileResult again;
        ASSERT_TRUE(compile(text, book, Kind::Cell, 0, again, error)) << narrow(text) << ": " << error;
        std::wstring second;
        ASSERT_TRUE(decompile(again.rgce.data(), again.rgce.size(), again.extra.data(), again.extra.size(),
                              book, 0, 0, second, error))
            << error;
        EXPECT_EQ(second, text);
    }
}

// A shared formula's relative area over every row is written as whole columns,
// as the same area compiled from text reads.
TEST(FormulaDecompileCompilesAgain, SharedAreaOverEveryRowReadsAsColumns) {
    FakeBook book = bookWithAddins();
    const Bytes rgce = {0x2D, 0, 0, 0xFF, 0xFF, 0x00, 0x40, 0x01, 0x40};
    std::wstring text;
    std::string error;
    ASSERT_TRUE(decompile(rgce.data(), rgce.size(), nullptr, 0, book, 7, 2, text, error)) << error;
    EXPECT_EQ(text, L"C:D");
}

TEST(FormulaDecompileCompilesAgain, RefusesTokensTextCannotCarry) {
    struct Case {
        Bytes rgce;
        Bytes extra;
        const char* error;
    };
    Bytes longString = {0, 0, 0, 0x02, 0x00, 0x01, 0};
    longString.resize(longString.size() + 256, 'a');
    const Case cases[] = {
        // an omitted argument has no text outside an argument list
        {{0x16}, {}, "formula is only an omitted argument"},
        {{0x16, 0x13}, {}, "omitted argument used as an operand"},
        {{0x1E, 1, 0, 0x16, 0x03}, {}, "omitted argument used as an operand"},
        {{0x16, 0x41, 23, 0}, {}, "LOG10 called with only an omitted argument at offset 1"},
        // an external name is only the name of an add-in call
        {{0x39, 0xFF, 0x7F, 1, 0, 0, 0}, {}, "formula is only an external name"},
        {{0x39, 0xFF, 0x7F, 1, 0, 0, 0, 0x1E, 1, 0, 0x03}, {}, "external name used as a value"},
        {{0x39, 0xFF, 0x7F, 1, 0, 0, 0, 0x39, 0xFF, 0x7F, 1, 0, 0, 0, 0x1E, 1, 0, 0x42, 3, 0xFF, 0},
         {},
         "external name used as a value at offset 17"},
        {{0x1E, 1, 0, 0x42, 1, 0xFF, 0}, {}, "external call without a function name at offset 3"},
        // array constants text cannot write
        {{0x60, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0x00, 0, 0, 0, 0, 0, 0, 0, 0},
         "empty item in array constant"},
        {{0x60, 0, 0, 0, 0, 0, 0, 0}, longString, "string in array constant longer than 255 characters"},
    };
    for (const Case& c : cases) {
        FakeBook book = bookWithAddins();
        std::wstring text;
        std::string error;
        EXPECT_FALSE(
            decompile(c.rgce.data(), c.rgce.size(), c.extra.data(), c.extra.size(), book, 0, 0, text, error))
            << narrow(text);
        EXPECT_EQ(error, c.error);
    }
}

// Calls the kit cannot compile again but whose text still says what the file
// holds: counts outside the function table, add-in functions of other
// libraries. The text is kept; saving as xls keeps the cached value then.
TEST(FormulaDecompileCompilesAgain, CallsTheKitCannotCompileKeepTheirText) {
    const std::pair<Bytes, const wchar_t*> cases[] = {
        {{0x42, 0, 0, 0}, L"COUNT()"},
        {{0x1E, 1, 0, 0x1E, 2, 0, 0x42, 2, 24, 0}, L"ABS(1,2)"},
        {{0x39, 0xFF, 0x7F, 1, 0, 0, 0, 0x1E, 1, 0, 0x42, 2, 0xFF, 0}, L"IFERROR(1)"},
        {{0x39, 0xFF, 0x7F, 2, 0, 0, 0, 0x1E, 1, 0, 0x42, 2, 0xFF, 0}, L"NOSUCHFUNCTION(1)"},
    };
    for (const auto& [rgce, expected] : cases) {
        FakeBook book = bookWithAddins();
        std::wstring text;
        std::string error;
        ASSERT_TRUE(decompile(rgce.data(), rgce.size(), nullptr, 0, book, 0, 0, text, error)) << error;
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
}  // namespace kit::formula
