/*
 * Holds the keys in sorted chunks, with a parallel list of each chunk's last key. chunkFor
 * binary-searches that list to pick the only chunk that can hold a key, and each operation then
 * searches inside that chunk. insert splits a chunk that grows past 2*kChunk keys, and erase drops
 * a chunk that empties, so lasts_ stays sorted and matches chunks_ one to one.
 */
#include "model/key_set.h"

#include <algorithm>
#include <iterator>

namespace kit::model {

std::size_t KeySet::chunkFor(std::uint64_t key) const {
    return static_cast<std::size_t>(std::lower_bound(lasts_.begin(), lasts_.end(), key) - lasts_.begin());
}

void KeySet::insert(std::uint64_t key) {
    // A key above every held key starts a new chunk when the last chunk already holds 512 keys;
    // otherwise it falls through and is appended to that chunk.
    if (chunks_.empty() || (key > lasts_.back() && chunks_.back().size() >= 2 * kChunk)) {
        chunks_.push_back({key});  // in order: a new chunk, leaving the last one full
        lasts_.push_back(key);
        return;
    }
    // A key above every last key gives chunks_.size(), which is clamped to the last chunk.
    const std::size_t at = std::min(chunkFor(key), chunks_.size() - 1);
    std::vector<std::uint64_t>& chunk = chunks_[at];
    auto place = std::lower_bound(chunk.begin(), chunk.end(), key);
    if (place != chunk.end() && *place == key) return;
    chunk.insert(place, key);
    lasts_[at] = chunk.back();
    // At 513 keys, the upper 257 move to a new chunk placed after this one and 256 stay.
    if (chunk.size() <= 2 * kChunk) return;
    std::vector<std::uint64_t> upper(chunk.begin() + kChunk, chunk.end());
    chunk.resize(kChunk);
    lasts_[at] = chunk.back();
    lasts_.insert(lasts_.begin() + static_cast<std::ptrdiff_t>(at + 1), upper.back());
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(at + 1), std::move(upper));
}

bool KeySet::erase(std::uint64_t key) {
    const std::size_t at = chunkFor(key);
    if (at == chunks_.size()) return false;
    std::vector<std::uint64_t>& chunk = chunks_[at];
    auto place = std::lower_bound(chunk.begin(), chunk.end(), key);
    if (place == chunk.end() || *place != key) return false;
    chunk.erase(place);
    if (chunk.empty()) {
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(at));
        lasts_.erase(lasts_.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        lasts_[at] = chunk.back();
    }
    return true;
}

bool KeySet::floor(std::uint64_t key, std::uint64_t& found) const {
    const std::size_t at = chunkFor(key);
    if (at < chunks_.size()) {
        const std::vector<std::uint64_t>& chunk = chunks_[at];
        auto after = std::upper_bound(chunk.begin(), chunk.end(), key);
        if (after != chunk.begin()) {
            found = *std::prev(after);
            return true;
        }
    }
    // The key is below every key of the found chunk, or above every key held, so the answer is the
    // previous chunk's last key.
    if (at == 0) return false;
    found = lasts_[at - 1];
    return true;
}

bool KeySet::ceiling(std::uint64_t key, std::uint64_t& found) const {
    const std::size_t at = chunkFor(key);
    if (at == chunks_.size()) return false;
    // chunkFor chose a chunk whose last key is at least key, so lower_bound inside it always lands
    // on a key.
    found = *std::lower_bound(chunks_[at].begin(), chunks_[at].end(), key);
    return true;
}

void KeySet::clear() {
    chunks_ = {};
    lasts_ = {};
}

}  // namespace kit::model
