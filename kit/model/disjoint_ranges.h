// Ranges no two of which share a cell (the merged blocks of a sheet, the
// array formulas a writer keeps), indexed so that finding the range holding
// a cell, or asking whether a range meets any held one, costs a few dozen
// ordered-set lookups whatever the ranges' number, order, size or shape: one
// range spanning the whole sheet slows nothing down.
//
// A range R meets a held range S exactly when S holds a cell of R's first
// row, or S's first row is a later row of R and S either covers R's first
// column or has its first cell inside R. Three ordered sets answer these:
//  - by row: S under each node of a binary tree over the rows whose rows it
//    covers whole. The ranges under one node share rows, so they lie apart in
//    columns and ordered by first column the one before a column is the only
//    one that may hold it;
//  - by column: likewise over the columns, ordered by first row;
//  - the first cells, under the 16-wide column bands of four widths holding
//    them, ordered by row: a span of columns is a few bands of each width.
// A range is kept under about 2·log2(height) + 2·log2(width) + 4 keys; only
// the tree levels holding keys are searched, and the last two sets are built
// when first asked, by a range of more than one row: a sheet of one-row
// merges keeps one key a merge.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/key_set.h"
#include "model/model_types.h"

namespace kit::model {

class DisjointRanges {
public:
    // Rows and columns are within the largest grid a book has.
    static constexpr int kRowBits = 20;
    static constexpr int kColBits = 14;

    // The range holding the cell, or null; valid until the next change.
    const CellRange* find(int row, int col) const;
    bool overlapsAny(const CellRange& range) const;
    // Adds a range that meets none held (see overlapsAny).
    void add(const CellRange& range);
    // Removes the range holding the cell; false when none does.
    bool eraseAt(int row, int col);
    std::size_t size() const { return live_; }
    // Visits the ranges held, in the order they were added.
    template <class Visit>
    void forEach(Visit visit) const {
        for (const CellRange& range : slots_) {
            if (range.rowFirst >= 0) visit(range);
        }
    }
    void clear();

private:
    using Id = std::uint32_t;
    // Keys of one of the binary trees, with how many lie at each level.
    struct TreeKeys {
        KeySet keys;
        std::vector<std::size_t> atLevel;
    };
    bool meetsFirstRow(const CellRange& q) const;
    bool startsWithinBelowFirstRow(const CellRange& q) const;
    void indexAcross(Id id, bool add) const;
    void index(Id id, bool add);
    void compact();

    std::vector<CellRange> slots_;  // by id; an erased one has rowFirst -1
    std::size_t live_ = 0;
    TreeKeys byRow_;
    // Built when a range of more than one row is first asked about.
    mutable bool across_ = false;
    mutable TreeKeys byCol_;
    mutable KeySet corners_;
};

}  // namespace kit::model
