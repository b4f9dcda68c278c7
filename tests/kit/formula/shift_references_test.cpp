// Moving relative references, as xlsx shared formulas need.
#include <gtest/gtest.h>

#include "kit/formula/formula.h"

namespace kit::formula {
namespace {

// Text in, text out: only relative parts move, and '$' parts stay. Quoted strings, quoted sheet
// names, names, table references, function names and numbers are untouched. A reference pushed off
// the grid, like A1 up one row, becomes #REF!. Whole columns take only dCol and whole rows only
// dRow, so A:A by (5,1) becomes B:B.
TEST(FormulaShift, MovesRelativePartsOnly) {
    struct Case {
        const wchar_t* text;
        int dRow, dCol;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"A1+B2", 1, 0, L"A2+B3"},
        {L"A1+B2", 0, 2, L"C1+D2"},
        {L"$A$1+$A1+A$1", 3, 3, L"$A$1+$A4+D$1"},
        {L"SUM(A1:B2)*2", 2, 1, L"SUM(B3:C4)*2"},
        {L"Sheet2!A1", 1, 1, L"Sheet2!B2"},
        {L"'My Sheet'!A1:A3", 1, 0, L"'My Sheet'!A2:A4"},
        {L"\"A1\"&A1", 1, 0, L"\"A1\"&A2"},
        {L"'A1 sheet'!A1", 1, 0, L"'A1 sheet'!A2"},
        {L"LOG10(A1)+ROUND(1.5E+3,0)", 1, 0, L"LOG10(A2)+ROUND(1.5E+3,0)"},
        {L"A:A", 5, 1, L"B:B"},
        {L"1:1", 5, 1, L"6:6"},
        {L"$A:B", 0, 1, L"$A:C"},
        {L"Rate*A1", 1, 0, L"Rate*A2"},
        {L"A1-1", -1, 0, L"#REF!-1"},
        {L"XFD1", 0, 1, L"#REF!"},
        {L"A1:B2", -1, 0, L"#REF!"},
        {L"#REF!+A1", 1, 0, L"#REF!+A2"},
        {L"Table1[Amount]+A1", 1, 0, L"Table1[Amount]+A2"},
        {L"A1 B2", 1, 1, L"B2 C3"},
        {L"a1*b$2+$c3", 1, 1, L"B2*C$2+$C4"},
        {L"A1048576+$1:2", 1, 0, L"#REF!+$1:3"},
        {L"SUM(A1:B2,C3)/A1", 2, 3, L"SUM(D3:E4,F5)/D3"},
    };
    for (const Case& c : cases) {
        std::wstring out;
        // Every case must succeed and give exactly the expected text.
        EXPECT_TRUE(shiftReferences(c.text, c.dRow, c.dCol, out));
        EXPECT_EQ(out, c.expected) << std::string(c.text, c.text + wcslen(c.text));
    }
}

// An unclosed double or single quote makes shiftReferences fail. Empty text succeeds with empty
// output.
TEST(FormulaShift, RefusesUnterminatedText) {
    std::wstring out;
    EXPECT_FALSE(shiftReferences(L"\"abc", 1, 1, out));
    EXPECT_FALSE(shiftReferences(L"'Sheet!A1", 1, 1, out));
    EXPECT_TRUE(shiftReferences(L"", 1, 1, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace kit::formula
