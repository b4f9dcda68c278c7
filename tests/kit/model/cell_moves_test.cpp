// Cell moves checked against a plain map of the same cells.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "book_fixture.h"
#include "model/span_shift.h"

using namespace kit_model_test;

namespace {

using Reference = std::map<std::pair<int, int>, double>;

// Walks every cell with nextRow and nextCol, each starting from -1 and returning -1 when none is
// left, and compares the whole map at once; the ASSERT ends only this helper on failure.
void expectSame(libxl::Sheet& sheet, const Reference& expected) {
    Reference actual;
    for (int row = sheet.nextRow(-1); row >= 0; row = sheet.nextRow(row)) {
        for (int col = sheet.nextCol(row, -1); col >= 0; col = sheet.nextCol(row, col)) {
            actual[{row, col}] = sheet.readNum(row, col);
        }
    }
    ASSERT_EQ(actual, expected);
}

// Applies an insertion or removal to the reference the way a sheet must.
Reference moved(const Reference& from, bool rows, int at, int count, bool insert) {
    Reference to;
    for (auto& [cell, value] : from) {
        int row = cell.first, col = cell.second;
        // line refers to the row or the column, so one shiftLine call serves both directions.
        int& line = rows ? row : col;
        // The limit of 1 << 30 lies far above any line this test reaches, so the reference loses
        // cells only to removal.
        if (kit::model::shiftLine(line, at, count, insert, 1 << 30)) to[{row, col}] = value;
    }
    return to;
}

TEST(KitCellMoves, RandomEditsMatchAPlainMap) {
    BookPtr book = makeBook(true);
    libxl::Sheet* sheet = book->addSheet(L"S");
    Reference expected;
    // A fixed seed makes the 400 steps the same on every run.
    std::mt19937 random(12345);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 400; ++step) {
        // Six picks in ten write a cell, two move rows and two move columns.
        int action = pick(10);
        if (action < 6) {
            int row = pick(1200), col = pick(40);
            double value = step;
            ASSERT_TRUE(sheet->writeNum(row, col, value));
            expected[{row, col}] = value;
        } else {
            bool rows = action < 8;
            // count is at least 1 and the span ends at at + count - 1, so each call names a
            // non-empty span.
            int at = pick(rows ? 1100 : 35), count = 1 + pick(rows ? 300 : 5);
            bool insert = pick(2) == 0;
            bool ok =
                rows ? (insert ? sheet->insertRow(at, at + count - 1) : sheet->removeRow(at, at + count - 1))
                     : (insert ? sheet->insertCol(at, at + count - 1) : sheet->removeCol(at, at + count - 1));
            ASSERT_TRUE(ok) << book->errorMessage();
            expected = moved(expected, rows, at, count, insert);
        }
        // Checking after every step pins a failure to the first edit that diverged.
        expectSame(*sheet, expected);
    }
}

TEST(KitCellMoves, ColumnByColumnFillingReadsBack) {
    BookPtr book = makeBook(false);
    libxl::Sheet* sheet = book->addSheet(L"S");
    Reference expected;
    for (int col = 0; col < 60; ++col) {
        for (int row = 0; row < 300; ++row) {
            // Each value row * 100 + col is unique, for example (2,5) holds 205, so a cell in the
            // wrong place shows up.
            sheet->writeNum(row, col, row * 100 + col);
            expected[{row, col}] = row * 100 + col;
        }
    }
    expectSame(*sheet, expected);
    sheet->clear(0, 299, 10, 19);
    for (auto it = expected.begin(); it != expected.end();) {
        // Drops the reference cells in columns 10 to 19, the span just cleared.
        it = it->first.second >= 10 && it->first.second <= 19 ? expected.erase(it) : std::next(it);
    }
    expectSame(*sheet, expected);
}

TEST(KitCellMoves, SpanShifts) {
    struct Case {
        int first, last, at, count;
        bool insert, kept;
        int newFirst, newLast;
    } cases[] = {
        {5, 8, 2, 3, true, true, 8, 11},    // below the insertion: moves
        {5, 8, 6, 2, true, true, 5, 10},    // straddles: grows
        {5, 8, 9, 2, true, true, 5, 8},     // above: stays
        {5, 8, 5, 1, true, true, 6, 9},     // starts at the insertion: moves
        {5, 8, 0, 2, false, true, 3, 6},    // removal above: moves up
        {5, 8, 6, 2, false, true, 5, 6},    // removal inside: shrinks
        {5, 8, 4, 10, false, false, 0, 0},  // covered: gone
        {5, 8, 3, 4, false, true, 3, 4},    // top cut off
        {9, 9, 8, 5, true, false, 0, 0},    // pushed past the limit of 12
        {5, 11, 6, 3, true, true, 5, 11},   // clipped at the limit
    };
    for (const Case& c : cases) {
        int first = c.first, last = c.last;
        // With a limit of 12, span 9-9 pushed by 5 would reach 14 and is dropped, while 5-11 grown
        // by 3 would end at 14 and is clipped back to 11.
        bool kept = kit::model::shiftSpan(first, last, c.at, c.count, c.insert, 12);
        EXPECT_EQ(kept, c.kept) << c.first << "-" << c.last << " at " << c.at;
        // Positions are compared only when both the call and the case keep the span.
        if (kept && c.kept) {
            EXPECT_EQ(first, c.newFirst) << c.first << "-" << c.last << " at " << c.at;
            EXPECT_EQ(last, c.newLast) << c.first << "-" << c.last << " at " << c.at;
        }
    }
}

}  // namespace
