/*
 * Tracks which array formulas cover each row as the writer visits rows in ascending order, and
 * builds the PtgExp tokens and the ARRAY record. The writer calls startRow for each row,
 * anchoredAt at an array's first cell, and settle once it knows whether the formula fits. heldAt
 * and held then answer for the cells after it.
 */
#include "array_formula_records.h"

#include <algorithm>
#include <utility>

#include "codec_state.h"
#include "formula/ptg.h"
#include "record_ids.h"

namespace kit::xls {

namespace {

constexpr uint16_t kArrayAlwaysCalc = 0x0001;

}  // namespace

ArrayCover::ArrayCover(const model::ArrayFormulas& arrays) {
    for (model::CellRange r : arrays.ranges()) {
        if (r.rowFirst >= kMaxRows || r.colFirst >= kMaxCols) continue;
        r.rowLast = std::min(r.rowLast, kMaxRows - 1);
        r.colLast = std::min(r.colLast, kMaxCols - 1);
        arrays_.push_back({r, State::Pending});
    }
}

int ArrayCover::nextRow(int row) const {
    for (const Array* a : active_) {
        // A pending or held array still running below row means the very next row is needed.
        // Unheld arrays are ignored, since their cells are written as values.
        if (a->state != State::Unheld && a->range.rowLast > row) return row + 1;
    }
    // Otherwise the walk may jump to the first array not yet started: at row 5, with that array
    // starting at 12, it answers 12.
    return started_ < arrays_.size() ? std::max(arrays_[started_].range.rowFirst, row + 1) : -1;
}

void ArrayCover::startRow(int row) {
    active_.erase(
        std::remove_if(active_.begin(), active_.end(),
                       [&](const Array* a) { return a->range.rowLast < row || a->state == State::Unheld; }),
        active_.end());
    // This relies on arrays_ being ordered by first row, so started_ only moves forward.
    for (; started_ < arrays_.size() && arrays_[started_].range.rowFirst <= row; ++started_)
        active_.push_back(&arrays_[started_]);
    held_.clear();
    for (const Array* a : active_) {
        // A pending array stays active but is kept out of held_ until settle decides it.
        if (a->state == State::Held) held_.push_back(a);
    }
    std::sort(held_.begin(), held_.end(),
              [](const Array* a, const Array* b) { return a->range.colFirst < b->range.colFirst; });
}

ArrayCover::Array* ArrayCover::anchoredAt(int row, int col) {
    auto it = std::lower_bound(arrays_.begin(), arrays_.end(), std::make_pair(row, col),
                               [](const Array& a, const std::pair<int, int>& cell) {
                                   return std::make_pair(a.range.rowFirst, a.range.colFirst) < cell;
                               });
    return it != arrays_.end() && it->range.rowFirst == row && it->range.colFirst == col ? &*it : nullptr;
}

void ArrayCover::settle(Array& array, bool held) {
    array.state = held ? State::Held : State::Unheld;
    if (!held) return;
    auto at = std::upper_bound(held_.begin(), held_.end(), array.range.colFirst,
                               [](int col, const Array* a) { return col < a->range.colFirst; });
    held_.insert(at, &array);
}

const ArrayCover::Array* ArrayCover::heldAt(int col) const {
    auto at = std::upper_bound(held_.begin(), held_.end(), col,
                               [](int c, const Array* a) { return c < a->range.colFirst; });
    if (at == held_.begin()) return nullptr;
    const Array* a = *(at - 1);
    // The held array starting at or before col covers col only if col is not past its last column.
    // With held columns [2,4] and [7,9], col 8 finds [7,9] and col 5 finds none.
    return col <= a->range.colLast ? a : nullptr;
}

// Built whole rather than through a ByteWriter: appending to a one-byte
// vector makes GCC 12 at -O3 warn of bounds it does not pass.
std::vector<uint8_t> expTokens(int row, int col) {
    return {formula::ptg::Exp, uint8_t(row), uint8_t(unsigned(row) >> 8), uint8_t(col),
            uint8_t(unsigned(col) >> 8)};
}

void putArrayRecord(RecordWriter& w, const model::CellRange& range, const formula::CompileResult& compiled) {
    // The 14 fixed bytes are rows 2+2, columns 1+1, flags 2, unused 4 and the token length 2.
    // extra follows, outside the counted token length.
    w.begin(kArray, 14 + compiled.rgce.size() + compiled.extra.size());
    w.u16(unsigned(range.rowFirst));
    w.u16(unsigned(range.rowLast));
    w.u8(unsigned(range.colFirst));
    w.u8(unsigned(range.colLast));
    w.u16(compiled.isVolatile ? kArrayAlwaysCalc : 0);
    w.u32(0);  // unused
    w.u16(unsigned(compiled.rgce.size()));
    w.bytes(compiled.rgce.data(), compiled.rgce.size());
    w.bytes(compiled.extra.data(), compiled.extra.size());
    w.end();
}

}  // namespace kit::xls
