#include "text/text_arena.h"

#include <algorithm>
#include <cstring>

namespace kit {
namespace {

// Chunks start small (a book with a few texts stays small) and double up to
// 64K characters; a text too long for a quarter of the largest chunk gets a
// block of its own, so a chunk never wastes more than a quarter at its tail.
constexpr std::size_t kFirstChunkChars = 256;
constexpr std::size_t kMaxChunkChars = std::size_t{1} << 16;

}  // namespace

template <class Char>
Char* BasicTextArena<Char>::put(std::basic_string_view<Char> text, TextPlace* where) {
    const std::size_t need = text.size() + 1;
    Char* at;
    if (need > kMaxChunkChars / 4) {
        std::unique_ptr<Char[]> own(new Char[need]);
        at = own.get();
        if (where) *where = {static_cast<std::uint32_t>(chunks_.size()), 0};
        chunks_.push_back(std::move(own));
    } else {
        if (need > freeChars_) {
            const std::size_t doublings = chunks_.size() < 8 ? chunks_.size() : 8;
            const std::size_t size = std::max(std::min(kFirstChunkChars << doublings, kMaxChunkChars), need);
            std::unique_ptr<Char[]> chunk(new Char[size]);
            free_ = chunk.get();
            freeChars_ = size;
            freeChunk_ = static_cast<std::uint32_t>(chunks_.size());
            chunks_.push_back(std::move(chunk));
        }
        at = free_;
        if (where) *where = {freeChunk_, static_cast<std::uint32_t>(free_ - chunks_[freeChunk_].get())};
        free_ += need;
        freeChars_ -= need;
    }
    if (!text.empty()) std::memcpy(at, text.data(), text.size() * sizeof(Char));
    at[text.size()] = 0;
    return at;
}

template class BasicTextArena<wchar_t>;
template class BasicTextArena<char>;

}  // namespace kit
