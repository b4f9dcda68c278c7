// Formula checks remembered by text and by shape give the verdicts a fresh
// parse gives.
#include "kit/formula/check_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/formula/formula.h"
#include "kit/formula/formula_check.h"

namespace kit::formula {
namespace {

std::string narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

// Texts whose references read differently depending on their surroundings:
// calls, sheet prefixes, names, numbers, arrays, structured references.
const std::vector<std::wstring> kTexts = {
    L"A1*2+B1",
    L"SUM(A1:B1)/(1+A1)",
    L"IF(A1>10,\"big\",\"small\")",
    L"Sheet2!A1+'My Sheet'!B2:C3",
    L"A1:Sheet2!B2",
    L"Name:A:B",
    L"Name:1:2",
    L"{1,2;3,4}+A1",
    L"{A1}",
    L"{#REF!}",
    L"LOG10 (A1)",
    L"A1 B2 C3",
    L"#N/AA1",
    L"1E+A1",
    L"Table1[[#This Row],A1]",
    L"[1]Sheet1!A1",
    L"A1:B2:C3",
    L"SUM(A1,,B1)",
    L"A1+",
    L"SUM(A1",
    L"FOO(A1)",
    L"A:A 1:1",
    L"$A$1+A$1+$A1",
    std::wstring(L"\x01|") + L"+A1",
};

// Every shift of every text, checked through one cache in turn, as a sheet's
// rows of one formula reach it: each verdict is the one of its own parse.
TEST(FormulaCheckCache, SameVerdictsAsAFreshParse) {
    const int shifts[][2] = {{0, 0}, {1, 0}, {0, 1}, {5, 7}, {-1, 0}, {0, -1}, {1048575, 0}};
    for (bool asRead : {true, false}) {
        CheckCache cache;
        for (const std::wstring& text : kTexts) {
            for (const auto& shift : shifts) {
                std::wstring moved;
                if (!shiftReferences(text, shift[0], shift[1], moved)) moved = text;
                std::string expected, got;
                const bool parses = asRead ? checkAsRead(moved, expected) : check(moved, expected);
                EXPECT_EQ(cache.check(moved, asRead, got), parses) << narrow(moved) << " asRead=" << asRead;
                if (!asRead) {
                    EXPECT_EQ(got, expected) << narrow(moved);
                }
            }
        }
    }
}

// A call outside the function table passes as read, and is refused in the
// kit's own syntax after it passed as read, and the reverse.
TEST(FormulaCheckCache, KeepsTheTwoSyntaxesApart) {
    CheckCache cache;
    std::string error;
    EXPECT_TRUE(cache.check(L"FOO(A1)", true, error));
    EXPECT_FALSE(cache.check(L"FOO(A2)", false, error));
    EXPECT_NE(error.find("FOO"), std::string::npos) << error;
    EXPECT_TRUE(cache.check(L"FOO(A3)", true, error));
}

// One long text written again and again, then texts of its shape.
TEST(FormulaCheckCache, LongTextsAgainAndAgain) {
    std::wstring text = L"A1";
    while (text.size() < 8000) text += L"+A1";
    std::wstring broken = text + L"+";
    CheckCache cache;
    std::string error;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(cache.check(text, true, error));
        EXPECT_FALSE(cache.check(broken, true, error));
        EXPECT_FALSE(cache.check(broken, false, error));
    }
    std::wstring moved;
    ASSERT_TRUE(shiftReferences(text, 3, 0, moved));
    EXPECT_TRUE(cache.check(moved, false, error));
}

// A refusal gives the reason of its own text, not that of an earlier text
// of the same shape, in either syntax.
TEST(FormulaCheckCache, ARefusalNamesItsOwnText) {
    for (bool asRead : {true, false}) {
        CheckCache cache;
        std::string first, second, expected;
        EXPECT_FALSE(cache.check(L"\"x\"A1", asRead, first));
        EXPECT_FALSE(cache.check(L"\"x\"B7", asRead, second));
        asRead ? checkAsRead(L"\"x\"B7", expected) : check(L"\"x\"B7", expected);
        EXPECT_EQ(second, expected) << "asRead=" << asRead;
        EXPECT_NE(second.find("'B'"), std::string::npos) << second;
    }
}

std::wstring longShape(int shape, int row) {
    std::wstring text = L"+" + std::to_wstring(shape);
    while (text.size() < 7980) text += L"+1";
    return L"B" + std::to_wstring(row) + text;
}

// Long formulas cycling through a few hundred shapes down a column are each
// parsed once, however many rows there are.
TEST(FormulaCheckCache, ParsesEachOfAFewHundredLongShapesOnce) {
    CheckCache cache;
    std::string error;
    for (int row = 1; row <= 1000; ++row) EXPECT_TRUE(cache.check(longShape(row % 200, row), true, error));
    EXPECT_EQ(cache.parsed(), 200u);
    EXPECT_LE(cache.bytes(), CheckCache::kMaxBytes);
}

// What the cache holds stays within its bound however many distinct
// formulas pass through it, and those used lately are still known.
TEST(FormulaCheckCache, HoldsNoMoreThanItsBound) {
    CheckCache cache;
    std::string error;
    for (int i = 0; i < 400000; ++i) EXPECT_TRUE(cache.check(L"1+" + std::to_wstring(i), false, error));
    EXPECT_LE(cache.bytes(), CheckCache::kMaxBytes);
    EXPECT_GT(cache.bytes(), CheckCache::kMaxBytes / 2);
    const std::size_t parsed = cache.parsed();
    EXPECT_TRUE(cache.check(L"1+399999", false, error));
    EXPECT_EQ(cache.parsed(), parsed);
    EXPECT_TRUE(cache.check(L"1+0", false, error));
    EXPECT_EQ(cache.parsed(), parsed + 1);
}

// The shape of a text sets apart a reference and text that could be taken
// for one.
TEST(ReferenceTemplateShape, EqualOnlyWhereOnlyReferencesDiffer) {
    auto key = [](const std::wstring& text) {
        ReferenceTemplate t;
        EXPECT_TRUE(t.build(text));
        return t.shapeKey();
    };
    EXPECT_EQ(key(L"A1*2+B1"), key(L"c7*2+XFD99"));
    EXPECT_EQ(key(L"SUM(A1:B1)"), key(L"SUM(Z9:AA10)"));
    EXPECT_NE(key(L"A1*2+B1"), key(L"A1*3+B1"));
    EXPECT_NE(key(L"A1"), key(L"$A1"));
    EXPECT_NE(key(L"A1:B2"), key(L"A1"));
    EXPECT_NE(key(L"A:B"), key(L"1:2"));
    EXPECT_NE(key(L"A1"), key(L"#REF!"));
    EXPECT_NE(key(L"A1"), key(L"\x01|"));
    EXPECT_NE(key(L"A1+\x01."), key(L"A1+\x01"));
}

}  // namespace
}  // namespace kit::formula
