// Array formulas on write. The first cell of the range holds a FORMULA
// record whose tokens are PtgExp pointing at itself, followed by the ARRAY
// record with the formula's tokens; every other cell of the range holds a
// FORMULA record of PtgExp to that cell, with its own cached value (a cell
// the book does not have included, as the format wants every cell of the
// range). An array whose formula the format cannot hold is written as its
// values, the first cell's result included.
#pragma once
#include <cstdint>
#include <vector>

#include "formula/formula.h"
#include "model/array_formulas.h"
#include "record_writer.h"

namespace kit::xls {

// The arrays of a sheet as the cell writer meets them, row by row in
// ascending order: the rows and cells they cover, and whether the format
// holds each one's formula (known once its first cell is written).
class ArrayCover {
public:
    enum class State : uint8_t { Pending, Held, Unheld };
    struct Array {
        model::CellRange range;
        State state = State::Pending;
    };

    // The arrays of a sheet, their ranges clipped to the format's grid.
    explicit ArrayCover(const model::ArrayFormulas& arrays);

    // The first row after row (the current one, or -1 before the first) that
    // an array not known unheld covers; -1 when none.
    int nextRow(int row) const;
    // Moves to row, after the rows before it.
    void startRow(int row);
    // The array whose first cell is (row, col) of the current row; null when none.
    Array* anchoredAt(int row, int col);
    // Marks the array, anchored in the current row, as held or not.
    void settle(Array& array, bool held);
    // The held array of the current row whose range holds col; null when none.
    const Array* heldAt(int col) const;
    // The held arrays of the current row, by first column.
    const std::vector<const Array*>& held() const { return held_; }

private:
    std::vector<Array> arrays_;       // by first row, then first column
    std::size_t started_ = 0;         // arrays_ before this one start at or above the current row
    std::vector<Array*> active_;      // started, not ended, not unheld
    std::vector<const Array*> held_;  // of active_, the held, by first column
};

// PtgExp: the cell of the array (or shared) formula this cell belongs to.
std::vector<uint8_t> expTokens(int row, int col);
// The ARRAY record of range with the formula's tokens.
void putArrayRecord(RecordWriter& w, const model::CellRange& range, const formula::CompileResult& compiled);

}  // namespace kit::xls
