// The array formulas of a sheet that a writer writes as such: each a formula
// cell standing for the range it is the first cell of ({=SUM(A1:A4*B1:B4)}
// in one cell, or =A1:A4*2 entered over C1:C4), ordered by first cell. The
// other cells of a range hold the formula's results as plain values. Header
// only: codecs use it from libraries the model's own code does not pull in.
#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "model/model_types.h"

namespace kit::model {

class ArrayFormulas {
public:
    ArrayFormulas() = default;
    // ranges sorted by first row, then first column, none overlapping another.
    explicit ArrayFormulas(std::vector<CellRange> ranges) : ranges_(std::move(ranges)) {}

    bool empty() const { return ranges_.empty(); }
    const std::vector<CellRange>& ranges() const { return ranges_; }
    // The range of the array formula whose first cell is (row, col); null when none.
    const CellRange* at(int row, int col) const {
        auto it = std::lower_bound(ranges_.begin(), ranges_.end(), std::make_pair(row, col),
                                   [](const CellRange& r, const std::pair<int, int>& cell) {
                                       return std::make_pair(r.rowFirst, r.colFirst) < cell;
                                   });
        return it != ranges_.end() && it->rowFirst == row && it->colFirst == col ? &*it : nullptr;
    }

private:
    std::vector<CellRange> ranges_;
};

}  // namespace kit::model
