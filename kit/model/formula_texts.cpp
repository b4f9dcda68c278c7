#include "model/formula_texts.h"

#include <algorithm>

#include "text/utf.h"

namespace kit::model {

namespace {

// A handle: the chunk index plus one in the high half (so no handle is 0),
// the offset in the low half above a bit that marks a narrow text. Chunks
// hold at most 64K characters, so the offset fits with room to spare.
constexpr FormulaTexts::Handle kNarrow = 1;

FormulaTexts::Handle handleOf(TextPlace place, bool narrow) {
    return (FormulaTexts::Handle(place.chunk) + 1) << 32 | FormulaTexts::Handle(place.offset) << 1 |
           (narrow ? kNarrow : 0);
}

TextPlace placeOf(FormulaTexts::Handle text) {
    return {static_cast<std::uint32_t>((text >> 32) - 1), static_cast<std::uint32_t>(text) >> 1};
}

}  // namespace

FormulaTexts::Handle FormulaTexts::store(std::wstring_view text) {
    if (repairText(text, repaired_)) text = repaired_;
    if (lastHandle_ && text == last_) return lastHandle_;
    last_.assign(text);
    const bool fitsBytes =
        std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 0x100; });
    stored_ += (text.size() + 1) * (fitsBytes ? 1 : sizeof(wchar_t));
    if (!fitsBytes) {
        lastHandle_ = handleOf(wide_.place(text), false);
        return lastHandle_;
    }
    bytes_.assign(text.begin(), text.end());
    lastHandle_ = handleOf(narrow_.place(bytes_), true);
    return lastHandle_;
}

const wchar_t* FormulaTexts::wide(Handle text, std::wstring& buffer) const {
    if (!(text & kNarrow)) return wide_.at(placeOf(text));
    const auto* bytes = reinterpret_cast<const unsigned char*>(narrow_.at(placeOf(text)));
    buffer.clear();
    for (; *bytes; ++bytes) buffer.push_back(static_cast<wchar_t>(*bytes));
    return buffer.c_str();
}

}  // namespace kit::model
