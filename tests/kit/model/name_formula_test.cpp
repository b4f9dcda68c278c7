/*
 * Tests how the kit parses defined-name formulas into sheet areas and renders an area back into
 * formula text. The row and column limits of each book type decide how whole rows and columns are
 * spanned and what counts as out of range.
 */
#include "model/name_formula.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

using kit::model::CellRange;
using kit::model::kXlsLimits;
using kit::model::kXlsxLimits;
using kit::model::NameArea;

// Orders a range as row first, row last, column first, column last, so that the expected vectors
// read that way.
std::vector<int> corners(const CellRange& r) {
    return {r.rowFirst, r.rowLast, r.colFirst, r.colLast};
}

// Narrows each wide character to a char for failure messages; only ASCII text survives intact.
std::string narrow(const wchar_t* text) {
    return std::string(text, text + std::wcslen(text));
}

TEST(NameFormula, AreasOfReferenceLists) {
    std::vector<NameArea> areas;
    ASSERT_TRUE(
        kit::model::parseNameAreas(L"'It''s here'!$A$1:$B$2,Plain!$3:$4,'X'!$C:$D", kXlsxLimits, areas));
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0].sheet, L"It's here");
    EXPECT_EQ(corners(areas[0].range), std::vector<int>({0, 1, 0, 1}));
    EXPECT_EQ(areas[1].sheet, L"Plain");
    EXPECT_EQ(corners(areas[1].range), std::vector<int>({2, 3, 0, kXlsxLimits.maxCols - 1}));
    EXPECT_EQ(corners(areas[2].range), std::vector<int>({0, kXlsxLimits.maxRows - 1, 2, 3}));
    EXPECT_TRUE(areas[0].absolute && areas[1].absolute && areas[2].absolute);
    // Functions, errors, external books, numbers, arithmetic, references without a sheet, a
    // trailing comma or space and an unclosed quote are each refused.
    for (const wchar_t* other : {L"SUM(A1:A2)", L"#REF!", L"[1]Sheet!$A$1", L"42", L"Sheet1!$A$1+1", L"$A$1",
                                 L"Sheet1!$A$1,", L"'Open!$A$1", L"Sheet1!$A$1 "})
        EXPECT_FALSE(kit::model::parseNameAreas(other, kXlsxLimits, areas)) << narrow(other);
}

TEST(NameFormula, WholeLinesSpanTheBookTypesSheet) {
    std::vector<NameArea> areas;
    ASSERT_TRUE(kit::model::parseNameAreas(L"=S!$A:$A,S!$2:$2", kXlsLimits, areas));
    // $A:$A spans rows 0 to maxRows-1 in column 0; $2:$2 is row index 1 across every column.
    EXPECT_EQ(corners(areas[0].range), std::vector<int>({0, kXlsLimits.maxRows - 1, 0, 0}));
    EXPECT_EQ(corners(areas[1].range), std::vector<int>({1, 1, 0, kXlsLimits.maxCols - 1}));
    // Beyond an xls sheet: no area of that book type.
    EXPECT_FALSE(kit::model::parseNameAreas(L"S!$IW$1", kXlsLimits, areas));
    EXPECT_TRUE(kit::model::parseNameAreas(L"S!$IW$1", kXlsxLimits, areas));
}

TEST(NameFormula, RelativePartsAreNoted) {
    std::vector<NameArea> areas;
    for (const wchar_t* relative : {L"S!A1", L"S!$A1", L"S!A$1:$B$2", L"S!A:$B", L"S!$1:2"}) {
        ASSERT_TRUE(kit::model::parseNameAreas(relative, kXlsxLimits, areas)) << narrow(relative);
        // A single missing $ anywhere in the reference is enough to clear absolute.
        EXPECT_FALSE(areas[0].absolute) << narrow(relative);
    }
}

TEST(NameFormula, RangesRenderAsTheyParse) {
    struct Case {
        CellRange range;
        const wchar_t* text;
    } cases[] = {
        {{0, 0, 1, 1}, L"'Da''ta'!$B$1"},
        {{0, 2, 0, 1}, L"'Da''ta'!$A$1:$B$3"},
        {{2, 3, 0, kXlsxLimits.maxCols - 1}, L"'Da''ta'!$3:$4"},
        {{0, kXlsxLimits.maxRows - 1, 26, 27}, L"'Da''ta'!$AA:$AB"},
    };
    for (const Case& c : cases) {
        // The sheet name is always quoted, with its apostrophe doubled. A one-cell range has no
        // colon, and full rows or columns render as $3:$4 or $AA:$AB, which are columns 26 and 27.
        EXPECT_EQ(kit::model::areaFormula(L"Da'ta", c.range, kXlsxLimits), c.text);
        std::vector<NameArea> areas;
        ASSERT_TRUE(kit::model::parseNameAreas(c.text, kXlsxLimits, areas));
        EXPECT_EQ(areas[0].sheet, L"Da'ta");
        EXPECT_EQ(corners(areas[0].range), corners(c.range));
    }
}

}  // namespace
