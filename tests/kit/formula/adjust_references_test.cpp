// Formula text following rows and columns inserted or removed, and sheets deleted.
#include "kit/formula/adjust_references.h"

#include <gtest/gtest.h>

#include <string>

namespace kit::formula {
namespace {

// Builds failure-message text by copying each wide unit into a char.
std::string utf8(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

struct Case {
    const wchar_t* text;
    const wchar_t* expected;  // the text itself when nothing may change
};

// Rewrites text for the shift on Sheet1, answering the text as it stands afterwards.
std::wstring adjusted(const std::wstring& text, const LineShift& shift, bool onSheet = true,
                      const std::wstring& sheet = L"Sheet1") {
    // When adjustReferences answers false, out is ignored and the original text is returned.
    std::wstring out;
    return adjustReferences(text, shift, sheet, onSheet, out) ? out : text;
}

// at counts from 0, so at 4 shifts from row 5 on; the limit defaults to the text format's largest
// row.
LineShift rowsShift(bool insert, int at, int count, int limit = kMaxRowsText) {
    LineShift s;
    s.rows = true;
    s.insert = insert;
    s.at = at;
    s.count = count;
    s.limit = limit;
    return s;
}

// Reuses rowsShift and only turns the axis to columns.
LineShift colsShift(bool insert, int at, int count, int limit = kMaxColsText) {
    LineShift s = rowsShift(insert, at, count, limit);
    s.rows = false;
    return s;
}

void expectAll(const LineShift& shift, std::initializer_list<Case> cases, bool onSheet = true,
               const std::wstring& sheet = L"Sheet1") {
    for (const Case& c : cases) {
        EXPECT_EQ(adjusted(c.text, shift, onSheet, sheet), c.expected) << utf8(c.text);
    }
}

// Cells at or past row 5 move by 2, and a range crossing row 5 grows only at its end. Whole
// columns and quoted strings stay, as do R1C1 text, function names and numbers with exponents.
// Only the reference token is rewritten, so spaces around ':' go while other spacing and case
// stay. Corners given out of order are rebuilt top-left first, each part keeping its own '$', so
// "$A10:A$5" gives "$A$7:A12".
TEST(AdjustReferences, RowsInsertedMoveCellsAndGrowStraddlingRanges) {
    // Two rows inserted before row 5.
    expectAll(rowsShift(true, 4, 2), {
                                         {L"A1+A5", L"A1+A7"},
                                         {L"$A$5*$B4", L"$A$7*$B4"},
                                         {L"SUM(A1:A10)", L"SUM(A1:A12)"},
                                         {L"SUM(A5:B10)", L"SUM(A7:B12)"},
                                         {L"SUM(A1:A4)", L"SUM(A1:A4)"},
                                         {L"SUM(A:A)", L"SUM(A:A)"},
                                         {L"SUM(5:6)+SUM($1:$5)", L"SUM(7:8)+SUM($1:$7)"},
                                         {L"\"A5\"&A5", L"\"A5\"&A7"},
                                         {L"Rate*A5+R5C1", L"Rate*A7+R5C1"},
                                         {L"LOG10(A5)+ROUND(1.5E+3,0)", L"LOG10(A7)+ROUND(1.5E+3,0)"},
                                         {L"A5 : A6", L"A7:A8"},
                                         {L"sum( A5 , 1 )", L"sum( A7 , 1 )"},
                                         {L"$A10:A$5", L"$A$7:A12"},
                                         {L"Sheet1!Rate+Sheet1!#REF!", L"Sheet1!Rate+Sheet1!#REF!"},
                                     });
}

// "A0100" is read as row 100 and written back as A101, while A99, being before the shift, stays.
TEST(AdjustReferences, OnlyReferencesReachingTheShiftedRowsChange) {
    // Rows inserted before row 100: the test spares parsing texts that cannot change.
    expectAll(rowsShift(true, 99, 1), {
                                          {L"A5+A99+1000", L"A5+A99+1000"},
                                          {L"SUM(A99:A100)", L"SUM(A99:A101)"},
                                          {L"SUM(A1:A0100)", L"SUM(A1:A101)"},
                                          {L"SUM(1:100)+SUM(A:A)", L"SUM(1:101)+SUM(A:A)"},
                                      });
}

// References into rows 5 and 6 become #REF!, later rows move up by 2 (A100 to A98), and a range
// that loses some rows shrinks, as A5:A8 becomes A5:A6. A qualified reference that is hit loses
// its sheet name too, and in an intersection each side is handled on its own.
TEST(AdjustReferences, RowsRemovedGiveRefErrorsAndShrinkRanges) {
    // Rows 5 and 6 removed.
    expectAll(rowsShift(false, 4, 2), {
                                          {L"A4+A5", L"A4+#REF!"},
                                          {L"A6", L"#REF!"},
                                          {L"$A$7+A100", L"$A$5+A98"},
                                          {L"SUM(A1:A10)", L"SUM(A1:A8)"},
                                          {L"SUM(A5:A6)", L"SUM(#REF!)"},
                                          {L"SUM(A5:A8)", L"SUM(A5:A6)"},
                                          {L"SUM(A3:A5)", L"SUM(A3:A4)"},
                                          {L"Sheet1!A5+1", L"#REF!+1"},
                                          {L"SUM(5:6)", L"SUM(#REF!)"},
                                          {L"SUM(4:9)+SUM(A:B)", L"SUM(4:7)+SUM(A:B)"},
                                          {L"SUM(A5 A7:A9)", L"SUM(#REF! A5:A7)"},
                                      });
}

TEST(AdjustReferences, ColumnsFollowTheSameRules) {
    // Removing column B sends C to B and B to #REF!, A:D shrinks to A:C, and the row range is not
    // touched.
    expectAll(colsShift(false, 1, 1), {
                                          {L"SUM(A1:D1)", L"SUM(A1:C1)"},
                                          {L"B1+C1", L"#REF!+B1"},
                                          {L"SUM(A:D)+SUM(B:B)", L"SUM(A:C)+SUM(#REF!)"},
                                          {L"SUM(1:1)", L"SUM(1:1)"},
                                      });
    // Inserting three columns before A moves A to D and $B to $E, with row ranges unchanged.
    expectAll(colsShift(true, 0, 3), {
                                         {L"A1+$B$2", L"D1+$E$2"},
                                         {L"SUM(A:B)+SUM(3:4)", L"SUM(D:E)+SUM(3:4)"},
                                     });
}

TEST(AdjustReferences, ReferencesPushedOffTheSheetBecomeRefErrors) {
    // A cell in the last row is pushed off and becomes #REF!. A range that ends there keeps its
    // end, so A1048575:A1048576 only moves its start; a range pushed wholly off becomes #REF!.
    expectAll(rowsShift(true, 4, 1), {
                                         {L"A1048576", L"#REF!"},
                                         {L"SUM(A1:A1048576)", L"SUM(A1:A1048576)"},
                                         {L"SUM(A1048575:A1048576)", L"SUM(A1048576:A1048576)"},
                                         {L"SUM(A1048576:B1048576)+1", L"SUM(#REF!)+1"},
                                     });
    // An xls book has 65,536 rows and 256 columns.
    expectAll(rowsShift(true, 0, 1, kMaxRowsBiff8), {{L"A65536+A65535", L"#REF!+A65536"}});
    // IV is the last of 256 columns, so it goes off the sheet while IU moves into its place.
    expectAll(colsShift(true, 0, 1, kMaxColsBiff8), {{L"IV1+IU1", L"#REF!+IV1"}});
    // XFD is the last column under the default limit.
    expectAll(colsShift(true, 0, 1), {{L"XFD1", L"#REF!"}});
}

TEST(AdjustReferences, OnlyReferencesToTheChangedSheetMove) {
    // With onSheet false, bare references belong to another sheet and stay. Sheet names match
    // case-insensitively, but a longer name, a 3-D span and a quoted string do not match.
    const LineShift shift = rowsShift(true, 0, 1);
    // A formula of another sheet: only references naming the sheet move.
    expectAll(shift,
              {
                  {L"A1+Sheet1!A1+sheet1!B2", L"A1+Sheet1!A2+sheet1!B3"},
                  {L"Other!A1+'Sheet1 (2)'!A1", L"Other!A1+'Sheet1 (2)'!A1"},
                  {L"SUM(Sheet1:Sheet3!A1)", L"SUM(Sheet1:Sheet3!A1)"},
                  {L"\"Sheet1!A1\"", L"\"Sheet1!A1\""},
              },
              false);
    // A quoted name matches the sheet name case-insensitively.
    expectAll(shift, {{L"'my sheet'!A1:B2+A1", L"'my sheet'!A2:B3+A1"}}, false, L"My Sheet");
    // A doubled quote inside a quoted name stands for one quote, so it matches O'Brien.
    expectAll(shift, {{L"'O''Brien'!A1", L"'O''Brien'!A2"}}, false, L"O'Brien");
    // On the sheet itself, a reference qualified with another sheet stays.
    expectAll(shift, {{L"A1+Other!A1", L"A2+Other!A1"}});
}

// A cell before "Sheet1!B2" and a ':' is the range's first corner, not the first
// sheet of a 3-D span called "A1:Sheet1" (a sheet called A1 is written quoted).
TEST(AdjustReferences, CellBeforeAQualifiedCornerIsARangeNotASheetSpan) {
    // Both corners move, and a lower-case cell is written back in upper case; a quoted name, or
    // two sheets joined by ':', stays as a sheet qualifier.
    expectAll(rowsShift(true, 0, 1), {
                                         {L"SUM(A1:Sheet1!B2)", L"SUM(A2:Sheet1!B3)"},
                                         {L"a1:Sheet1!B2 C3", L"A2:Sheet1!B3 C4"},
                                         {L"'A1:Sheet1'!B2", L"'A1:Sheet1'!B2"},
                                         {L"Sheet1:Sheet2!B2", L"Sheet1:Sheet2!B2"},
                                     });
    std::wstring out;
    // Only the qualified second corner takes the new name.
    ASSERT_TRUE(renameSheetReferences(L"SUM(A1:Sheet1!B2)", L"Sheet1", L"New", out));
    EXPECT_EQ(out, L"SUM(A1:New!B2)");
    // Only the qualified corner becomes #REF!, and the bare first corner stays.
    ASSERT_TRUE(dropSheetReferences(L"SUM(A1:Sheet1!B2)", L"Sheet1", out));
    EXPECT_EQ(out, L"SUM(A1:#REF!)");
}

TEST(AdjustReferences, TextThatDoesNotParseOrCannotChangeIsLeftAlone) {
    // Text that fails to parse, text with no references, a zero count, a negative position and
    // empty text all answer false and leave out untouched.
    std::wstring out = L"untouched";
    EXPECT_FALSE(adjustReferences(L"SUM(A5", rowsShift(true, 0, 1), L"Sheet1", true, out));
    EXPECT_FALSE(adjustReferences(L"A5+", rowsShift(true, 0, 1), L"Sheet1", true, out));
    EXPECT_FALSE(adjustReferences(L"1+2", rowsShift(true, 0, 1), L"Sheet1", true, out));
    EXPECT_FALSE(adjustReferences(L"A5", rowsShift(true, 0, 0), L"Sheet1", true, out));
    EXPECT_FALSE(adjustReferences(L"A5", rowsShift(true, -1, 1), L"Sheet1", true, out));
    EXPECT_FALSE(adjustReferences(L"", rowsShift(true, 0, 1), L"Sheet1", true, out));
    EXPECT_EQ(out, L"untouched");
}

// Formulas kept as a file wrote them: their references follow like any other,
// and what points at no sheet of the book (tables, other books) stays.
TEST(AdjustReferences, FormulasKeptAsReadFollowToo) {
    // Unknown functions, add-in and prefixed function names, and table references keep their text
    // while their plain cell references move. A reference into another book, marked [1], stays, as
    // does "A5" used as a table column name.
    const Case cases[] = {
        {L"NOSUCHFUNCTION(A5)", L"NOSUCHFUNCTION(A6)"},
        {L"_xll.ADDIN(A5,1)", L"_xll.ADDIN(A6,1)"},
        {L"_xlfn._xlws.FILTER(A5:A9,B5:B9>0)", L"_xlfn._xlws.FILTER(A6:A10,B6:B10>0)"},
        {L"SUM(Table1[[#This Row],[Col]])+A5", L"SUM(Table1[[#This Row],[Col]])+A6"},
        {L"[1]Sheet1!$A$5+Sheet1!A5", L"[1]Sheet1!$A$5+Sheet1!A6"},
        {L"'[1]Sheet 1'!A5+A5", L"'[1]Sheet 1'!A5+A6"},
        {L"[1]!Rate*A5", L"[1]!Rate*A6"},
        {L"SUM([1]!Table1[[#This Row],[A5]],A5)", L"SUM([1]!Table1[[#This Row],[A5]],A6)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adjusted(c.text, rowsShift(true, 0, 1)), c.expected) << utf8(c.text);
    std::wstring out = L"untouched";
    // A sheet in another book is not this book's sheet, so rename and drop find nothing to change.
    EXPECT_FALSE(renameSheetReferences(L"[1]Sheet1!A5", L"Sheet1", L"New", out));
    EXPECT_FALSE(dropSheetReferences(L"[1]Sheet1!A5", L"Sheet1", out));
    EXPECT_EQ(out, L"untouched");
}

TEST(AdjustReferences, ResultTooLongForAFormulaBecomesARefError) {
    // The loop stops at 8180 characters with 2727 references; shifting by 2 turns each A9 into
    // A11, one character longer, giving 10907 characters, and that is answered with #REF! in place
    // of the formula.
    std::wstring text = L"A9";
    while (text.size() < 8180) text += L"+A9";
    std::wstring out;
    ASSERT_TRUE(adjustReferences(text, rowsShift(true, 0, 2), L"Sheet1", true, out));
    EXPECT_EQ(out, L"#REF!");
}

TEST(AdjustReferences, CheapTestSeesEveryWayOfNamingTheSheet) {
    // A text that never names the sheet, and an empty sheet name, both answer false.
    EXPECT_FALSE(mayNameSheet(L"A1+B2", L"Sheet1"));
    EXPECT_FALSE(mayNameSheet(L"Other!A1", L"Sheet1"));
    EXPECT_FALSE(mayNameSheet(L"Sheet1!A1", L""));
    // Case differs, spaces need quotes and a quote is doubled, yet all three must be seen.
    EXPECT_TRUE(mayNameSheet(L"SHEET1!A1", L"Sheet1"));
    EXPECT_TRUE(mayNameSheet(L"'my sheet'!A1", L"My Sheet"));
    EXPECT_TRUE(mayNameSheet(L"'O''Brien'!A1", L"O'Brien"));
}

TEST(DropSheetReferences, ReferencesToTheDeletedSheetBecomeRefErrors) {
    // Any reference qualified with Sheet 2, in any case and including the end of a 3-D span or a
    // name, becomes a bare #REF!. Quoted strings and the longer name Sheet 22 stay.
    const Case cases[] = {
        {L"'Sheet 2'!A1+A1", L"#REF!+A1"},
        {L"SUM('sheet 2'!A1:B2)", L"SUM(#REF!)"},
        {L"SUM('Sheet1:Sheet 2'!A1)", L"SUM(#REF!)"},
        {L"'Sheet 2'!Rate*2", L"#REF!*2"},
        {L"\"'Sheet 2'!A1\"&Other!A1", L"\"'Sheet 2'!A1\"&Other!A1"},
        {L"A1+'Sheet 22'!A1", L"A1+'Sheet 22'!A1"},
    };
    for (const Case& c : cases) {
        std::wstring out;
        std::wstring result = dropSheetReferences(c.text, L"Sheet 2", out) ? out : c.text;
        EXPECT_EQ(result, c.expected) << utf8(c.text);
    }
}

TEST(RenameSheetReferences, QualifiedReferencesTakeTheNewNameQuotedAsNeeded) {
    struct Rename {
        const wchar_t* text;
        const wchar_t* to;
        const wchar_t* expected;
    };
    // The old name matches in any case and bare references are not touched. The new name is quoted
    // when it has a space, a quote or the form of a cell, and a quote in it is doubled. The end of
    // a span is renamed, while strings and Older stay.
    const Rename cases[] = {
        {L"Old!A1+A1", L"New", L"New!A1+A1"},
        {L"old!$A$1:B2*2", L"New Name", L"'New Name'!$A$1:B2*2"},
        {L"'Old'!Rate", L"O'Brien", L"'O''Brien'!Rate"},
        {L"SUM(First:Old!A1)", L"Last", L"SUM(First:Last!A1)"},
        {L"\"Old!A1\"&Older!A1", L"New", L"\"Old!A1\"&Older!A1"},
        {L"Old!A1", L"A1", L"'A1'!A1"},
    };
    for (const Rename& c : cases) {
        std::wstring out;
        std::wstring result = renameSheetReferences(c.text, L"Old", c.to, out) ? out : c.text;
        EXPECT_EQ(result, c.expected) << utf8(c.text);
    }
}

}  // namespace
}  // namespace kit::formula
