// Rows are sized differently when filled across (trimmed once finished) and
// down columns (grown on the writer's returns, keeping their slack); whatever
// the order of writes, the store must hold exactly the cells written.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "kit/model/cell_store.h"

namespace {

using kit::model::Cell;
using kit::model::CellStore;

using Position = std::pair<int, int>;  // row, column

// Writes each position with a number naming it, remembering what was written.
void writeAll(CellStore& store, const std::vector<Position>& order, std::map<Position, double>& expected) {
    for (const Position& p : order) {
        Cell& cell = store.put(p.first, p.second);
        cell.number = p.first * 100000.0 + p.second;
        expected[p] = cell.number;
    }
}

// The store's cells, walked in row and column order, equal the expectation.
void expectExactly(const CellStore& store, const std::map<Position, double>& expected) {
    std::vector<std::pair<Position, double>> seen;
    store.forEach([&](int row, const Cell& c) { seen.push_back({{row, c.col}, c.number}); });
    ASSERT_EQ(seen.size(), expected.size());
    auto want = expected.begin();
    for (const auto& got : seen) {
        EXPECT_EQ(got.first, want->first);
        EXPECT_EQ(got.second, want->second);
        ++want;
    }
    for (const auto& [pos, number] : expected) {
        const Cell* c = store.find(pos.first, pos.second);
        ASSERT_NE(c, nullptr) << pos.first << "," << pos.second;
        EXPECT_EQ(c->number, number);
    }
    EXPECT_EQ(store.cellCount(), expected.size());
}

std::vector<Position> columnByColumn(int rows, int cols, int firstCol = 0) {
    std::vector<Position> order;
    for (int c = firstCol; c < firstCol + cols; ++c)
        for (int r = 0; r < rows; ++r) order.push_back({r, c});
    return order;
}

std::vector<Position> rowByRow(int rows, int cols) {
    std::vector<Position> order;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) order.push_back({r, c});
    return order;
}

TEST(KitCellStoreFillOrder, EveryOrderHoldsExactlyTheCellsWritten) {
    struct Case {
        const char* name;
        std::vector<Position> order;
    };
    std::vector<Position> rightToLeft;  // each return inserts before the row's cells
    for (int c = 40; c >= 0; --c)
        for (int r = 0; r < 300; ++r) rightToLeft.push_back({r, c});
    std::vector<Position> shuffled = rowByRow(200, 30);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::vector<Position> mixed = columnByColumn(300, 5);  // down columns, then across
    for (const Position& p : rowByRow(300, 12))
        if (p.second >= 5) mixed.push_back(p);
    const Case cases[] = {
        {"down columns", columnByColumn(600, 17)},
        {"across rows", rowByRow(600, 17)},
        {"one column", columnByColumn(600, 1)},
        {"right to left", rightToLeft},
        {"shuffled", shuffled},
        {"down, then across", mixed},
        // Rows up to the 16,384 cells a row may hold, one cell per return.
        {"widest rows", columnByColumn(3, 16384)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellStore store;
        std::map<Position, double> expected;
        writeAll(store, c.order, expected);
        expectExactly(store, expected);
    }
}

TEST(KitCellStoreFillOrder, RowsFilledDownColumnsStayUsableForEveryChange) {
    CellStore store;
    std::map<Position, double> expected;
    writeAll(store, columnByColumn(400, 9), expected);

    // A value rewritten in place is found again, not added.
    store.put(123, 4).number = -1;
    expected[{123, 4}] = -1;
    // Erasing a block and writing across rows afterwards.
    store.erase(10, 20, 2, 6, nullptr);
    for (auto it = expected.begin(); it != expected.end();) {
        const bool inBlock =
            it->first.first >= 10 && it->first.first <= 20 && it->first.second >= 2 && it->first.second <= 6;
        it = inBlock ? expected.erase(it) : std::next(it);
    }
    writeAll(store, rowByRow(30, 12), expected);
    expectExactly(store, expected);

    store.removeRows(0, 5, nullptr);
    store.insertCols(0, 1, 16384, nullptr);
    std::map<Position, double> moved;
    for (const auto& [pos, number] : expected)
        if (pos.first >= 5) moved[{pos.first - 5, pos.second + 1}] = number;
    expectExactly(store, moved);
}

}  // namespace
