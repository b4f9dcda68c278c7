// The index of disjoint ranges answers as a scan of every range would, for
// ranges of every shape: single cells, whole rows and columns, the whole
// sheet, and ranges that cross one another's bands and tree nodes.
#include "kit/model/disjoint_ranges.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "kit/model/key_set.h"

namespace kit_model_test {
namespace {

using kit::model::CellRange;
using kit::model::DisjointRanges;

constexpr int kLastRow = (1 << DisjointRanges::kRowBits) - 1;
constexpr int kLastCol = (1 << DisjointRanges::kColBits) - 1;

std::string text(const CellRange& r) {
    return std::to_string(r.rowFirst) + "-" + std::to_string(r.rowLast) + "," + std::to_string(r.colFirst) +
           "-" + std::to_string(r.colLast);
}

// Keeps each range that overlaps none kept before it, as a scan would.
struct Reference {
    std::vector<CellRange> kept;
    bool overlapsAny(const CellRange& q) const {
        for (const CellRange& r : kept) {
            if (r.overlaps(q)) return true;
        }
        return false;
    }
    const CellRange* find(int row, int col) const {
        for (const CellRange& r : kept) {
            if (r.contains(row, col)) return &r;
        }
        return nullptr;
    }
};

// A range near anchor, of a size drawn from a few scales up to the whole grid.
CellRange randomRange(std::mt19937& random, int anchorRow, int anchorCol) {
    auto extent = [&](int last) {
        const int scale = std::uniform_int_distribution<int>(0, 4)(random);
        const int most[] = {0, 3, 40, 5000, last};
        return std::uniform_int_distribution<int>(0, most[scale])(random);
    };
    auto pick = [&](int anchor, int last) {
        int first = std::max(0, anchor + std::uniform_int_distribution<int>(-50, 50)(random));
        first = std::min(first, last);
        return std::pair<int, int>(first, std::min(last, first + extent(last)));
    };
    auto [rowFirst, rowLast] = pick(anchorRow, kLastRow);
    auto [colFirst, colLast] = pick(anchorCol, kLastCol);
    return {rowFirst, rowLast, colFirst, colLast};
}

TEST(DisjointRanges, AnswersAsAScanOfEveryRange) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        DisjointRanges index;
        Reference reference;
        const int anchorRow = std::uniform_int_distribution<int>(0, kLastRow)(random);
        const int anchorCol = std::uniform_int_distribution<int>(0, kLastCol)(random);
        for (int i = 0; i < 300; ++i) {
            const CellRange q = randomRange(random, anchorRow, anchorCol);
            const bool overlaps = reference.overlapsAny(q);
            ASSERT_EQ(index.overlapsAny(q), overlaps) << "round " << round << " range " << text(q);
            if (!overlaps) {
                index.add(q);
                reference.kept.push_back(q);
            }
            const int row = anchorRow + std::uniform_int_distribution<int>(-60, 60)(random);
            const int col = anchorCol + std::uniform_int_distribution<int>(-60, 60)(random);
            if (row < 0 || row > kLastRow || col < 0 || col > kLastCol) continue;
            const CellRange* found = index.find(row, col);
            const CellRange* expected = reference.find(row, col);
            ASSERT_EQ(found != nullptr, expected != nullptr) << row << "," << col;
            if (found) {
                EXPECT_EQ(*found, *expected);
            }
            if (expected && i % 7 == 0) {
                ASSERT_TRUE(index.eraseAt(row, col));
                reference.kept.erase(reference.kept.begin() + (expected - reference.kept.data()));
                EXPECT_EQ(index.find(row, col), nullptr);
            }
        }
        EXPECT_EQ(index.size(), reference.kept.size());
        std::vector<CellRange> listed;
        index.forEach([&](const CellRange& r) { listed.push_back(r); });
        EXPECT_EQ(listed, reference.kept) << "in the order added";
    }
}

// Each way a range may meet a held one, and ranges that only touch it.
TEST(DisjointRanges, SeesEveryWayOfMeeting) {
    const CellRange held{100, 199, 20, 29};
    struct Case {
        const char* what;
        CellRange range;
        bool meets;
    } cases[] = {
        {"the same", held, true},
        {"holding its first cell", {90, 100, 10, 20}, true},
        {"inside it", {150, 150, 25, 26}, true},
        {"around it", {0, kLastRow, 0, kLastCol}, true},
        {"crossing it lengthwise", {0, kLastRow, 25, 25}, true},
        {"crossing it across", {150, 150, 0, kLastCol}, true},
        {"over its last cell", {199, 300, 29, 40}, true},
        {"its last column downwards", {150, 400, 29, 29}, true},
        {"its bottom row from the left", {199, 199, 0, 20}, true},
        {"a row above", {99, 99, 0, kLastCol}, false},
        {"a row below", {200, 500, 0, kLastCol}, false},
        {"a column before", {0, kLastRow, 19, 19}, false},
        {"a column after", {0, kLastRow, 30, kLastCol}, false},
    };
    for (const Case& c : cases) {
        DisjointRanges index;
        index.add(held);
        EXPECT_EQ(index.overlapsAny(c.range), c.meets) << c.what;
    }
}

// Many ranges beside one spanning every row: each is found by its cells,
// and erasing them one by one leaves the tall one found.
TEST(DisjointRanges, ManyBesideOneSpanningEveryRow) {
    DisjointRanges index;
    const CellRange tall{0, kLastRow, 0, 0};
    index.add(tall);
    const int n = 3000;
    for (int k = n - 1; k >= 0; --k) {
        const CellRange row{k, k, 1, 2};
        ASSERT_FALSE(index.overlapsAny(row)) << k;
        index.add(row);
        ASSERT_TRUE(index.overlapsAny({k, k, 2, 5}));
    }
    EXPECT_TRUE(index.overlapsAny({n - 1, n + 5, 2, 2}));
    EXPECT_FALSE(index.overlapsAny({n, n + 5, 1, 2}));
    for (int k = 0; k < n; ++k) {
        ASSERT_NE(index.find(k, 2), nullptr);
        EXPECT_EQ(index.find(k, 2)->rowFirst, k);
        EXPECT_EQ(*index.find(k, 0), tall);
        ASSERT_TRUE(index.eraseAt(k, 1));
    }
    for (auto [row, col] : {std::pair{-1, 0}, {0, -1}, {kLastRow + 1, 0}, {0, kLastCol + 1}, {-1, -1}})
        EXPECT_EQ(index.find(row, col), nullptr) << "outside the grid: " << row << "," << col;
    EXPECT_EQ(index.size(), 1u);
    EXPECT_EQ(index.find(n / 2, 1), nullptr);
    EXPECT_EQ(*index.find(kLastRow, 0), tall);
}

// The chunked key set answers as an ordered set does, through chunk splits
// and chunks emptied, with keys coming in order and out of it.
TEST(KeySet, AnswersAsAnOrderedSet) {
    std::mt19937_64 random(3);
    kit::model::KeySet keys;
    std::set<std::uint64_t> reference;
    auto check = [&](std::uint64_t probe) {
        std::uint64_t found = 0;
        auto after = reference.upper_bound(probe);
        ASSERT_EQ(keys.floor(probe, found), after != reference.begin()) << probe;
        if (after != reference.begin()) {
            ASSERT_EQ(found, *std::prev(after));
        }
        auto from = reference.lower_bound(probe);
        ASSERT_EQ(keys.ceiling(probe, found), from != reference.end()) << probe;
        if (from != reference.end()) {
            ASSERT_EQ(found, *from);
        }
    };
    for (std::uint64_t k = 0; k < 3000; k += 2) {  // in order, then around them
        keys.insert(k);
        reference.insert(k);
    }
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t key = random() % 6000;
        if (random() % 3 == 0) {
            ASSERT_EQ(keys.erase(key), reference.erase(key) == 1) << key;
        } else {
            keys.insert(key);
            reference.insert(key);
        }
        check(random() % 6100);
    }
    for (std::uint64_t key : std::set<std::uint64_t>(reference)) {
        ASSERT_TRUE(keys.erase(key));
        reference.erase(key);
        check(key);
    }
    EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace kit_model_test
