#include "model/disjoint_ranges.h"

namespace kit::model {

namespace {

constexpr int kIdBits = 29;
constexpr std::uint64_t kIdMask = (std::uint64_t(1) << kIdBits) - 1;
constexpr std::uint64_t kRowLeaves = std::uint64_t(1) << DisjointRanges::kRowBits;
constexpr std::uint64_t kColLeaves = std::uint64_t(1) << DisjointRanges::kColBits;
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

// Visits the nodes of a binary tree over [0, leaves), numbered from 1 at the
// root, that together cover [first, last] whole.
template <class Visit>
void forCover(std::uint64_t leaves, int first, int last, Visit visit) {
    for (std::uint64_t l = leaves + first, r = leaves + last + 1; l < r; l >>= 1, r >>= 1) {
        if (l & 1) visit(l++);
        if (r & 1) visit(--r);
    }
}

// Whether test holds for a node holding the leaf, from the leaf to the root.
template <class Test>
bool anyAbove(std::uint64_t leaves, int leaf, Test test) {
    for (std::uint64_t node = leaves + leaf; node >= 1; node >>= 1) {
        if (test(node)) return true;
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

}  // namespace

template <class Apply>
void DisjointRanges::forEachKey(Id id, Apply apply) {
    const CellRange& s = slots_[id];
    forCover(kRowLeaves, s.rowFirst, s.rowLast,
             [&](std::uint64_t node) { apply(byRow_, rowKey(node, s.colFirst, id)); });
    forCover(kColLeaves, s.colFirst, s.colLast,
             [&](std::uint64_t node) { apply(byCol_, colKey(node, s.rowFirst, id)); });
    for (int width = 0; width < kBandWidths; ++width)
        apply(corners_, cornerKey(width, s.colFirst >> (kBandBits * width), s.rowFirst, s.colFirst));
}

const CellRange* DisjointRanges::find(int row, int col) const {
    const CellRange* found = nullptr;
    anyAbove(kRowLeaves, row, [&](std::uint64_t node) {
        auto it = byRow_.upper_bound(rowKey(node, col, kIdMask));
        if (it == byRow_.begin() || (*--it >> kRowNodeShift) != node) return false;
        const CellRange& s = slots_[*it & kIdMask];
        if (s.colLast < col) return false;
        found = &s;
        return true;
    });
    return found;
}

bool DisjointRanges::overlapsAny(const CellRange& q) const {
    if (live_ == 0) return false;
    const bool onFirstRow = anyAbove(kRowLeaves, q.rowFirst, [&](std::uint64_t node) {
        auto it = byRow_.upper_bound(rowKey(node, q.colLast, kIdMask));
        return it != byRow_.begin() && (*--it >> kRowNodeShift) == node &&
               slots_[*it & kIdMask].colLast >= q.colFirst;
    });
    if (onFirstRow) return true;
    if (q.rowLast == q.rowFirst) return false;
    const bool acrossFirstColumn = anyAbove(kColLeaves, q.colFirst, [&](std::uint64_t node) {
        auto it = byCol_.lower_bound(colKey(node, q.rowFirst + 1, 0));
        return it != byCol_.end() && *it <= colKey(node, q.rowLast, kIdMask);
    });
    if (acrossFirstColumn) return true;
    return anyBand(q.colFirst, q.colLast, [&](int width, int band) {
        auto it = corners_.lower_bound(cornerKey(width, band, q.rowFirst + 1, 0));
        return it != corners_.end() && *it <= cornerKey(width, band, q.rowLast, int(kColLeaves - 1));
    });
}

void DisjointRanges::add(const CellRange& range) {
    const Id id = static_cast<Id>(slots_.size());
    slots_.push_back(range);
    ++live_;
    forEachKey(id, [](Keys& keys, std::uint64_t key) { keys.insert(key); });
}

bool DisjointRanges::eraseAt(int row, int col) {
    const CellRange* found = find(row, col);
    if (!found) return false;
    const Id id = static_cast<Id>(found - slots_.data());
    forEachKey(id, [](Keys& keys, std::uint64_t key) { keys.erase(key); });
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
    byRow_.clear();
    byCol_.clear();
    corners_.clear();
}

}  // namespace kit::model
