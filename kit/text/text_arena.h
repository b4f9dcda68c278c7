// Wide texts stored one after another in large chunks, each ending in a NUL.
// A stored text never moves, so its pointer stays valid while the arena
// lives; a million short texts cost a few hundred chunks instead of a heap
// block each, and growing never copies what is already stored.
#pragma once
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace kit {

class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A copy of text, null-terminated.
    const wchar_t* store(std::wstring_view text);

private:
    std::vector<std::unique_ptr<wchar_t[]>> chunks_;
    wchar_t* free_ = nullptr;  // unused tail of the newest chunk
    std::size_t freeChars_ = 0;
};

}  // namespace kit
