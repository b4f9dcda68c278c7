// Reading tokens other programs wrote, and refusing damaged ones.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fake_book.h"

namespace kit::formula {
namespace {

using testing::FakeBook;
using Bytes = std::vector<uint8_t>;

struct Result {
    bool ok;
    std::wstring text;
    std::string error;
};

Result render(const Bytes& rgce, const Bytes& extra = {}, int baseRow = 0, int baseCol = 0,
              const FakeBook* book = nullptr) {
    FakeBook fallback;
    fallback.externSheets = {{0, 0}, {1, 2}, {-1, -1}};
    fallback.addins = {L"_xlfn.IFERROR", L"EDATE"};
    Result r;
    r.ok = decompile(rgce.data(), rgce.size(), extra.data(), extra.size(), book ? *book : fallback, baseRow,
                     baseCol, r.text, r.error);
    return r;
}

TEST(FormulaDecompile, RendersTokensExcelWrites) {
    struct Case {
        Bytes rgce;
        Bytes extra;
        const wchar_t* text;
    };
    const Case cases[] = {
        // volatile marker, spaces and IF jumps do not show
        {{0x19, 0x01, 0, 0, 0x41, 63, 0}, {}, L"RAND()"},
        {{0x1E, 1, 0, 0x19, 0x40, 0x00, 1, 0x1E, 2, 0, 0x03}, {}, L"1+2"},
        // SUM of one argument as PtgAttrSum
        {{0x25, 0, 0, 2, 0, 0, 0xC0, 0, 0xC0, 0x19, 0x10, 0, 0}, {}, L"SUM(A1:A3)"},
        // CHOOSE with its jump table
        {{0x1E, 1, 0, 0x19, 0x04, 1, 0, 6, 0, 13, 0, 0x1E, 5, 0, 0x19, 0x08, 3, 0, 0x42, 2, 100, 0},
         {},
         L"CHOOSE(1,5)"},
        // tokens written without PtgParen get the parentheses their order needs
        {{0x1E, 1, 0, 0x1E, 2, 0, 0x03, 0x1E, 3, 0, 0x05}, {}, L"(1+2)*3"},
        {{0x1E, 1, 0, 0x1E, 2, 0, 0x1E, 3, 0, 0x04, 0x04}, {}, L"1-(2-3)"},
        {{0x1E, 1, 0, 0x1E, 2, 0, 0x03, 0x13}, {}, L"-(1+2)"},
        // union inside a call needs its own parentheses
        {{0x44, 0, 0, 0, 0xC0, 0x44, 0, 0, 1, 0xC0, 0x10, 0x42, 1, 4, 0}, {}, L"SUM((A1,B1))"},
        // 3-D references through EXTERNSHEET entries; a deleted sheet reads #REF!
        {{0x3A, 0, 0, 0, 0, 0, 0}, {}, L"Sheet1!$A$1"},
        {{0x3B, 1, 0, 0, 0, 9, 0, 0, 0xC0, 1, 0xC0}, {}, L"'My Sheet:Sheet3'!A1:B10"},
        {{0x3A, 2, 0, 0, 0, 0, 0}, {}, L"#REF!"},
        {{0x2A, 0, 0, 0, 0}, {}, L"#REF!"},
        {{0x3C, 0, 0, 0, 0, 0, 0}, {}, L"Sheet1!#REF!"},
        // add-in call: PtgNameX names the function
        {{0x39, 0xFF, 0x7F, 1, 0, 0, 0, 0x1E, 1, 0, 0x1E, 2, 0, 0x42, 3, 0xFF, 0}, {}, L"IFERROR(1,2)"},
        // PtgMemFunc wraps a subexpression that still follows in line
        {{0x29, 9, 0, 0x25, 0, 0, 1, 0, 0, 0xC0, 1, 0xC0, 0x42, 1, 4, 0}, {}, L"SUM(A1:B2)"},
        // PtgMemArea's cached areas come before an array constant in the extra data
        {{0x26, 0, 0, 0, 0, 3, 0, 0x1E, 1, 0, 0x60, 0, 0, 0, 0, 0, 0, 0, 0x42, 2, 4, 0},
         {1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0x04, 1, 0, 0, 0, 0, 0, 0, 0},
         L"SUM(1,{TRUE})"},
        {{0x1E, 1, 0, 0x16, 0x42, 2, 4, 0}, {}, L"SUM(1,)"},
        {{0x1F, 0, 0, 0, 0, 0, 0, 0xF0, 0xBF}, {}, L"-1"},
        {{0x17, 2, 1, 0x3D, 0xD8, 0x00, 0xDE}, {}, L"\"\U0001F600\""},
    };
    for (const Case& c : cases) {
        Result r = render(c.rgce, c.extra);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.text, c.text);
    }
}

TEST(FormulaDecompile, SharedFormulaReferencesAreRelativeToTheCell) {
    // PtgRefN: row offset -1 (0xFFFF), column offset +1, both relative.
    Bytes rgce = {0x4C, 0xFF, 0xFF, 0x01, 0xC0};
    EXPECT_EQ(render(rgce, {}, 9, 2).text, L"D9");
    EXPECT_EQ(render(rgce, {}, 0, 255).text, L"A65536");  // wraps as Excel does
    // PtgAreaN with an absolute first row and a relative last column offset -1.
    Bytes area = {0x2D, 0, 0, 2, 0, 0x00, 0x40, 0xFF, 0xC0};
    // Its corners come out swapped (D then C) and read as the compiler stores them.
    EXPECT_EQ(render(area, {}, 4, 3).text, L"C$1:D7");
    // Absolute parts of RefN are plain addresses.
    EXPECT_EQ(render({0x4C, 5, 0, 7, 0x00}, {}, 100, 100).text, L"$H$6");
}

TEST(FormulaDecompile, SharedFormulaMarkerReportsItsAnchor) {
    FakeBook book;
    Bytes rgce = {0x01, 4, 0, 2, 0};
    std::wstring text;
    std::string error;
    Anchor anchor;
    EXPECT_FALSE(decompile(rgce.data(), rgce.size(), nullptr, 0, book, 5, 2, text, error, &anchor));
    EXPECT_EQ(error, kSharedFormulaError);
    EXPECT_TRUE(anchor.present);
    EXPECT_FALSE(anchor.table);
    EXPECT_EQ(anchor.row, 4);
    EXPECT_EQ(anchor.col, 2);
    rgce[0] = 0x02;
    EXPECT_FALSE(decompile(rgce.data(), rgce.size(), nullptr, 0, book, 5, 2, text, error, &anchor));
    EXPECT_TRUE(anchor.table);
    // Not first: damaged.
    Bytes late = {0x1E, 1, 0, 0x01, 4, 0, 2, 0};
    EXPECT_FALSE(decompile(late.data(), late.size(), nullptr, 0, book, 0, 0, text, error, &anchor));
    EXPECT_FALSE(anchor.present);
}

TEST(FormulaDecompile, RefusesDamagedTokens) {
    struct Case {
        Bytes rgce;
        Bytes extra;
        const char* error;
    };
    const Case cases[] = {
        {{}, {}, "formula has no tokens"},
        {{0x03}, {}, "operand missing for token at offset 0"},
        {{0x1E, 1, 0, 0x03}, {}, "operand missing for token at offset 3"},
        {{0x1E, 1, 0, 0x1E, 2, 0}, {}, "formula leaves 2 values"},
        {{0x19, 0x40, 0, 0}, {}, "formula leaves no value"},
        {{0x1E, 1}, {}, "token at offset 0 is truncated"},
        {{0x17, 5, 0, 'a'}, {}, "token at offset 0 is truncated"},
        {{0x41, 0xFF, 0x7F}, {}, "unknown function id 32767"},
        {{0x41, 4, 0}, {}, "unknown function id 4"},  // SUM is variable-argument
        {{0x42, 2, 4, 0}, {}, "operand missing for token at offset 0"},
        {{0x42, 1, 0x01, 0x80}, {}, "macro command in a formula"},
        {{0x1C, 0x99}, {}, "unknown error code 0x99 at offset 0"},
        {{0x43, 9, 0, 0, 0}, {}, "unknown name index 9"},
        {{0x3A, 9, 0, 0, 0, 0, 0}, {}, "unknown sheet reference 9 at offset 0"},
        {{0x44, 0, 0, 0x00, 0x01}, {}, "cell address out of range at offset 0"},
        {{0x60, 0, 0, 0, 0, 0, 0, 0}, {}, "array constant of token at offset 0 is truncated"},
        {{0x60, 0, 0, 0, 0, 0, 0, 0},
         {0xFF, 0xFF, 0xFF, 1},
         "array constant of token at offset 0 is truncated"},
        {{0x60, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0x07, 0, 0, 0, 0, 0, 0, 0, 0},
         "unknown item type in array constant"},
        {{0x26, 0, 0, 0, 0, 0, 0}, {5, 0}, "extra data of token at offset 0 is truncated"},
        {{0x18, 1, 0}, {}, "unknown token 0x18 at offset 0"},
        {{0x1F, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}, {}, "invalid number at offset 0"},
        {{0x42, 0, 0xFF, 0}, {}, "external call without a name at offset 0"},
        {{0x39, 0, 0, 7, 0, 0, 0}, {}, "unknown external name 7"},
    };
    for (const Case& c : cases) {
        Result r = render(c.rgce, c.extra);
        EXPECT_FALSE(r.ok) << std::string(r.text.begin(), r.text.end());
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.text.empty());
    }
}

// Every prefix of valid tokens and random bytes: an answer, never a crash.
TEST(FormulaDecompile, SurvivesTruncationAndNoise) {
    FakeBook book;
    const wchar_t* formulas[] = {L"IF(A1>0,SUM(Sheet1!A1:B2),\"x\")", L"{1,\"a\";TRUE,#N/A}&Rate",
                                 L"IFERROR(VLOOKUP(A1,'My Sheet'!A:C,3,FALSE),-1.5%)"};
    for (const wchar_t* f : formulas) {
        CompileResult out;
        std::string error;
        ASSERT_TRUE(compile(f, book, Kind::Cell, 0, out, error)) << error;
        for (size_t n = 0; n < out.rgce.size(); ++n) {
            // A prefix may itself be a formula ("A1" of "A1>0"); otherwise it says why not.
            std::wstring text;
            bool ok =
                decompile(out.rgce.data(), n, out.extra.data(), out.extra.size(), book, 0, 0, text, error);
            EXPECT_TRUE(ok ? !text.empty() : !error.empty());
        }
        for (size_t n = 0; n < out.extra.size(); ++n) {
            std::wstring text;
            decompile(out.rgce.data(), out.rgce.size(), out.extra.data(), n, book, 0, 0, text, error);
        }
    }
    std::mt19937 random(20261214);
    for (int round = 0; round < 20000; ++round) {
        Bytes rgce(random() % 40), extra(random() % 20);
        for (auto& b : rgce) b = static_cast<uint8_t>(random());
        for (auto& b : extra) b = static_cast<uint8_t>(random());
        std::wstring text;
        std::string error;
        if (!decompile(rgce.data(), rgce.size(), extra.data(), extra.size(), book, 3, 3, text, error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(FormulaDecompile, LongChainsStayBounded) {
    FakeBook book;
    Bytes rgce = {0x1E, 1, 0};
    rgce.insert(rgce.end(), 200000, 0x15);  // parentheses around parentheses
    std::wstring text;
    std::string error;
    EXPECT_FALSE(decompile(rgce.data(), rgce.size(), nullptr, 0, book, 0, 0, text, error));
    EXPECT_EQ(error, "formula text too long");
}

// "x+x+...": tokens whose text just fits the formula limit render whole;
// past it by more than whole columns or rows could give back, decompiling
// stops at once, with the reason, however many tokens are left.
TEST(FormulaDecompile, StopsOnceTheTextPassesTheFormulaLimit) {
    const double x = 1.2345678901234567e-300;  // "1.2345678901234568E-300"
    auto chain = [x](std::size_t terms) {
        Bytes rgce;
        for (std::size_t i = 0; i < terms; ++i) {
            rgce.push_back(0x1F);
            const auto* raw = reinterpret_cast<const uint8_t*>(&x);
            rgce.insert(rgce.end(), raw, raw + sizeof x);
            if (i > 0) rgce.push_back(0x03);
        }
        return rgce;
    };
    const std::size_t term = 24;  // the number and its "+"
    const std::size_t fits = (kMaxFormulaChars + 1) / term;
    Result whole = render(chain(fits));
    ASSERT_TRUE(whole.ok) << whole.error;
    EXPECT_EQ(whole.text.size(), term * fits - 1);

    Result longer = render(chain(fits + 10));
    EXPECT_FALSE(longer.ok);
    EXPECT_EQ(longer.error, "formula text too long");
    // A chain of a million terms is refused as soon as it passes the limit:
    // its text is never built whole.
    Result huge = render(chain(1000000));
    EXPECT_FALSE(huge.ok);
    EXPECT_EQ(huge.error, "formula text too long");
}

}  // namespace
}  // namespace kit::formula
