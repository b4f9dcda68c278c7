/*
 * Keeps each distinct UTF-8 text once in an arena and maps entries to texts through a
 * linear-probing hash table, so repeated entries share one Text and its known id. Wide text is
 * produced only when text is asked for an entry.
 */
#include "shared_string_table.h"

#include <cstring>

#include "text/utf.h"
#include "xml_reader.h"

namespace kit::xlsx {
namespace {

std::uint32_t hashOf(std::string_view text) {
    constexpr std::uint64_t kMul = 0xFF51AFD7ED558CCDull;
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        h = (h ^ word) * kMul;
        h ^= h >> 29;
    }
    for (; i < text.size(); ++i) h = (h ^ static_cast<unsigned char>(text[i])) * kMul;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

}  // namespace

bool SharedStringTable::add(std::string_view utf8) {
    // The table is kept at most half full. The check runs before the lookup, so a repeated text
    // can also trigger growth; e.g. with 16 slots, adding a ninth text grows the table to 32.
    if ((texts_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint32_t hash = hashOf(utf8);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (slots_[i] == 0) {
            texts_.push_back(Text{arena_.store(utf8), static_cast<std::uint32_t>(utf8.size()), hash});
            // A slot holds the text index plus one, so 0 can mark a free slot.
            slots_[i] = static_cast<std::uint32_t>(texts_.size());
            entries_.push_back(slots_[i] - 1);
            return true;
        }
        const Text& held = texts_[slots_[i] - 1];
        // Comparing the stored hashes first avoids most byte comparisons.
        if (held.hash == hash && std::string_view(held.data, held.length) == utf8) {
            entries_.push_back(slots_[i] - 1);
            return false;
        }
    }
}

void SharedStringTable::text(std::size_t index, std::wstring& out) const {
    const Text& held = texts_[entries_[index]];
    out.clear();
    appendWide(out, std::string_view(held.data, held.length));
    decodeEscapes(out);
}

void SharedStringTable::grow() {
    // The table starts at 16 slots and doubles. It rehashes from stored hashes, so no text is read
    // again, and the slot count stays a power of two for the mask.
    const std::size_t capacity = slots_.empty() ? 16 : slots_.size() * 2;
    std::vector<std::uint32_t> slots(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (std::size_t t = 0; t < texts_.size(); ++t) {
        std::size_t i = texts_[t].hash & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = static_cast<std::uint32_t>(t + 1);
    }
    slots_.swap(slots);
}

}  // namespace kit::xlsx
