// An ordered set of 64-bit keys held in sorted chunks of at most a few
// hundred: eight bytes a key, where a tree of nodes costs forty, and keys
// added in order go to the end of the last chunk. Finding a key is two binary
// searches; adding or removing one moves at most a chunk's keys, and a split
// moves the chunk list, a few hundred times shorter than the set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit::model {

class KeySet {
public:
    void insert(std::uint64_t key);
    bool erase(std::uint64_t key);
    // The largest key at most key; false when none.
    bool floor(std::uint64_t key, std::uint64_t& found) const;
    // The smallest key at least key; false when none.
    bool ceiling(std::uint64_t key, std::uint64_t& found) const;
    bool empty() const { return chunks_.empty(); }
    void clear();

private:
    static constexpr std::size_t kChunk = 256;
    std::size_t chunkFor(std::uint64_t key) const;  // the first chunk whose last key is at least key

    std::vector<std::vector<std::uint64_t>> chunks_;  // sorted, none empty, in order
    std::vector<std::uint64_t> lasts_;                // each chunk's last key
};

}  // namespace kit::model
