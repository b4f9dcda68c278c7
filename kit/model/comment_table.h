// Cell comments of a sheet, kept sorted by cell so that lookup is a binary
// search and the index-th comment is direct. Texts and authors are ids in the
// book's string pool, so that one text on many cells is held once.
#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "model/string_pool.h"

namespace kit::model {

struct CommentEntry {
    StringPool::Id text = 0;
    StringPool::Id author = 0;
    bool hasAuthor = false;
    int width = 129, height = 75;
};

class CommentTable {
public:
    using Key = std::pair<int, int>;  // row, column
    using Item = std::pair<Key, CommentEntry>;

    const CommentEntry* find(Key key) const {
        auto it = lowerBound(key);
        return it != items_.end() && it->first == key ? &it->second : nullptr;
    }
    void set(Key key, CommentEntry entry) {
        auto it = lowerBound(key);
        if (it != items_.end() && it->first == key) {
            it->second = std::move(entry);
        } else {
            items_.emplace(it, key, std::move(entry));
        }
    }
    void erase(Key key) {
        auto it = lowerBound(key);
        if (it != items_.end() && it->first == key) items_.erase(it);
    }
    template <class Pred>
    void eraseIf(Pred pred) {
        items_.erase(
            std::remove_if(items_.begin(), items_.end(), [&](const Item& i) { return pred(i.first); }),
            items_.end());
    }
    // Moves every comment to the cell move gives (false drops it), keeping the order sorted.
    template <class Move>
    void remap(Move move) {
        std::vector<Item> moved;
        for (Item& item : items_) {
            Key key = item.first;
            if (move(key)) moved.emplace_back(key, std::move(item.second));
        }
        std::sort(moved.begin(), moved.end(), [](const Item& a, const Item& b) { return a.first < b.first; });
        items_ = std::move(moved);
    }
    // Lets change rewrite each entry in place (its cell stays).
    template <class Change>
    void forEachEntry(Change change) {
        for (Item& item : items_) change(item.second);
    }
    std::size_t size() const { return items_.size(); }
    const Item& at(std::size_t index) const { return items_[index]; }
    void clear() { items_ = {}; }

private:
    std::vector<Item>::iterator lowerBound(Key key) {
        return std::lower_bound(items_.begin(), items_.end(), key,
                                [](const Item& i, const Key& k) { return i.first < k; });
    }
    std::vector<Item>::const_iterator lowerBound(Key key) const {
        return std::lower_bound(items_.begin(), items_.end(), key,
                                [](const Item& i, const Key& k) { return i.first < k; });
    }

    std::vector<Item> items_;
};

}  // namespace kit::model
