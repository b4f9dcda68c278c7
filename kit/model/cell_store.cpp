/*
 * Keeps a sheet's cells in blocks of 256 row slots, each row holding one malloc'd array sorted by
 * column, with a block freed once no row in it holds a cell. put finds a cell's place by appending
 * or by binary search and grows the array; erase and the row and column moves remove and shift
 * cells. find, nextCol and seek share a cursor: a row and a position that make the next lookup on
 * that row cheap, dropped when its block is freed. The used range is widened on each put, and
 * marked stale by removals and moves so that usedRange recomputes it on demand.
 */
#include "model/cell_store.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace kit::model {

namespace {

Cell* lowerBound(Cell* begin, Cell* end, int col) {
    // Returns the first cell whose column is at least col, or end.
    return std::lower_bound(begin, end, col, [](const Cell& c, int k) { return c.col < k; });
}

}  // namespace

CellStore::~CellStore() {
    clearAll();
}

const CellStore::Row* CellStore::rowAt(int row) const {
    if (row < 0) return nullptr;
    // The high bits pick the block, the low 8 the slot: row 1000 is block 3, slot 232.
    std::size_t b = static_cast<std::size_t>(row) >> kBlockBits;
    // Never allocates: a missing block reads as a missing row.
    if (b >= blocks_.size() || !blocks_[b]) return nullptr;
    return &blocks_[b]->rows[row & (kBlockRows - 1)];
}

CellStore::Row* CellStore::rowAt(int row) {
    return const_cast<Row*>(static_cast<const CellStore*>(this)->rowAt(row));
}

CellStore::Row& CellStore::rowFor(int row) {
    // Unlike rowAt, creates the block as needed, so row must not be negative.
    std::size_t b = static_cast<std::size_t>(row) >> kBlockBits;
    if (b >= blocks_.size()) blocks_.resize(b + 1);
    if (!blocks_[b]) blocks_[b] = std::make_unique<Block>();
    return blocks_[b]->rows[row & (kBlockRows - 1)];
}

void CellStore::freeRow(Row& r) {
    std::free(r.cells);
    // Resets capacity and trimmed too, so the next put starts the row at newRowCapacity_.
    r = Row{};
}

void CellStore::releaseEmptyBlock(int row) {
    std::size_t b = static_cast<std::size_t>(row) >> kBlockBits;
    if (b < blocks_.size() && blocks_[b] && blocks_[b]->usedRows == 0) {
        // The cursor would point into the freed block, so it is dropped first.
        if (cursorRowIndex_ >= 0 && static_cast<std::size_t>(cursorRowIndex_) >> kBlockBits == b) {
            cursorRowIndex_ = -1;
            cursorRow_ = nullptr;
        }
        blocks_[b].reset();
    }
}

const CellStore::Row* CellStore::cursorRow(int row) const {
    // A missing row is never remembered, because the index is only set for a row that exists.
    if (row == cursorRowIndex_) return cursorRow_;
    const Row* r = rowAt(row);
    if (r) {
        cursorRowIndex_ = row;
        cursorRow_ = r;
        cursorPos_ = 0;
    }
    return r;
}

std::uint32_t CellStore::seek(const Row& r, int col) const {
    const Cell* cells = r.cells;
    // A hint only: if the row shrank below it, the loop does not run and the binary search below
    // answers.
    const std::uint32_t at = cursorPos_;
    // The cursor's position or the one after it (the end of the row
    // included): what a walk or a writer filling a row asks for.
    for (std::uint32_t i = at; i <= r.size && i <= at + 1; ++i) {
        // Example: columns [2,5,9] with cursor 1; col 6 skips 5 at index 1, and index 2 qualifies
        // because cells[1] is below 6, so it returns 2.
        if (i < r.size && cells[i].col < col) continue;
        if (i == 0 || cells[i - 1].col < col) return cursorPos_ = i;
        // The cursor lies past col, as with col 1 in that row, so only the full search can tell.
        break;
    }
    Cell* begin = r.cells;
    auto found = static_cast<std::uint32_t>(lowerBound(begin, begin + r.size, col) - begin);
    return cursorPos_ = found;
}

const Cell* CellStore::findSlow(int row, int col) const {
    const Row* r = cursorRow(row);
    if (!r || r->size == 0) return nullptr;
    std::uint32_t i = seek(*r, col);
    // seek gives the insertion point, so the column must still match.
    return (i < r->size && r->cells[i].col == col) ? &r->cells[i] : nullptr;
}

// Rows are usually filled one after another: once the writer moves on, the
// growth slack of the row it left is returned, once per row so that writers
// going down columns do not pay a copy per cell.
void CellStore::trimFinishedRow(int nextRow) {
    if (nextRow == lastPutRow_) return;
    int previous = lastPutRow_;
    lastPutRow_ = nextRow;
    // The first put, or a writer moving back up, trims nothing; lastPutRow_ is already updated.
    if (previous < 0 || nextRow < previous) return;
    Row* r = rowAt(previous);
    if (!r || r->size == 0) return;
    // The next rows are likely as long: they start at this size and need no
    // growing or trimming (a writer going down a column starts them at one
    // cell). Capped, so one long row costs little to rows after.
    newRowCapacity_ = static_cast<std::uint16_t>(std::clamp<std::uint32_t>(r->size, 1, 256));
    if (r->trimmed || r->size == r->capacity) return;
    void* smaller = std::realloc(r->cells, r->size * sizeof(Cell));
    // When realloc fails the larger array is kept as it is.
    if (!smaller) return;
    r->cells = static_cast<Cell*>(smaller);
    r->capacity = static_cast<std::uint16_t>(r->size);
    r->trimmed = true;
}

inline void CellStore::extendUsed(int row, int col) {
    if (cellCount_ == 0) {
        // Half-open bounds: a first cell at row 3, column 2 gives {3, 4, 2, 3}.
        used_ = UsedRange{row, row + 1, col, col + 1};
        return;
    }
    used_.firstRow = std::min(used_.firstRow, row);
    used_.lastRow = std::max(used_.lastRow, row + 1);
    used_.firstCol = std::min(used_.firstCol, col);
    used_.lastCol = std::max(used_.lastCol, col + 1);
}

Cell& CellStore::put(int row, int col, bool* inserted) {
    // Taken before trimFinishedRow overwrites lastPutRow_.
    const bool returning = row != lastPutRow_;
    trimFinishedRow(row);
    Row& r = rowFor(row);
    Cell* end = r.cells + r.size;
    // Writing past the row's last column, the usual order, skips the search.
    Cell* pos = (r.size > 0 && r.cells[r.size - 1].col < col) ? end : lowerBound(r.cells, end, col);
    if (inserted) *inserted = pos == end || pos->col != col;
    // An existing cell comes back with its kind, value and format as they were.
    if (pos != end && pos->col == col) return *pos;
    std::size_t at = static_cast<std::size_t>(pos - r.cells);
    if (r.size == r.capacity) {
        // A row the writer came back to is being filled column by column:
        // it grows by doubling, each copy being dear in that order, and keeps
        // its slack, which the next columns use up, instead of being trimmed
        // when the writer moves on.
        const bool revisited = returning && r.size > 0;
        // Examples: an empty row takes newRowCapacity_; a revisited row of 6 takes 12; 2 becomes
        // 4; 10 becomes 15.
        std::uint32_t grown = r.capacity == 0  ? newRowCapacity_
                              : revisited      ? std::max(r.capacity * 2u, 4u)
                              : r.capacity < 4 ? 4u
                                               : r.capacity + r.capacity / 2u;
        if (revisited) r.trimmed = true;
        // capacity is 16 bits wide.
        if (grown > 0xFFFF) grown = 0xFFFF;
        void* bigger = std::realloc(r.cells, grown * sizeof(Cell));
        // On failure the row keeps its old array and size.
        if (!bigger) throw std::bad_alloc();
        r.cells = static_cast<Cell*>(bigger);
        r.capacity = static_cast<std::uint16_t>(grown);
    }
    // The first cell of a row counts it in its block, which keeps the block from being released.
    if (r.size == 0) blocks_[static_cast<std::size_t>(row) >> kBlockBits]->usedRows++;
    // A stale range is recomputed in full later, which will include this cell.
    if (!usedStale_) extendUsed(row, col);
    // Shifts the cells from the insertion point one slot right into the spare capacity.
    std::move_backward(r.cells + at, r.cells + r.size, r.cells + r.size + 1);
    ++r.size;
    ++cellCount_;
    Cell& c = r.cells[at];
    c.format = kNoFormat;
    c.col = static_cast<std::uint16_t>(col);
    c.kind = CellKind::Blank;
    c.small = 0;
    // Zeroes all 8 bytes of the union, id included.
    c.number = 0;
    return c;
}

void CellStore::eraseInRow(int row, Row& r, int colFirst, int colLast, const Visitor& onRemove) {
    Cell* end = r.cells + r.size;
    Cell* from = lowerBound(r.cells, end, colFirst);
    Cell* to = from;
    while (to != end && to->col <= colLast) {
        if (onRemove) onRemove(row, *to);
        ++to;
    }
    if (from == to) return;
    // Taken before the move below writes over these cells.
    const int removedFirst = from->col, removedLast = (to - 1)->col;
    std::size_t removed = static_cast<std::size_t>(to - from);
    std::move(to, end, from);
    r.size -= static_cast<std::uint32_t>(removed);
    cellCount_ -= removed;
    const bool emptied = r.size == 0;
    if (emptied) {
        freeRow(r);
        blocks_[static_cast<std::size_t>(row) >> kBlockBits]->usedRows--;
        // r may be gone with its block after this, so only plain values are used below.
        releaseEmptyBlock(row);
    }
    forgetUsedIfOnBorder(row, removedFirst, removedLast, emptied);
}

void CellStore::erase(int rowFirst, int rowLast, int colFirst, int colLast, const Visitor& onRemove) {
    if (rowFirst < 0) rowFirst = 0;
    // nextRow(rowFirst - 1) yields the first stored row at or after rowFirst, and erasing a row
    // does not disturb the walk to the next.
    for (int row = nextRow(rowFirst - 1); row >= 0 && row <= rowLast; row = nextRow(row)) {
        Row* r = rowAt(row);
        if (r) eraseInRow(row, *r, colFirst, colLast, onRemove);
    }
}

void CellStore::clearAll() {
    for (auto& block : blocks_) {
        if (!block) continue;
        // Rows hold only the malloc'd arrays; the blocks go with the vector below.
        for (Row& r : block->rows) std::free(r.cells);
    }
    blocks_.clear();
    cellCount_ = 0;
    lastPutRow_ = -1;
    newRowCapacity_ = 4;
    cursorRowIndex_ = -1;
    cursorRow_ = nullptr;
    used_ = UsedRange{};
    usedStale_ = false;
}

int CellStore::nextRow(int row) const {
    // Any negative row starts the search at row 0.
    int start = row < 0 ? 0 : row + 1;
    std::size_t b = static_cast<std::size_t>(start) >> kBlockBits;
    int inBlock = start & (kBlockRows - 1);
    for (; b < blocks_.size(); ++b, inBlock = 0) {
        const Block* block = blocks_[b].get();
        // Blocks that are missing or empty are skipped whole.
        if (!block || block->usedRows == 0) continue;
        for (int i = inBlock; i < kBlockRows; ++i) {
            if (block->rows[i].size > 0) return static_cast<int>(b << kBlockBits) + i;
        }
    }
    return -1;
}

int CellStore::nextColSlow(int row, int col) const {
    const Row* r = cursorRow(row);
    if (!r || r->size == 0) return -1;
    // A negative col asks for the row's first cell.
    std::uint32_t i = seek(*r, col < 0 ? 0 : col + 1);
    return i < r->size ? r->cells[i].col : -1;
}

// Removed cells inside the range leave it as it is; only a border row that
// emptied or a border column that lost a cell may shrink it.
void CellStore::forgetUsedIfOnBorder(int row, int colFirst, int colLast, bool rowEmptied) {
    if (usedStale_) return;
    // No cells left: the range is known to be empty without a scan.
    if (cellCount_ == 0) {
        used_ = UsedRange{};
        return;
    }
    // Example: with rows 2 to 9 in use, emptying row 5 keeps the range, while emptying row 9 makes
    // it stale.
    const bool rowBorder = rowEmptied && (row == used_.firstRow || row == used_.lastRow - 1);
    // A removal at a border column goes stale even if other cells still hold that column.
    const bool colBorder = colFirst == used_.firstCol || colLast == used_.lastCol - 1;
    if (rowBorder || colBorder) usedStale_ = true;
}

UsedRange CellStore::usedRange() const {
    if (usedStale_) {
        // used_ and usedStale_ are mutable, so const callers refresh them here.
        used_ = computeUsedRange();
        usedStale_ = false;
    }
    return used_;
}

UsedRange CellStore::computeUsedRange() const {
    UsedRange u;
    bool any = false;
    for (int row = nextRow(-1); row >= 0; row = nextRow(row)) {
        const Row* r = rowAt(row);
        // Rows are sorted, so the first and last cells bound the row's columns; rows come in
        // ascending order, so the first one found sets firstRow.
        int first = r->cells[0].col, last = r->cells[r->size - 1].col;
        if (!any) {
            u = UsedRange{row, row + 1, first, last + 1};
            any = true;
        } else {
            u.lastRow = row + 1;
            u.firstCol = std::min(u.firstCol, first);
            u.lastCol = std::max(u.lastCol, last + 1);
        }
    }
    // Without cells the range stays all zero.
    return u;
}

void CellStore::forEach(const std::function<void(int row, const Cell&)>& visit) const {
    for (int row = nextRow(-1); row >= 0; row = nextRow(row)) {
        const Row* r = rowAt(row);
        for (std::uint32_t i = 0; i < r->size; ++i) visit(row, r->cells[i]);
    }
}

void CellStore::swapRows(int a, int b) {
    // References into blocks survive rowFor(b) growing the vector, because it moves the block
    // pointers and not the blocks themselves.
    Row& ra = rowFor(a);
    Row& rb = rowFor(b);
    bool usedA = ra.size > 0, usedB = rb.size > 0;
    // Only the array pointers and sizes change places; no cell is copied.
    std::swap(ra, rb);
    auto& blockA = blocks_[static_cast<std::size_t>(a) >> kBlockBits];
    auto& blockB = blocks_[static_cast<std::size_t>(b) >> kBlockBits];
    // A row moving between blocks moves its count too, so an emptied block can be released.
    blockA->usedRows += (usedB ? 1 : 0) - (usedA ? 1 : 0);
    blockB->usedRows += (usedA ? 1 : 0) - (usedB ? 1 : 0);
    releaseEmptyBlock(a);
    releaseEmptyBlock(b);
}

void CellStore::insertRows(int from, int count, int maxRows, const Visitor& onRemove) {
    if (count <= 0) return;
    usedStale_ = true;
    // Rows that would be pushed past maxRows are removed first, so no move lands beyond the limit.
    erase(maxRows - count, maxRows - 1, 0, 0xFFFF, onRemove);
    std::vector<int> rows;
    for (int row = nextRow(from - 1); row >= 0; row = nextRow(row)) rows.push_back(row);
    // Bottom row first, so each destination is already empty: with rows 3 and 4 and count 1, row 4
    // moves to 5, then row 3 to 4.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) swapRows(*it, *it + count);
}

void CellStore::removeRows(int first, int count, const Visitor& onRemove) {
    if (count <= 0) return;
    usedStale_ = true;
    erase(first, first + count - 1, 0, 0xFFFF, onRemove);
    std::vector<int> rows;
    for (int row = nextRow(first + count - 1); row >= 0; row = nextRow(row)) rows.push_back(row);
    // Top row first, into the rows the erase just emptied.
    for (int row : rows) swapRows(row, row - count);
}

void CellStore::insertCols(int from, int count, int maxCols, const Visitor& onRemove) {
    if (count <= 0) return;
    usedStale_ = true;
    // Cells the shift would push past maxCols are removed first.
    erase(0, 0x7FFFFFFF, maxCols - count, 0xFFFF, onRemove);
    for (int row = nextRow(-1); row >= 0; row = nextRow(row)) {
        Row* r = rowAt(row);
        for (std::uint32_t i = 0; i < r->size; ++i) {
            // Every shifted cell moves by the same amount, so each row stays sorted.
            if (r->cells[i].col >= from)
                r->cells[i].col = static_cast<std::uint16_t>(r->cells[i].col + count);
        }
    }
}

void CellStore::removeCols(int first, int count, const Visitor& onRemove) {
    if (count <= 0) return;
    usedStale_ = true;
    erase(0, 0x7FFFFFFF, first, first + count - 1, onRemove);
    for (int row = nextRow(-1); row >= 0; row = nextRow(row)) {
        Row* r = rowAt(row);
        for (std::uint32_t i = 0; i < r->size; ++i) {
            // After the erase no cell lies in the removed span, so a column above first is past
            // it.
            if (r->cells[i].col > first)
                r->cells[i].col = static_cast<std::uint16_t>(r->cells[i].col - count);
        }
    }
}

}  // namespace kit::model
