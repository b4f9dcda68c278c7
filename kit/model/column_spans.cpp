/*
 * Keeps the settings in a map from a span's first column to its last column and setting, with the
 * spans disjoint, free of the default setting and unlike their neighbours. Every change ends in
 * place, which drops default pieces and joins equal neighbours. update splits the spans at its
 * bounds, lifts out the spans and gaps inside, changes each piece and places it back. The list
 * behind at is rebuilt only after a change has cleared listed_.
 */
#include "model/column_spans.h"

#include <algorithm>
#include <iterator>

namespace kit::model {

// The last span starting at or before col is the only one that may hold it: with spans [2,5] and
// [8,9], col 6 finds [2,5], which ends before 6, so null.
const ColSettings* ColumnSpans::find(int col) const {
    auto it = spans_.upper_bound(col);
    if (it == spans_.begin()) return nullptr;
    --it;
    return it->second.last >= col ? &it->second.settings : nullptr;
}

// Splitting [2,9] at 5 leaves [2,4] and [5,9] with one setting; update then places the piece
// starting at 5, and place joins it back to [2,4] if its setting is unchanged.
void ColumnSpans::splitAt(int col) {
    auto it = spans_.upper_bound(col);
    if (it == spans_.begin()) return;
    --it;
    if (it->first >= col || it->second.last < col) return;
    spans_.emplace_hint(std::next(it), col, Span{it->second.last, it->second.settings});
    it->second.last = col - 1;
}

void ColumnSpans::joinWithNext(Map::iterator it) {
    auto next = std::next(it);
    if (next == spans_.end() || next->first != it->second.last + 1 ||
        next->second.settings != it->second.settings)
        return;
    it->second.last = next->second.last;
    spans_.erase(next);
}

void ColumnSpans::place(int first, int last, const ColSettings& settings) {
    listed_ = false;
    // A default setting is held by leaving its columns without a span, so nothing is stored.
    if (settings == ColSettings{}) return;
    // Hinting the end when first lies past the last span's start lets an append skip the search.
    auto hint = spans_.empty() || spans_.rbegin()->first < first ? spans_.end() : spans_.lower_bound(first);
    auto it = spans_.emplace_hint(hint, first, Span{last, settings});
    if (it != spans_.begin()) {
        auto previous = std::prev(it);
        // Joining on both sides keeps no two touching spans equal, so size() counts runs as a file
        // lists them.
        if (previous->second.last + 1 == first && previous->second.settings == settings) {
            previous->second.last = last;
            spans_.erase(it);
            it = previous;
        }
    }
    joinWithNext(it);
}

void ColumnSpans::update(int first, int last, const std::function<void(ColSettings&)>& change) {
    // After the two splits every span meeting [first, last] lies wholly inside it, so the spans
    // from begin to end can be lifted out whole.
    splitAt(first);
    splitAt(last + 1);
    std::vector<ColumnSpan> pieces;
    auto begin = spans_.lower_bound(first);
    auto end = begin;
    int cursor = first;
    for (; end != spans_.end() && end->first <= last; ++end) {
        // Gaps become pieces at the default: spans {[3,4]} under update [0,9] give pieces [0,2],
        // [3,4] and [5,9].
        if (end->first > cursor) pieces.push_back({cursor, end->first - 1, ColSettings{}});
        pieces.push_back({end->first, end->second.last, end->second.settings});
        cursor = end->second.last + 1;
    }
    if (cursor <= last) pieces.push_back({cursor, last, ColSettings{}});
    // All are erased before any is placed, since place needs its columns free; a piece changed to
    // the default then simply vanishes.
    spans_.erase(begin, end);
    for (ColumnSpan& piece : pieces) {
        change(piece.settings);
        place(piece.first, piece.last, piece.settings);
    }
    listed_ = false;
}

bool ColumnSpans::anyIn(int first, int last, const std::function<bool(const ColSettings&)>& test) const {
    auto it = spans_.upper_bound(first);
    if (it != spans_.begin() && std::prev(it)->second.last >= first) --it;
    // The default is tested once; any gap among the spans in range then counts as a column holding
    // it.
    const bool defaultPasses = test(ColSettings{});
    int cursor = first;
    for (; it != spans_.end() && it->first <= last; ++it) {
        if (defaultPasses && it->first > cursor) return true;
        if (test(it->second.settings)) return true;
        cursor = it->second.last + 1;
    }
    return defaultPasses && cursor <= last;
}

// Inserting 2 at 5 turns span [3,7] into [3,4] and [7,9]; removing 2 at 5 turns it into [3,4] and
// [5,5], and a span wholly removed yields two empty pieces that keep skips.
void ColumnSpans::shift(int at, int count, bool insert, int limit) {
    ColumnSpans moved;
    auto keep = [&](int first, int last, const ColSettings& settings) {
        if (first > last || first >= limit) return;
        moved.place(first, std::min(last, limit - 1), settings);
    };
    for (const auto& [first, span] : spans_) {
        if (insert) {
            keep(first, std::min(span.last, at - 1), span.settings);
            keep(std::max(first, at) + count, span.last + count, span.settings);
        } else {
            keep(first, std::min(span.last, at - 1), span.settings);
            keep(std::max(first, at + count) - count, span.last - count, span.settings);
        }
    }
    *this = std::move(moved);
}

ColumnSpans ColumnSpans::clipped(int limit, const std::function<void(ColSettings&)>& change) const {
    ColumnSpans out;
    for (const auto& [first, span] : spans_) {
        // The map is ordered by first column, so every later span also starts past limit.
        if (first >= limit) break;
        ColSettings settings = span.settings;
        change(settings);
        out.place(first, std::min(span.last, limit - 1), settings);
    }
    return out;
}

void ColumnSpans::clear() {
    spans_.clear();
    list_.clear();
    listed_ = true;
}

// index must be below size(); clear leaves listed_ true, as an empty list matches no spans.
const ColumnSpan& ColumnSpans::at(std::size_t index) const {
    if (!listed_) {
        list_.clear();
        list_.reserve(spans_.size());
        forEach([&](const ColumnSpan& span) { list_.push_back(span); });
        listed_ = true;
    }
    return list_[index];
}

}  // namespace kit::model
