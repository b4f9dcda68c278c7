// Texts stored one after another in large chunks, each ending in a NUL. A
// stored text never moves, so its pointer stays valid while the arena lives;
// a million short texts cost a few hundred chunks instead of a heap block
// each, and growing never copies what is already stored. Wide texts for the
// book, bytes (UTF-8) for a file's tables held while it is read.
#pragma once
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace kit {

template <class Char>
class BasicTextArena {
public:
    BasicTextArena() = default;
    BasicTextArena(const BasicTextArena&) = delete;
    BasicTextArena& operator=(const BasicTextArena&) = delete;

    // A copy of text, null-terminated.
    const Char* store(std::basic_string_view<Char> text);

private:
    std::vector<std::unique_ptr<Char[]>> chunks_;
    Char* free_ = nullptr;  // unused tail of the newest chunk
    std::size_t freeChars_ = 0;
};

using TextArena = BasicTextArena<wchar_t>;
using ByteArena = BasicTextArena<char>;

}  // namespace kit
