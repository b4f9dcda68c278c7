// Merged blocks of a sheet. Lookups and overlap checks go through an index
// of disjoint ranges, so neither the order the blocks come in nor one block
// spanning the sheet makes them slow; the blocks are listed by first row.
#pragma once
#include <algorithm>
#include <vector>

#include "model/disjoint_ranges.h"

namespace kit::model {

class MergeTable {
public:
    // The block holding the cell, or null.
    const CellRange* find(int row, int col) const { return blocks_.find(row, col); }
    bool overlapsAny(const CellRange& range) const { return blocks_.overlapsAny(range); }
    // Adds a block that overlaps none held.
    void add(const CellRange& range) {
        blocks_.add(range);
        listed_.clear();
    }
    bool eraseAt(int row, int col) {
        if (!blocks_.eraseAt(row, col)) return false;
        listed_.clear();
        return true;
    }
    // Applies move to every block (false drops it), keeping the listing's order.
    template <class Move>
    void remap(Move move) {
        std::vector<CellRange> moved;
        blocks_.forEach([&](CellRange range) {
            if (move(range)) moved.push_back(range);
        });
        std::stable_sort(moved.begin(), moved.end(), byFirstRow);
        blocks_.clear();
        for (const CellRange& range : moved) blocks_.add(range);
        listed_ = std::move(moved);
    }
    std::size_t size() const { return blocks_.size(); }
    // The index-th block by first row, blocks of one first row in the order added.
    const CellRange& at(std::size_t index) const {
        if (listed_.size() != blocks_.size()) list();
        return listed_[index];
    }
    void clear() {
        blocks_.clear();
        listed_ = {};
    }

private:
    static bool byFirstRow(const CellRange& a, const CellRange& b) { return a.rowFirst < b.rowFirst; }

    // Sorted once after a run of changes, so that a reader adding blocks in any order pays O(n log n).
    void list() const {
        listed_.clear();
        listed_.reserve(blocks_.size());
        blocks_.forEach([&](const CellRange& range) { listed_.push_back(range); });
        std::stable_sort(listed_.begin(), listed_.end(), byFirstRow);
    }

    DisjointRanges blocks_;
    mutable std::vector<CellRange> listed_;  // empty while stale
};

}  // namespace kit::model
