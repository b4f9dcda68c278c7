// Texts stored one after another in large chunks, each ending in a NUL. A
// stored text never moves, so its pointer stays valid while the arena lives;
// a million short texts cost a few hundred chunks instead of a heap block
// each, and growing never copies what is already stored. Wide texts for the
// book, bytes (UTF-8) for a file's tables held while it is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kit {

// Where an arena's text lies: its chunk and its offset there. A holder that
// names texts by place keeps no address, so its names hide nothing in a
// pointer's bits.
struct TextPlace {
    std::uint32_t chunk = 0;
    std::uint32_t offset = 0;
};

template <class Char>
class BasicTextArena {
public:
    BasicTextArena() = default;
    BasicTextArena(const BasicTextArena&) = delete;
    BasicTextArena& operator=(const BasicTextArena&) = delete;

    // A copy of text, null-terminated.
    const Char* store(std::basic_string_view<Char> text) { return put(text, nullptr); }
    // The same, answering where the copy lies.
    TextPlace place(std::basic_string_view<Char> text) {
        TextPlace where;
        put(text, &where);
        return where;
    }
    const Char* at(TextPlace where) const { return chunks_[where.chunk].get() + where.offset; }

private:
    // where, when given, learns where the copy lies.
    Char* put(std::basic_string_view<Char> text, TextPlace* where);

    std::vector<std::unique_ptr<Char[]>> chunks_;
    Char* free_ = nullptr;  // unused tail of the chunk filled last
    std::size_t freeChars_ = 0;
    std::uint32_t freeChunk_ = 0;  // that chunk's index (a long text's own block may follow it)
};

using TextArena = BasicTextArena<wchar_t>;
using ByteArena = BasicTextArena<char>;

}  // namespace kit
