// The used range is kept between calls; every edit that can move or shrink it
// must show in the next answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

// Rows and columns each run from the first used index to one past the last, so cells in rows 2 to
// 9 give firstRow 2 and lastRow 10; an empty sheet is all zeros.
struct Range {
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
    // Equality and the stream operator below let gtest compare two ranges and print both when they
    // differ.
    bool operator==(const Range& o) const {
        return firstRow == o.firstRow && lastRow == o.lastRow && firstCol == o.firstCol &&
               lastCol == o.lastCol;
    }
};

std::ostream& operator<<(std::ostream& out, const Range& r) {
    return out << "rows " << r.firstRow << "-" << r.lastRow << " cols " << r.firstCol << "-" << r.lastCol;
}

// The sheet's own, kept answer, which the tests compare against a fresh walk.
Range reported(libxl::Sheet& sheet) {
    return {sheet.firstRow(), sheet.lastRow(), sheet.firstCol(), sheet.lastCol()};
}

// The range as a walk over every cell finds it.
Range walked(libxl::Sheet& sheet) {
    // Left at all zeros when the walk finds no cell, matching what an empty sheet reports.
    Range r;
    bool any = false;
    // nextRow and nextCol start from -1 and answer a negative index when nothing follows. Rows
    // come in ascending order, so the first row is set once and lastRow simply follows the current
    // row.
    for (int row = sheet.nextRow(-1); row >= 0; row = sheet.nextRow(row)) {
        for (int col = sheet.nextCol(row, -1); col >= 0; col = sheet.nextCol(row, col)) {
            if (!any) {
                // The first cell found sets all four bounds; later cells can only widen the
                // columns or push the last row down.
                r = {row, row + 1, col, col + 1};
                any = true;
            }
            r.lastRow = row + 1;
            r.firstCol = std::min(r.firstCol, col);
            r.lastCol = std::max(r.lastCol, col + 1);
        }
    }
    return r;
}

struct EditCase {
    const char* name;
    std::function<void(libxl::Sheet&)> edit;
    Range expected;
};

// Cells at (2,3), (5,1), (5,6) and (9,4); the range is asked for before each
// edit so that the edit meets a kept answer.
TEST(KitUsedRange, FollowsEditsOfABorder) {
    // The expected ranges follow from shifting the four cells. removeRow(0, 1) drops two rows, so
    // rows 2 to 9 become 0 to 7, giving {0, 8}. insertCol(2, 3) adds two columns before column 2,
    // so column 6 becomes 8 and lastCol becomes 9.
    const EditCase cases[] = {
        {"write outside", [](libxl::Sheet& s) { s.writeNum(12, 0, 1); }, {2, 13, 0, 7}},
        {"clear an empty area", [](libxl::Sheet& s) { s.clear(3, 4, 0, 20); }, {2, 10, 1, 7}},
        {"clear the first column", [](libxl::Sheet& s) { s.clear(5, 5, 1, 1); }, {2, 10, 3, 7}},
        {"clear the last row", [](libxl::Sheet& s) { s.clear(9, 9, 4, 4); }, {2, 6, 1, 7}},
        {"clear the last column", [](libxl::Sheet& s) { s.clear(0, 20, 6, 6); }, {2, 10, 1, 5}},
        {"clear the first row", [](libxl::Sheet& s) { s.clear(2, 2, 0, 20); }, {5, 10, 1, 7}},
        {"clear everything", [](libxl::Sheet& s) { s.clear(); }, {0, 0, 0, 0}},
        {"remove rows above", [](libxl::Sheet& s) { s.removeRow(0, 1); }, {0, 8, 1, 7}},
        {"remove the first row", [](libxl::Sheet& s) { s.removeRow(2, 2); }, {4, 9, 1, 7}},
        {"insert rows above", [](libxl::Sheet& s) { s.insertRow(0, 2); }, {5, 13, 1, 7}},
        {"remove columns", [](libxl::Sheet& s) { s.removeCol(0, 1); }, {2, 10, 1, 5}},
        {"insert columns", [](libxl::Sheet& s) { s.insertCol(2, 3); }, {2, 10, 1, 9}},
        {"overwrite a border cell", [](libxl::Sheet& s) { s.writeStr(9, 4, L"x"); }, {2, 10, 1, 7}},
    };
    for (bool xlsx : {false, true}) {
        for (const EditCase& c : cases) {
            SCOPED_TRACE(std::string(bookTypeName(xlsx)) + ": " + c.name);
            BookPtr book = makeBook(xlsx);
            libxl::Sheet* sheet = book->addSheet(L"S");
            sheet->writeNum(2, 3, 1);
            sheet->writeNum(5, 1, 1);
            sheet->writeNum(5, 6, 1);
            sheet->writeNum(9, 4, 1);
            // Asking here stores an answer, so the edit has to update or drop it.
            ASSERT_EQ(reported(*sheet), (Range{2, 10, 1, 7}));
            c.edit(*sheet);
            EXPECT_EQ(reported(*sheet), c.expected);
            EXPECT_EQ(reported(*sheet), walked(*sheet));
        }
    }
}

TEST(KitUsedRange, RandomEditsMatchAWalk) {
    BookPtr book = makeBook(false);
    libxl::Sheet* sheet = book->addSheet(L"S");
    std::mt19937 random(777);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 3000; ++step) {
        // Actions 0 to 11 write, 12 to 15 clear, and 16 to 19 remove or insert rows or columns, so
        // most steps add cells.
        int action = pick(20);
        int row = pick(600), col = pick(30);
        if (action < 12) {
            sheet->writeNum(row, col, step);
        } else if (action < 16) {
            sheet->clear(row, row + pick(3), col, col + pick(3));
        } else if (action == 16) {
            sheet->removeRow(row, row + pick(4));
        } else if (action == 17) {
            sheet->insertRow(row, row + pick(4));
        } else if (action == 18) {
            sheet->removeCol(col, col + pick(2));
        } else {
            sheet->insertCol(col, col + pick(2));
        }
        // Checked after every step, so a failure names the first step whose edit left a stale
        // range.
        ASSERT_EQ(reported(*sheet), walked(*sheet)) << "after step " << step << ", action " << action;
    }
}

}  // namespace
