#include "model/disjoint_ranges.h"

namespace kit::model {

namespace {

constexpr int kIdBits = 29;
constexpr std::uint64_t kIdMask = (std::uint64_t(1) << kIdBits) - 1;
constexpr int kRowLevels = DisjointRanges::kRowBits + 1;
constexpr int kColLevels = DisjointRanges::kColBits + 1;
constexpr int kRowNodeShift = kIdBits + DisjointRanges::kColBits;  // node, first column, id
constexpr int kColNodeShift = kIdBits + DisjointRanges::kRowBits;  // node, first row, id
constexpr int kBandBits = 4;
constexpr int kBandWidths = 4;  // 1, 16, 256 and 4096 columns: 16 of the widest span every column

std::uint64_t rowKey(std::uint64_t node, int colFirst, std::uint64_t id) {
    return node << kRowNodeShift | std::uint64_t(colFirst) << kIdBits | id;
}
std::uint64_t colKey(std::uint64_t node, int rowFirst, std::uint64_t id) {
    return node << kColNodeShift | std::uint64_t(rowFirst) << kIdBits | id;
}
std::uint64_t cornerKey(int width, int band, int row, int col) {
    constexpr int kRowShift = DisjointRanges::kColBits;
    constexpr int kBandShift = kRowShift + DisjointRanges::kRowBits;
    constexpr int kWidthShift = kBandShift + DisjointRanges::kColBits;
    return std::uint64_t(width) << kWidthShift | std::uint64_t(band) << kBandShift |
           std::uint64_t(row) << kRowShift | std::uint64_t(col);
}

// Nodes of a binary tree over 2^bits leaves are numbered from 1 at the root;
// level 0 is the leaves'.
int levelOf(std::uint64_t node, int bits) {
    int depth = 0;
    while (node >>= 1) ++depth;
    return bits - depth;
}

// Visits the nodes that together cover [first, last] whole.
template <class Visit>
void forCover(int bits, int first, int last, Visit visit) {
    const std::uint64_t leaves = std::uint64_t(1) << bits;
    for (std::uint64_t l = leaves + first, r = leaves + last + 1; l < r; l >>= 1, r >>= 1) {
        if (l & 1) visit(l++);
        if (r & 1) visit(--r);
    }
}

// Whether test holds for a node holding the leaf on a level that has keys.
template <class Test>
bool anyAbove(int bits, const std::vector<std::size_t>& atLevel, int leaf, Test test) {
    std::uint64_t node = (std::uint64_t(1) << bits) + std::uint64_t(leaf);
    for (int level = 0; level <= bits; ++level, node >>= 1) {
        if (atLevel[std::size_t(level)] && test(node)) return true;
    }
    return false;
}

// Whether test holds for a band (width, band) of those that together cover
// the columns [first, last] whole: at most 15 of each width on either side.
template <class Test>
bool anyBand(int first, int last, Test test) {
    int lo = first, hi = last + 1;
    for (int width = 0; lo < hi; ++width) {
        const int shift = kBandBits * width, unit = 1 << shift, parent = unit << kBandBits;
        for (; lo < hi && lo % parent != 0; lo += unit) {
            if (test(width, lo >> shift)) return true;
        }
        for (; lo < hi && hi % parent != 0;) {
            hi -= unit;
            if (test(width, hi >> shift)) return true;
        }
    }
    return false;
}

template <class Key>
void keep(bool add, int bits, int first, int last, std::vector<std::size_t>& atLevel, KeySet& keys, Key key) {
    if (atLevel.empty()) atLevel.assign(std::size_t(bits + 1), 0);
    forCover(bits, first, last, [&](std::uint64_t node) {
        std::size_t& count = atLevel[std::size_t(levelOf(node, bits))];
        if (add) {
            keys.insert(key(node));
            ++count;
        } else if (keys.erase(key(node))) {
            --count;
        }
    });
}

}  // namespace

void DisjointRanges::index(Id id, bool add) {
    const CellRange& s = slots_[id];
    keep(add, kRowBits, s.rowFirst, s.rowLast, byRow_.atLevel, byRow_.keys,
         [&](std::uint64_t node) { return rowKey(node, s.colFirst, id); });
    if (across_) indexAcross(id, add);
}

void DisjointRanges::indexAcross(Id id, bool add) const {
    const CellRange& s = slots_[id];
    keep(add, kColBits, s.colFirst, s.colLast, byCol_.atLevel, byCol_.keys,
         [&](std::uint64_t node) { return colKey(node, s.rowFirst, id); });
    for (int width = 0; width < kBandWidths; ++width) {
        const std::uint64_t key = cornerKey(width, s.colFirst >> (kBandBits * width), s.rowFirst, s.colFirst);
        if (add) {
            corners_.insert(key);
        } else {
            corners_.erase(key);
        }
    }
}

const CellRange* DisjointRanges::find(int row, int col) const {
    if (live_ == 0 || row < 0 || row >= (1 << kRowBits) || col < 0 || col >= (1 << kColBits)) return nullptr;
    const CellRange* found = nullptr;
    anyAbove(kRowBits, byRow_.atLevel, row, [&](std::uint64_t node) {
        std::uint64_t key;
        if (!byRow_.keys.floor(rowKey(node, col, kIdMask), key) || (key >> kRowNodeShift) != node)
            return false;
        const CellRange& s = slots_[key & kIdMask];
        if (s.colLast < col) return false;
        found = &s;
        return true;
    });
    return found;
}

// A held range with a cell in q's first row: the one under a node above the
// row that starts last at or before q's last column, if it reaches q.
bool DisjointRanges::meetsFirstRow(const CellRange& q) const {
    return anyAbove(kRowBits, byRow_.atLevel, q.rowFirst, [&](std::uint64_t node) {
        std::uint64_t key;
        return byRow_.keys.floor(rowKey(node, q.colLast, kIdMask), key) && (key >> kRowNodeShift) == node &&
               slots_[key & kIdMask].colLast >= q.colFirst;
    });
}

// A held range whose first row is a later row of q, covering q's first
// column or with its first cell in q.
bool DisjointRanges::startsWithinBelowFirstRow(const CellRange& q) const {
    if (!across_) {
        across_ = true;
        for (Id id = 0; id < slots_.size(); ++id) {
            if (slots_[id].rowFirst >= 0) indexAcross(id, true);
        }
    }
    std::uint64_t key;
    const bool acrossFirstColumn = anyAbove(kColBits, byCol_.atLevel, q.colFirst, [&](std::uint64_t node) {
        return byCol_.keys.ceiling(colKey(node, q.rowFirst + 1, 0), key) &&
               key <= colKey(node, q.rowLast, kIdMask);
    });
    return acrossFirstColumn || anyBand(q.colFirst, q.colLast, [&](int width, int band) {
               return corners_.ceiling(cornerKey(width, band, q.rowFirst + 1, 0), key) &&
                      key <= cornerKey(width, band, q.rowLast, (1 << kColBits) - 1);
           });
}

bool DisjointRanges::overlapsAny(const CellRange& q) const {
    if (live_ == 0) return false;
    return meetsFirstRow(q) || (q.rowLast > q.rowFirst && startsWithinBelowFirstRow(q));
}

void DisjointRanges::add(const CellRange& range) {
    const Id id = static_cast<Id>(slots_.size());
    slots_.push_back(range);
    ++live_;
    index(id, true);
}

bool DisjointRanges::eraseAt(int row, int col) {
    const CellRange* found = find(row, col);
    if (!found) return false;
    const Id id = static_cast<Id>(found - slots_.data());
    index(id, false);
    slots_[id].rowFirst = -1;
    --live_;
    if (slots_.size() > 2 * live_ + 64) compact();
    return true;
}

// Renumbers the ranges held, in their order, so that erased ones cost nothing.
void DisjointRanges::compact() {
    std::vector<CellRange> held;
    held.reserve(live_);
    forEach([&](const CellRange& range) { held.push_back(range); });
    clear();
    for (const CellRange& range : held) add(range);
}

void DisjointRanges::clear() {
    slots_ = {};
    live_ = 0;
    byRow_ = {};
    across_ = false;
    byCol_ = {};
    corners_.clear();
}

}  // namespace kit::model
