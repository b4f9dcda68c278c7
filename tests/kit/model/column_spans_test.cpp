// Column settings held as spans answer, column by column, what a plain
// per-column table given the same changes answers, and stay in their
// normal form: no default span, no two equal neighbours.
#include "model/column_spans.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kit::model {
namespace {

// A small width keeps the reference table cheap and makes random spans often overlap and touch
// both ends.
constexpr int kColumns = 40;

// This is the plain truth the spans are checked against: one default-constructed ColSettings per
// column, changed column by column.
struct Reference {
    std::vector<ColSettings> cols = std::vector<ColSettings>(kColumns);

    // Columns before at keep their place. An insert moves the rest right by count and drops any
    // that pass the end. A removal drops at to at+count-1 and moves later columns left. Example:
    // at 5, count 3, removal sends column 6 to -1 and column 9 to 6. Vacated tail columns stay
    // default because moved starts out default.
    void shift(int at, int count, bool insert) {
        std::vector<ColSettings> moved(kColumns);
        for (int col = 0; col < kColumns; ++col) {
            int to = col < at ? col : insert ? col + count : col < at + count ? -1 : col - count;
            if (to >= 0 && to < kColumns) moved[to] = cols[col];
        }
        cols = moved;
    }
};

// A column without a span must equal the default. The loop then checks normal form: spans are
// sorted and disjoint, none is empty or default, and touching neighbours differ. previousLast
// starts at -2 so a span at column 0 is not taken to touch one before it.
void expectSame(const ColumnSpans& spans, const Reference& reference, int step) {
    for (int col = 0; col < kColumns; ++col) {
        const ColSettings* found = spans.find(col);
        EXPECT_EQ(found ? *found : ColSettings{}, reference.cols[col])
            << "column " << col << " after step " << step;
    }
    int previousLast = -2;
    const ColSettings* previous = nullptr;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const ColumnSpan& span = spans.at(i);
        EXPECT_LE(span.first, span.last);
        EXPECT_GT(span.first, previousLast);
        EXPECT_NE(span.settings, ColSettings{});
        if (previous && previousLast + 1 == span.first) {
            EXPECT_NE(span.settings, *previous) << "step " << step;
        }
        previousLast = span.last;
        previous = &span.settings;
    }
}

// Each step picks a random span and action, applies it to both sides and compares them afterwards.
// Case 2 makes the new level depend on the old one, so update must pass each span's current
// settings. Case 3 only queries. The test stops at the first failure so that 3,000 steps do not
// repeat it.
TEST(ColumnSpans, AgreeWithAPerColumnTableThroughMixedChanges) {
    std::mt19937 random(20261215);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    ColumnSpans spans;
    Reference reference;
    for (int step = 0; step < 3000; ++step) {
        int first = pick(0, kColumns - 1), last = pick(first, kColumns - 1);
        switch (pick(0, 4)) {
            case 0: {  // a width, or the default again
                double width = pick(0, 3) == 0 ? -1 : pick(1, 3);
                auto change = [&](ColSettings& s) { s.width = width; };
                spans.update(first, last, change);
                for (int col = first; col <= last; ++col) change(reference.cols[col]);
                break;
            }
            case 1: {
                bool hidden = pick(0, 1) == 1;
                auto change = [&](ColSettings& s) { s.hidden = hidden; };
                spans.update(first, last, change);
                for (int col = first; col <= last; ++col) change(reference.cols[col]);
                break;
            }
            case 2: {
                auto change = [](ColSettings& s) { s.level = (s.level + 1) % 3; };
                spans.update(first, last, change);
                for (int col = first; col <= last; ++col) change(reference.cols[col]);
                break;
            }
            case 3: {
                bool found = false;
                for (int col = first; col <= last; ++col) found = found || reference.cols[col].level == 2;
                EXPECT_EQ(spans.anyIn(first, last, [](const ColSettings& s) { return s.level == 2; }), found);
                EXPECT_EQ(spans.anyIn(first, last, [](const ColSettings& s) { return s.level == 0; }), [&] {
                    for (int col = first; col <= last; ++col)
                        if (reference.cols[col].level == 0) return true;
                    return false;
                }());
                break;
            }
            default: {
                bool insert = pick(0, 1) == 1;
                int count = last - first + 1;
                spans.shift(first, count, insert, kColumns);
                reference.shift(first, count, insert);
                break;
            }
        }
        expectSame(spans, reference, step);
        if (HasFailure()) return;
    }
}

// The 8,192 alternating one-column spans must merge into a single span once one update covers
// every column.
TEST(ColumnSpans, ASettingOverEveryColumnIsOneSpanWhateverCameBefore) {
    ColumnSpans spans;
    for (int col = 0; col < 16384; col += 2) spans.update(col, col, [](ColSettings& s) { s.width = 3; });
    EXPECT_EQ(spans.size(), 8192u);
    spans.update(0, 16383, [](ColSettings& s) { s.width = 12; });
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans.at(0).first, 0);
    EXPECT_EQ(spans.at(0).last, 16383);
    // Inserting columns leaves the inserted ones at the default, between two spans.
    spans.shift(100, 10, true, 16384);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans.at(0).last, 99);
    EXPECT_EQ(spans.at(1).first, 110);
    EXPECT_EQ(spans.at(1).last, 16383);
    // Removing them joins the two again.
    spans.shift(100, 10, false, 16384);
    // The span now ends at 16373 because removal left the last ten columns at the default.
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans.at(0).last, 16373);
}

}  // namespace
}  // namespace kit::model
