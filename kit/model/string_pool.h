// Interned texts of a book: each distinct text is stored once and keeps its
// address until the pool is destroyed, so cells hold a 32-bit id and readers
// get a stable pointer.
//
// A book may hold a million distinct texts, so the pool avoids a heap block
// per text: the characters go into a text arena, each id has a 16-byte entry,
// and the index is an open-addressing table of (id, hash) pairs kept at most
// half full.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/text_arena.h"

namespace kit::model {

class StringPool {
public:
    using Id = std::uint32_t;

    StringPool() = default;
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;

    // A text holding a character that is no Unicode scalar value (a lone
    // surrogate, a value past U+10FFFF) is stored with U+FFFD in its place.
    Id intern(std::wstring_view text);
    // Null-terminated; valid while the pool lives.
    const wchar_t* text(Id id) const { return entries_[id].text; }
    std::wstring_view view(Id id) const { return {entries_[id].text, entries_[id].length}; }
    std::size_t size() const { return entries_.size(); }
    // Characters of all the texts held, what the pool costs beside its entries.
    std::uint64_t chars() const { return chars_; }

private:
    struct Entry {
        const wchar_t* text;
        std::uint32_t length;
        std::uint32_t hash;
    };
    struct Slot {
        Id id;  // kEmpty when free
        std::uint32_t hash;
    };
    static constexpr Id kEmpty = 0xFFFFFFFFu;

    static std::uint32_t hashOf(std::wstring_view text);
    void grow();

    std::vector<Entry> entries_;
    std::vector<Slot> slots_;  // size a power of two, or empty
    TextArena texts_;
    std::uint64_t chars_ = 0;
};

}  // namespace kit::model
