#include "model/string_pool.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "text/utf.h"

namespace kit::model {

namespace {

// Chunks start small (a book with a few texts stays small) and double up to
// 256 KB; a text too long for a quarter of the largest chunk gets a block of
// its own, so a chunk never wastes more than a quarter at its tail.
constexpr std::size_t kFirstChunkChars = 256;
constexpr std::size_t kMaxChunkChars = std::size_t{1} << 16;

}  // namespace

std::uint32_t StringPool::hashOf(std::wstring_view text) {
    constexpr std::uint64_t kMul = 0xFF51AFD7ED558CCDull;
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
    const wchar_t* p = text.data();
    std::size_t n = text.size();
    for (; n >= 2; n -= 2, p += 2) {
        std::uint64_t pair = static_cast<std::uint32_t>(p[0]) |
                             static_cast<std::uint64_t>(static_cast<std::uint32_t>(p[1])) << 32;
        h = (h ^ pair) * kMul;
        h ^= h >> 29;
    }
    if (n) h = (h ^ static_cast<std::uint32_t>(p[0])) * kMul;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

StringPool::Id StringPool::intern(std::wstring_view text) {
    std::wstring repaired;
    if (repairText(text, repaired)) return intern(repaired);
    if ((entries_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint32_t hash = hashOf(text);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.id == kEmpty) {
            const wchar_t* stored = store(text);
            Id id = static_cast<Id>(entries_.size());
            entries_.push_back(Entry{stored, static_cast<std::uint32_t>(text.size()), hash});
            slot = Slot{id, hash};
            return id;
        }
        if (slot.hash != hash) continue;
        const Entry& entry = entries_[slot.id];
        if (entry.length == text.size() &&
            (text.empty() || std::wmemcmp(entry.text, text.data(), text.size()) == 0)) {
            return slot.id;
        }
    }
}

const wchar_t* StringPool::store(std::wstring_view text) {
    const std::size_t need = text.size() + 1;
    wchar_t* at;
    if (need > kMaxChunkChars / 4) {
        std::unique_ptr<wchar_t[]> own(new wchar_t[need]);
        at = own.get();
        chunks_.push_back(std::move(own));
    } else {
        if (need > freeChars_) {
            const std::size_t doublings = chunks_.size() < 8 ? chunks_.size() : 8;
            const std::size_t size = std::max(std::min(kFirstChunkChars << doublings, kMaxChunkChars), need);
            std::unique_ptr<wchar_t[]> chunk(new wchar_t[size]);
            free_ = chunk.get();
            freeChars_ = size;
            chunks_.push_back(std::move(chunk));
        }
        at = free_;
        free_ += need;
        freeChars_ -= need;
    }
    if (!text.empty()) std::wmemcpy(at, text.data(), text.size());
    at[text.size()] = 0;
    return at;
}

void StringPool::grow() {
    const std::size_t capacity = slots_.empty() ? 16 : slots_.size() * 2;
    std::vector<Slot> slots(capacity, Slot{kEmpty, 0});
    const std::size_t mask = capacity - 1;
    for (std::size_t id = 0; id < entries_.size(); ++id) {
        std::size_t i = entries_[id].hash & mask;
        while (slots[i].id != kEmpty) i = (i + 1) & mask;
        slots[i] = Slot{static_cast<Id>(id), entries_[id].hash};
    }
    slots_.swap(slots);
}

}  // namespace kit::model
