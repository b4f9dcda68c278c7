/*
 * Interns texts. Each new text is copied into the arena and gets the next entry index as its id.
 * An open-addressing slot table finds an existing copy by hash before any characters are compared.
 */
#include "model/string_pool.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "text/utf.h"

namespace kit::model {

std::uint32_t StringPool::hashOf(std::wstring_view text) {
    constexpr std::uint64_t kMul = 0xFF51AFD7ED558CCDull;
    // The hash is seeded with the length and mixes two characters per step. A final mix then
    // spreads the high bits before the cut to 32 bits.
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
    // Growing before probing keeps the table at most half full, so the probe below always meets an
    // empty slot. The first call grows the empty table to 16 slots.
    if ((entries_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint32_t hash = hashOf(text);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.id == kEmpty) {
            const wchar_t* stored = texts_.store(text);
            Id id = static_cast<Id>(entries_.size());
            entries_.push_back(Entry{stored, static_cast<std::uint32_t>(text.size()), hash});
            slot = Slot{id, hash};
            chars_ += text.size();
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

void StringPool::grow() {
    const std::size_t capacity = slots_.empty() ? 16 : slots_.size() * 2;
    std::vector<Slot> slots(capacity, Slot{kEmpty, 0});
    const std::size_t mask = capacity - 1;
    for (std::size_t id = 0; id < entries_.size(); ++id) {
        // Entries keep their hash, so rehashing never reads the texts.
        std::size_t i = entries_[id].hash & mask;
        while (slots[i].id != kEmpty) i = (i + 1) & mask;
        slots[i] = Slot{static_cast<Id>(id), entries_[id].hash};
    }
    slots_.swap(slots);
}

}  // namespace kit::model
