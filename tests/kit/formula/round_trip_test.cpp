// Text -> tokens -> text gives back the canonical text.
#include <gtest/gtest.h>

#include "fake_book.h"

namespace kit::formula {
namespace {

using testing::FakeBook;

struct RoundTrip {
    const wchar_t* text;
    // Spelling fixes come from here: lowercase names, a leading '=', spaces, reversed area corners
    // and the _xlfn. prefix.
    const wchar_t* canonical;  // null: same as text
};

const RoundTrip kCases[] = {
    // operators and precedence
    {L"1+2*3", nullptr},
    {L"(1+2)*3", nullptr},
    {L"=1 + 2", L"1+2"},
    {L"-2^2", nullptr},
    {L"-(2^2)", nullptr},
    {L"2^-1", nullptr},
    {L"+A1", nullptr},
    {L"50%", nullptr},
    {L"A1%*2", nullptr},
    {L"\"a\"&\"b\"", nullptr},
    {L"A1=B1", nullptr},
    {L"A1<>B1", nullptr},
    {L"A1<=B1", nullptr},
    {L"A1>=B1", nullptr},
    {L"A1<B1", nullptr},
    {L"A1>B1", nullptr},
    {L"1-2-3", nullptr},
    {L"1-(2-3)", nullptr},
    {L"2^3^2", nullptr},
    {L"1&2=3", nullptr},
    // operands
    {L"65535", nullptr},
    {L"65536", nullptr},
    {L"0.5", nullptr},
    {L"1.5E+20", nullptr},
    {L"1e-7", L"1E-07"},
    {L"\"\"", nullptr},
    {L"\"say \"\"hi\"\"\"", nullptr},
    {L"\"\u00e9t\u00e9 \u4e2d\u6587\"", nullptr},
    {L"true", L"TRUE"},
    {L"FALSE", nullptr},
    {L"#N/A", nullptr},
    {L"#div/0!", L"#DIV/0!"},
    {L"#NULL!", nullptr},
    {L"#VALUE!", nullptr},
    {L"#REF!", nullptr},
    {L"#NAME?", nullptr},
    {L"#NUM!", nullptr},
    // references
    {L"a1", L"A1"},
    {L"$A$1", nullptr},
    {L"A$1+$A1", nullptr},
    {L"IV65536", nullptr},
    {L"A1:B2", nullptr},
    {L"B2:A1", L"A1:B2"},
    {L"$A$1:$C$10", nullptr},
    {L"A:A", nullptr},
    {L"$A:$C", nullptr},
    {L"1:1", nullptr},
    {L"$2:$5", nullptr},
    {L"Sheet1!A1", nullptr},
    {L"sheet1!a1", L"Sheet1!A1"},
    {L"'My Sheet'!A1:B2", nullptr},
    {L"Sheet1:Sheet3!A1", nullptr},
    {L"'Sheet1:My Sheet'!A1", nullptr},
    {L"'O''Brien'!$B$2", nullptr},
    {L"Sheet3!C:C", nullptr},
    {L"SUM(A1:Sheet3!B2)", nullptr},  // a range to a qualified corner, no 3-D span
    {L"SUM(A1:B2 B1:C3)", nullptr},
    {L"SUM((A1,B2))", nullptr},
    {L"SUM((A1:B2,C3),D4)", nullptr},
    {L"A1:B2:C3", nullptr},
    {L"Rate*2", nullptr},
    {L"total", L"Total"},
    {L"'My Sheet'!Rate", L"Rate"},  // a local name; the book renders the name it holds
    {L"{1,2;3,4}", nullptr},
    {L"SUM({1,2,3})", nullptr},
    {L"{\"a\",TRUE;#N/A,-1.5}", nullptr},
    // functions
    {L"sum(a1:a3)", L"SUM(A1:A3)"},
    {L"SUM(A1,B1,C1)", nullptr},
    {L"ROUND(A1,2)", nullptr},
    {L"IF(A1>0,\"pos\",\"neg\")", nullptr},
    {L"IF(A1,B1)", nullptr},
    {L"IF(A1,,1)", nullptr},
    {L"IF(A1,IF(B1,1,2),IF(C1,3))", nullptr},
    {L"VLOOKUP(A1,Sheet3!A:B,2,FALSE)", nullptr},
    {L"INDEX(A1:C3,2,2)", nullptr},
    {L"MATCH(\"x\",A1:A9,0)", nullptr},
    {L"CHOOSE(2,\"a\",\"b\",\"c\")", nullptr},
    {L"OFFSET(A1,1,1)", nullptr},
    {L"NOW()", nullptr},
    {L"RAND()*10", nullptr},
    {L"TODAY()-DATE(2020,1,1)", nullptr},
    {L"PI()", nullptr},
    {L"TRUE()", nullptr},
    {L"CONCATENATE(A1,\" \",B1)", nullptr},
    {L"TEXT(NOW(),\"yyyy-mm-dd\")", nullptr},
    {L"SUMPRODUCT((A1:A3>1)*B1:B3)", nullptr},
    {L"ERROR.TYPE(A1)", nullptr},
    {L"LOG10(100)", nullptr},
    {L"ISERROR(1/0)", nullptr},
    {L"COUNTIF(A1:A10,\">5\")", nullptr},
    {L"SUMIF(A1:A10,\">5\",B1:B10)", nullptr},
    {L"PMT(0.05/12,360,-200000)", nullptr},
    {L"IFERROR(1/0,0)", nullptr},
    {L"_xlfn.IFERROR(1/0,0)", L"IFERROR(1/0,0)"},
    {L"SUMIFS(A1:A9,B1:B9,\">1\",C1:C9,\"x\")", nullptr},
    {L"EDATE(A1,1)", nullptr},
    {L"-SUM(A1)%", nullptr},
};

std::wstring roundTrip(const std::wstring& text, std::string& error) {
    // A fresh book per call, so its EXTERNSHEET and add-in tables start empty for each formula.
    FakeBook book;
    CompileResult out;
    if (!compile(text, book, Kind::Cell, 0, out, error))
        return L"<compile: " + std::wstring(error.begin(), error.end()) + L">";
    std::wstring back;
    if (!decompile(out.rgce.data(), out.rgce.size(), out.extra.data(), out.extra.size(), book, 0, 0, back,
                   error))
        return L"<decompile: " + std::wstring(error.begin(), error.end()) + L">";
    return back;
}

TEST(FormulaRoundTrip, GivesCanonicalText) {
    for (const RoundTrip& c : kCases) {
        std::string error;
        std::wstring expected = c.canonical ? c.canonical : c.text;
        EXPECT_EQ(roundTrip(c.text, error), expected)
            << "formula: " << std::string(c.text, c.text + wcslen(c.text));
    }
}

// Feeding the output back in must reproduce it. This also covers cases whose canonical text
// differs from their input.
TEST(FormulaRoundTrip, CanonicalTextIsStable) {
    for (const RoundTrip& c : kCases) {
        std::string error;
        std::wstring once = roundTrip(c.text, error);
        EXPECT_EQ(roundTrip(once, error), once);
    }
}

// In a name formula the sheet argument qualifies bare references. With sheet 1, $A$1:$B$4 becomes
// a 3-D area on 'My Sheet', and is quoted back because of the space.
TEST(FormulaRoundTrip, NameFormulasUseTheGivenSheet) {
    FakeBook book;
    CompileResult out;
    std::string error;
    ASSERT_TRUE(compile(L"$A$1:$B$4", book, Kind::Name, 1, out, error)) << error;
    EXPECT_EQ(out.rgce[0], 0x3B);  // PtgArea3d, reference class
    std::wstring text;
    ASSERT_TRUE(decompile(out.rgce.data(), out.rgce.size(), nullptr, 0, book, 0, 0, text, error)) << error;
    EXPECT_EQ(text, L"'My Sheet'!$A$1:$B$4");
    // With sheet -1 there is no sheet to give a bare reference, so compile must fail with this
    // message.
    EXPECT_FALSE(compile(L"A1", book, Kind::Name, -1, out, error));
    EXPECT_EQ(error, "reference A1 needs a sheet name here");

    // Print titles: a union of whole columns and rows, written without parentheses.
    const wchar_t* titles = L"Sheet1!$A:$B,Sheet1!$1:$2";
    ASSERT_TRUE(compile(titles, book, Kind::Name, 0, out, error)) << error;
    EXPECT_EQ(out.rgce.back(), 0x10);  // PtgUnion
    ASSERT_TRUE(
        decompile(out.rgce.data(), out.rgce.size(), nullptr, 0, book, 0, 0, text, error, nullptr, Kind::Name))
        << error;
    EXPECT_EQ(text, titles);
    // The same unparenthesized union is refused as a cell formula.
    EXPECT_FALSE(compile(titles, book, Kind::Cell, 0, out, error));
}

// The volatile attribute token (0x19 then 0x01) must lead rgce, ahead of A1's token. The flag must
// also clear when the reused result is compiled from a formula without RAND.
TEST(FormulaRoundTrip, VolatileFunctionsAreFlagged) {
    FakeBook book;
    CompileResult out;
    std::string error;
    ASSERT_TRUE(compile(L"A1+RAND()", book, Kind::Cell, 0, out, error));
    EXPECT_TRUE(out.isVolatile);
    // At least the attribute token's four bytes.
    ASSERT_GE(out.rgce.size(), 4u);
    EXPECT_EQ(out.rgce[0], 0x19);
    EXPECT_EQ(out.rgce[1], 0x01);
    ASSERT_TRUE(compile(L"A1+1", book, Kind::Cell, 0, out, error));
    EXPECT_FALSE(out.isVolatile);
}

}  // namespace
}  // namespace kit::formula
