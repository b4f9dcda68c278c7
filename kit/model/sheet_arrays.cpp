// Array formulas: a formula cell standing for a range it is the first cell
// of. The range is kept beside the formula, by its index, so cells stay
// compact and a sheet without array formulas pays nothing.
#include <algorithm>

#include "model/book_impl.h"
#include "model/disjoint_ranges.h"
#include "model/sheet_impl.h"

namespace kit::model {

bool SheetImpl::setArrayFormula(int row, int col, const CellRange& range) {
    if (!checkCell(row, col) || !checkRange(range.rowFirst, range.rowLast, range.colFirst, range.colLast))
        return false;
    if (range.rowFirst != row || range.colFirst != col)
        return fail("an array formula's range must start at its cell");
    const Cell* cell = cells_.find(row, col);
    if (!cell || cell->kind != CellKind::Formula) return fail("the cell holds no formula");
    arrays_[cell->id] = range;
    return ok();
}

const CellRange* SheetImpl::arrayFormula(int row, int col) const {
    if (arrays_.empty()) return nullptr;
    const Cell* cell = liveCell(row, col);
    if (!cell || cell->kind != CellKind::Formula) return nullptr;
    auto found = arrays_.find(cell->id);
    return found == arrays_.end() ? nullptr : &found->second;
}

ArrayFormulas SheetImpl::writableArrayFormulas() const {
    if (!alive_ || arrays_.empty()) return {};
    std::vector<CellRange> ranges;
    ranges.reserve(arrays_.size());
    for (const auto& entry : arrays_) ranges.push_back(entry.second);
    std::sort(ranges.begin(), ranges.end(), [](const CellRange& a, const CellRange& b) {
        return a.rowFirst != b.rowFirst ? a.rowFirst < b.rowFirst : a.colFirst < b.colFirst;
    });
    // Ranges overlapping one kept before them go, and so do ranges holding
    // another formula.
    auto holdsOtherFormula = [&](const CellRange& r) {
        for (int row = cells_.nextRow(r.rowFirst - 1); row >= 0 && row <= r.rowLast;
             row = cells_.nextRow(row)) {
            for (int col = cells_.nextCol(row, r.colFirst - 1); col >= 0 && col <= r.colLast;
                 col = cells_.nextCol(row, col)) {
                const Cell* cell = cells_.find(row, col);
                if (cell && cell->kind == CellKind::Formula && (row != r.rowFirst || col != r.colFirst))
                    return true;
            }
        }
        return false;
    };
    std::vector<CellRange> kept;
    DisjointRanges keptIndex;
    for (const CellRange& r : ranges) {
        if (keptIndex.overlapsAny(r) || holdsOtherFormula(r)) continue;
        kept.push_back(r);
        keptIndex.add(r);
    }
    return ArrayFormulas(std::move(kept));
}

void SheetImpl::shiftArrayFormulas(const std::function<bool(CellRange&)>& shift) {
    for (auto it = arrays_.begin(); it != arrays_.end();) {
        if (shift(it->second))
            ++it;
        else
            it = arrays_.erase(it);
    }
}

}  // namespace kit::model
