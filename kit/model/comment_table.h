// Cell comments of a sheet, kept in a map by cell so that setting one costs
// O(log n) whatever order the cells come in; the index-th comment comes from
// a listing made once after a run of changes. Texts and authors are ids in
// the book's string pool, so that one text on many cells is held once.
#pragma once
#include <map>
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
    using Items = std::map<Key, CommentEntry>;
    using Item = Items::value_type;

    CommentTable() = default;
    CommentTable(const CommentTable& other) : items_(other.items_) {}
    CommentTable& operator=(const CommentTable& other) {
        items_ = other.items_;
        listed_.clear();
        return *this;
    }

    const CommentEntry* find(Key key) const {
        auto it = items_.find(key);
        return it != items_.end() ? &it->second : nullptr;
    }
    // A later comment on a cell replaces the earlier.
    void set(Key key, CommentEntry entry) {
        auto [it, added] = items_.insert_or_assign(key, std::move(entry));
        if (added) listed_.clear();
    }
    void erase(Key key) {
        if (items_.erase(key)) listed_.clear();
    }
    template <class Pred>
    void eraseIf(Pred pred) {
        for (auto it = items_.begin(); it != items_.end();)
            it = pred(it->first) ? items_.erase(it) : std::next(it);
        listed_.clear();
    }
    // Moves every comment to the cell move gives (false drops it).
    template <class Move>
    void remap(Move move) {
        Items moved;
        for (auto& [cell, entry] : items_) {
            Key key = cell;
            if (move(key)) moved.insert_or_assign(key, std::move(entry));
        }
        items_ = std::move(moved);
        listed_.clear();
    }
    // Lets change rewrite each entry in place (its cell stays).
    template <class Change>
    void forEachEntry(Change change) {
        for (auto& item : items_) change(item.second);
    }
    std::size_t size() const { return items_.size(); }
    // The index-th comment by cell.
    const Item& at(std::size_t index) const {
        if (listed_.size() != items_.size()) list();
        return *listed_[index];
    }
    void clear() {
        items_ = {};
        listed_ = {};
    }

private:
    void list() const {
        listed_.clear();
        listed_.reserve(items_.size());
        for (const Item& item : items_) listed_.push_back(&item);
    }

    Items items_;
    mutable std::vector<const Item*> listed_;  // empty while stale
};

}  // namespace kit::model
