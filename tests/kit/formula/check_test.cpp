// The syntax check both book types run on every written formula.
#include <gtest/gtest.h>

#include "kit/formula/formula_check.h"

namespace kit::formula {
namespace {

// Each text must pass check; streaming the error means a failure shows both the text and the
// reason check gave for it. The list covers a leading '=', spaces around and inside a call,
// intersection by a space, and a union in its own parentheses.
TEST(FormulaCheck, AcceptsValidFormulas) {
    const wchar_t* valid[] = {
        L"1",
        L"=A1+B1",
        L"SUM(A1:A10)/COUNT(A1:A10)",
        L"IF(AND(A1>0,B1<5),\"yes\",\"no\")",
        L"'Other sheet'!A1*2",
        L"Sheet1:Sheet3!A1",
        L"XFD1048576",  // valid in xlsx, refused only by the xls compiler
        L"A:XFD",
        L"IFERROR(A1/B1,0)",
        L"_xlfn.IFNA(A1,0)",
        L"MyName*2",
        L"Sheet2!LocalName+'Other sheet'!Local2",
        L"{1,2;3,4}",
        L"  SUM( A1 , B1 )  ",
        L"SUM(A1:B2 B1:C3)",
        L"SUM((A1,B1))",
        L"-1",
        L"1.5e3",
    };
    for (const wchar_t* text : valid) {
        std::string error;
        // The wide text is narrowed unit by unit into a std::string for the failure message, which
        // reads correctly for the ASCII texts used here.
        EXPECT_TRUE(check(text, error)) << std::string(text, text + wcslen(text)) << ": " << error;
    }
}

// Text a check refuses, and its reason.
struct Bad {
    // The error is compared whole, including its 1-based position. For example, "SUM(1" has 5
    // characters, and its error points at position 6, just past the end.
    const wchar_t* text;
    const char* error;
};

// Exact strings are expected, so any change in wording or in how positions are counted shows up
// here. "1 2" reports position 3, the stray second operand, and "=" alone reports position 2,
// after the sign.
TEST(FormulaCheck, RefusesWithAClearReason) {
    const Bad cases[] = {
        {L"", "formula is empty at position 1"},
        {L"=", "formula is empty at position 2"},
        {L"FOO(1)", "unknown function FOO"},
        {L"SUM(1", "',' or ')' expected at position 6"},
        {L"1+", "operand expected at position 3"},
        {L"(1", "')' expected at position 3"},
        {L"1)", "unexpected ')' at position 2"},
        {L"\"abc", "unterminated string at position 5"},
        {L"#BAD!", "unknown error literal at position 1"},
        {L"ROUND(1)", "ROUND takes 2 arguments, not 1 at position 1"},
        {L"IF(1,2,3,4)", "IF takes 2 to 3 arguments, not 4 at position 1"},
        {L"NOW(1)", "NOW takes 0 arguments, not 1 at position 1"},
        {L"SUM()", "SUM takes 1 to 255 arguments, not 0 at position 1"},
        {L"{1,2;3}", "array rows differ in length at position 7"},
        {L"{A1}", "constant expected in array at position 2"},
        {L"'Sheet1'A1", "'!' expected after sheet name at position 1"},
        {L"Sheet1!", "cell reference expected after sheet name at position 1"},
        {L"1 2", "unexpected '2' at position 3"},
        {L"A1 2", "unexpected '2' at position 4"},
        {L"1.5:2", "unexpected ':' at position 4"},
        {L"A1:\"x\"", "reference expected after ':' at position 4"},
        {L"'[1]Sheet 1'!A1", "reference into another book at position 1"},
        {L"[1]Sheet1!A1", "reference into another book at position 1"},
        {L"1+[1]!Rate", "reference into another book at position 3"},
        {L"SUM(Table1[Col])", "structured (table) reference at position 5"},
        {L"Table1[[#This Row],[A]]", "structured (table) reference at position 1"},
    };
    for (const Bad& c : cases) {
        std::string error;
        // A failing case prints its text, so the row of the table that broke can be found.
        EXPECT_FALSE(check(c.text, error)) << std::string(c.text, c.text + wcslen(c.text));
        EXPECT_EQ(error, c.error) << std::string(c.text, c.text + wcslen(c.text));
    }
}

// Text read from a file passes with what the kit cannot interpret: calls
// outside the function table, structured references, references into other
// books. The kit's own check still refuses them, and the file's syntax must
// still hold.
TEST(FormulaCheck, TextAsReadKeepsWhatTheKitCannotInterpret) {
    // Each text is checked both ways. It must pass checkAsRead and must still be refused by check,
    // since the kit cannot interpret it.
    const wchar_t* kept[] = {
        L"MYUDF(B1)",
        L"_xll.ADDIN(1)",
        L"_xlfn._xlws.FILTER(A1:A5,B1:B5>0)",
        L"Table1[[#This Row],[Col]]*2",
        L"SUM(Table1[Amount],Table1[[#Headers],[A]:[B]])",
        L"Table1[Col']x]",
        L"[1]Sheet1!$A$1",
        L"[1]!Rate+'[2]My sheet'!B2",
        L"SUM([1]!Table1[Amount])",
        L"MYUDF()",
    };
    for (const wchar_t* text : kept) {
        std::string error;
        EXPECT_TRUE(checkAsRead(text, error)) << std::string(text, text + wcslen(text)) << ": " << error;
        EXPECT_FALSE(check(text, error)) << std::string(text, text + wcslen(text));
    }
    // Reading from a file does not relax the syntax itself. A known function such as ROUND still
    // has its argument count checked, and brackets and book prefixes must still be well formed.
    const Bad refused[] = {
        {L"MYUDF(1", "',' or ')' expected at position 8"},
        {L"ROUND(1)", "ROUND takes 2 arguments, not 1 at position 1"},
        {L"Table1[Col", "unterminated '[' at position 11"},
        {L"[1]A1", "sheet or '!' expected after a book in brackets at position 4"},
        {L"[1", "book expected in '[...]' at position 1"},
        {L"[]Sheet1!A1", "book expected in '[...]' at position 1"},
    };
    for (const Bad& c : refused) {
        std::string error;
        EXPECT_FALSE(checkAsRead(c.text, error)) << std::string(c.text, c.text + wcslen(c.text));
        EXPECT_EQ(error, c.error) << std::string(c.text, c.text + wcslen(c.text));
    }
    // "MYUDF(1" plus 255 copies of ",1" makes 256 arguments, one over the 255 bound. A call
    // outside the function table has no count of its own, so only this general limit applies.
    std::wstring manyArgs = L"MYUDF(1";
    for (int i = 1; i < 256; ++i) manyArgs += L",1";
    std::string error;
    EXPECT_FALSE(checkAsRead(manyArgs + L")", error));
    EXPECT_EQ(error, "MYUDF takes at most 255 arguments at position 1");
}

// A string constant may hold 255 characters but not 256, and the same length rule holds for a
// string inside an array.
TEST(FormulaCheck, KeepsToExcelLimits) {
    std::string error;
    EXPECT_TRUE(check(L"\"" + std::wstring(255, L'x') + L"\"", error)) << error;
    EXPECT_FALSE(check(L"\"" + std::wstring(256, L'x') + L"\"", error));
    EXPECT_EQ(error, "string constant longer than 255 characters at position 1");
    EXPECT_FALSE(check(L"{1,\"" + std::wstring(300, L'x') + L"\"}", error));
    // Starting from "1" and adding "+1" until the size passes 8192 ends at 8193 characters, one
    // over the limit, and the error reports position 1.
    std::wstring text = L"1";
    while (text.size() <= 8192) text += L"+1";
    EXPECT_FALSE(check(text, error));
    EXPECT_EQ(error, "formula longer than 8,192 characters at position 1");
}

// Both 4000 nested parentheses and 8000 chained unary minus signs must come back as a refusal.
// Neither may overflow the stack.
TEST(FormulaCheck, DeepNestingIsRefusedNotACrash) {
    std::wstring deep(4000, L'(');
    std::string error;
    EXPECT_FALSE(check(deep + L"1" + std::wstring(4000, L')'), error));
    // rfind from index 0 only tests that the message starts with this phrase, so the rest of the
    // message is free to vary.
    EXPECT_EQ(error.rfind("formula nested too deeply", 0), 0u) << error;
    EXPECT_FALSE(check(std::wstring(8000, L'-') + L"1", error));
    EXPECT_EQ(error.rfind("formula nested too deeply", 0), 0u) << error;
    // Excel's own limit of 64 nested calls stays well inside.
    std::wstring nested;
    // 64 nested ABS calls are built and must still pass.
    for (int i = 0; i < 64; ++i) nested += L"ABS(";
    nested += L"1" + std::wstring(64, L')');
    EXPECT_TRUE(check(nested, error)) << error;
}

}  // namespace
}  // namespace kit::formula

namespace kit::formula {
namespace {

// checkXls keeps within IV65536, the last cell of a 256-column by 65536-row sheet, and refuses
// XFD1, which check accepts. Its message for an unknown function matches check's, with no
// position.
TEST(FormulaCheck, XlsCheckAddsBiff8Limits) {
    std::string error;
    EXPECT_TRUE(checkXls(L"SUM(Anywhere!A1:IV65536)+SomeName+IFERROR(1,2)", error)) << error;
    EXPECT_TRUE(check(L"XFD1", error));
    EXPECT_FALSE(checkXls(L"XFD1", error));
    EXPECT_EQ(error, "reference XFD1 is beyond the 65,536 rows x 256 columns of an xls sheet");
    EXPECT_FALSE(checkXls(L"FOO(1)", error));
    EXPECT_EQ(error, "unknown function FOO");
}

}  // namespace
}  // namespace kit::formula
