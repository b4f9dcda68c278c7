// Sparse cell storage of one sheet. Rows live in blocks of 256 reached by
// row number; each row keeps its cells sorted by column in one small array.
// A cell takes 16 bytes: format index, column, kind and an 8-byte value.
//
// Callers walk a sheet cell by cell through several calls per cell (next
// column, type, value, format), so the store remembers the row and position
// of the last lookup and answers the next ones on that row without a search.
// The used range is kept up to date on writes and recomputed, once, only after
// a removal that touched its border or after rows or columns moved.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/model_types.h"

namespace kit::model {

enum class CellKind : std::uint8_t { Number, String, Boolean, Blank, Error, Formula };

struct Cell {
    FormatIndex format;
    std::uint16_t col;
    CellKind kind;
    std::uint8_t small;  // boolean value or error code
    union {
        double number;
        std::uint32_t id;  // string id, or formula index
    };
};
static_assert(sizeof(Cell) == 16, "cells must stay compact");

struct UsedRange {
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;  // last: one past
};

class CellStore {
public:
    using Visitor = std::function<void(int row, const Cell&)>;

    CellStore() = default;
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;
    ~CellStore();

    // Inline for the cursor's hits: the cell under it or the one after it.
    const Cell* find(int row, int col) const {
        if (cursorRow_ && row == cursorRowIndex_) {
            const Row& r = *cursorRow_;
            const std::uint32_t at = cursorPos_;
            if (at < r.size && r.cells[at].col == col) return &r.cells[at];
            if (at + 1 < r.size && r.cells[at + 1].col == col) return &r.cells[cursorPos_ = at + 1];
        }
        return findSlow(row, col);
    }
    Cell* find(int row, int col) {
        return const_cast<Cell*>(static_cast<const CellStore*>(this)->find(row, col));
    }
    // The cell at (row, col), inserted as a blank without format when missing
    // (inserted tells which).
    Cell& put(int row, int col, bool* inserted = nullptr);
    // Removes the cells of the block; each removed cell is shown to onRemove first.
    void erase(int rowFirst, int rowLast, int colFirst, int colLast, const Visitor& onRemove);
    void clearAll();

    int nextRow(int row) const;
    int nextCol(int row, int col) const {
        if (cursorRow_ && row == cursorRowIndex_) {
            const Row& r = *cursorRow_;
            const std::uint32_t at = cursorPos_;
            if (at < r.size && r.cells[at].col == col) {
                if (at + 1 >= r.size) return -1;
                return r.cells[cursorPos_ = at + 1].col;
            }
        }
        return nextColSlow(row, col);
    }
    UsedRange usedRange() const;
    std::size_t cellCount() const { return cellCount_; }
    void forEach(const std::function<void(int row, const Cell&)>& visit) const;

    // Moves rows [from, maxRows) down by count; rows pushed past maxRows are dropped.
    void insertRows(int from, int count, int maxRows, const Visitor& onRemove);
    // Removes rows [first, first + count) and moves the rows below up.
    void removeRows(int first, int count, const Visitor& onRemove);
    void insertCols(int from, int count, int maxCols, const Visitor& onRemove);
    void removeCols(int first, int count, const Visitor& onRemove);

private:
    struct Row {
        Cell* cells = nullptr;
        std::uint32_t size = 0;
        std::uint16_t capacity = 0;  // a row holds at most 16,384 cells
        bool trimmed = false;        // trimmed once, or grown on a return: left alone
    };
    static constexpr int kBlockBits = 8;
    static constexpr int kBlockRows = 1 << kBlockBits;
    struct Block {
        Row rows[kBlockRows];
        int usedRows = 0;
    };

    const Row* rowAt(int row) const;
    Row* rowAt(int row);
    Row& rowFor(int row);
    void freeRow(Row& r);
    void swapRows(int a, int b);
    void releaseEmptyBlock(int row);
    void eraseInRow(int row, Row& r, int colFirst, int colLast, const Visitor& onRemove);
    void trimFinishedRow(int nextRow);
    const Cell* findSlow(int row, int col) const;
    int nextColSlow(int row, int col) const;
    // The row through the cursor, else looked up (and remembered when it exists).
    const Row* cursorRow(int row) const;
    // Index of the first cell of r at or after col, starting from the cursor.
    std::uint32_t seek(const Row& r, int col) const;
    void extendUsed(int row, int col);
    void forgetUsedIfOnBorder(int row, int colFirst, int colLast, bool rowEmptied);
    UsedRange computeUsedRange() const;

    std::vector<std::unique_ptr<Block>> blocks_;
    std::size_t cellCount_ = 0;
    int lastPutRow_ = -1;
    std::uint16_t newRowCapacity_ = 4;  // cells allocated for a new row

    // The cursor: the last row looked up and a position in it. The row pointer
    // stays valid while its block lives (blocks are freed only when they empty);
    // the position is a hint, checked against the row's current size.
    mutable int cursorRowIndex_ = -1;
    mutable const Row* cursorRow_ = nullptr;
    mutable std::uint32_t cursorPos_ = 0;

    mutable UsedRange used_;
    mutable bool usedStale_ = false;
};

}  // namespace kit::model
