// Merged blocks of a sheet, sorted by first row. Lookups scan only the blocks
// whose first row lies within the tallest block's height above the row, so
// books with many small merges stay fast.
#pragma once
#include <algorithm>
#include <vector>

#include "model/model_types.h"

namespace kit::model {

class MergeTable {
public:
    // The block holding the cell, or null.
    const CellRange* find(int row, int col) const {
        for (auto it = windowBegin(row); it != items_.end() && it->rowFirst <= row; ++it) {
            if (it->contains(row, col)) return &*it;
        }
        return nullptr;
    }
    bool overlapsAny(const CellRange& range) const {
        for (auto it = windowBegin(range.rowFirst); it != items_.end() && it->rowFirst <= range.rowLast;
             ++it) {
            if (it->overlaps(range)) return true;
        }
        return false;
    }
    void add(const CellRange& range) {
        auto at = std::upper_bound(items_.begin(), items_.end(), range, byFirstRow);
        items_.insert(at, range);
        tallest_ = std::max(tallest_, range.rowLast - range.rowFirst + 1);
    }
    bool eraseAt(int row, int col) {
        const CellRange* found = find(row, col);
        if (!found) return false;
        items_.erase(items_.begin() + (found - items_.data()));
        return true;
    }
    // Applies move to every block (false drops it) and restores the order.
    template <class Move>
    void remap(Move move) {
        std::vector<CellRange> moved;
        tallest_ = 0;
        for (CellRange range : items_) {
            if (!move(range)) continue;
            moved.push_back(range);
            tallest_ = std::max(tallest_, range.rowLast - range.rowFirst + 1);
        }
        std::stable_sort(moved.begin(), moved.end(), byFirstRow);
        items_ = std::move(moved);
    }
    std::size_t size() const { return items_.size(); }
    const CellRange& at(std::size_t index) const { return items_[index]; }
    void clear() {
        items_ = {};
        tallest_ = 0;
    }

private:
    static bool byFirstRow(const CellRange& a, const CellRange& b) { return a.rowFirst < b.rowFirst; }

    std::vector<CellRange>::const_iterator windowBegin(int row) const {
        CellRange probe;
        probe.rowFirst = row - tallest_ + 1;
        return std::lower_bound(items_.begin(), items_.end(), probe, byFirstRow);
    }

    std::vector<CellRange> items_;
    int tallest_ = 0;  // height of the tallest block ever held since the last remap
};

}  // namespace kit::model
