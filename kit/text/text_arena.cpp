#include "text/text_arena.h"

#include <algorithm>
#include <cwchar>

namespace kit {
namespace {

// Chunks start small (a book with a few texts stays small) and double up to
// 256 KB; a text too long for a quarter of the largest chunk gets a block of
// its own, so a chunk never wastes more than a quarter at its tail.
constexpr std::size_t kFirstChunkChars = 256;
constexpr std::size_t kMaxChunkChars = std::size_t{1} << 16;

}  // namespace

const wchar_t* TextArena::store(std::wstring_view text) {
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

}  // namespace kit
