// Walks a sheet's cells row by row, in column order, straight from its cell
// store: each step is answered from the store's own position in the row, so a
// codec writing a large sheet pays no lookup and no interface call per cell.
// The sheet must not change while a cursor walks it. Header only: codecs use it
// from libraries the model's own code does not pull in.
#pragma once
#include "model/cell_store.h"

namespace kit::model {

class RowCursor {
public:
    explicit RowCursor(const CellStore& cells) : cells_(cells) {}

    // Moves to the next row holding cells; false after the last.
    bool nextRow() {
        if (ended_) return false;
        const int next = cells_.nextRow(row_);
        if (next <= row_) {  // the end, and never a step backwards
            ended_ = true;
            row_ = -1;
            return false;
        }
        row_ = next;
        col_ = -1;
        return true;
    }
    // The current row; -1 before the first call to nextRow.
    int row() const { return row_; }
    // The row's next cell, or null after its last.
    const Cell* nextCell() {
        if (row_ < 0) return nullptr;
        const int col = cells_.nextCol(row_, col_);
        if (col <= col_) return nullptr;  // none left (or a store answering out of order)
        col_ = col;
        return cells_.find(row_, col);
    }

private:
    const CellStore& cells_;
    int row_ = -1, col_ = -1;
    bool ended_ = false;
};

}  // namespace kit::model
