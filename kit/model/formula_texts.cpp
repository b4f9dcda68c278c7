#include "model/formula_texts.h"

#include <algorithm>

#include "text/utf.h"

namespace kit::model {

namespace {

// A wide text's address is aligned to wchar_t, so its low bit is clear; a
// narrow one's is shifted up (a 32-bit address into 64 bits, and a 64-bit
// user address leaves the top bit free) and marked by a set low bit.
constexpr FormulaTexts::Handle kNarrow = 1;

}  // namespace

FormulaTexts::Handle FormulaTexts::store(std::wstring_view text) {
    if (repairText(text, repaired_)) text = repaired_;
    if (lastHandle_ && text == last_) return lastHandle_;
    last_.assign(text);
    const bool fitsBytes =
        std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 0x100; });
    stored_ += (text.size() + 1) * (fitsBytes ? 1 : sizeof(wchar_t));
    if (!fitsBytes) {
        lastHandle_ = reinterpret_cast<std::uintptr_t>(wide_.store(text));
        return lastHandle_;
    }
    bytes_.assign(text.begin(), text.end());
    lastHandle_ = Handle(reinterpret_cast<std::uintptr_t>(narrow_.store(bytes_))) << 1 | kNarrow;
    return lastHandle_;
}

const wchar_t* FormulaTexts::wide(Handle text, std::wstring& buffer) {
    if (!(text & kNarrow)) return reinterpret_cast<const wchar_t*>(std::uintptr_t(text));
    const auto* bytes = reinterpret_cast<const unsigned char*>(std::uintptr_t(text >> 1));
    buffer.clear();
    for (; *bytes; ++bytes) buffer.push_back(static_cast<wchar_t>(*bytes));
    return buffer.c_str();
}

}  // namespace kit::model
