// Texts of a given length in UTF-16 units, built from characters past U+FFFF
// (two units each), for the limits an xls book counts in units.
#pragma once
#include <string>

namespace kit_model_test {

constexpr wchar_t kEmoji = L'\U0001F600';

// units 16-bit units of text: pairs, then one BMP character when odd.
inline std::wstring textOfUnits(int units) {
    std::wstring text(static_cast<std::size_t>(units / 2), kEmoji);
    if (units % 2) text += L'x';
    return text;
}

}  // namespace kit_model_test
