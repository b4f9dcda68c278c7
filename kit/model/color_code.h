// Colours: a palette index (0-32767: the 56 colours of the format plus the
// system indexes such as 64, 65, 81, 127 and 32767), or in RGB mode an
// opaque ARGB value 0xFFrrggbb. Those have the top byte set, so as int they
// are negative and never collide with a palette index; writers test
// isRgbColor and take the low 24 bits.
#pragma once
#include <cstdint>

namespace kit::model {

constexpr int packRgbColor(int red, int green, int blue) {
    return static_cast<int>(0xFF000000u | (static_cast<std::uint32_t>(red & 0xFF) << 16) |
                            (static_cast<std::uint32_t>(green & 0xFF) << 8) |
                            static_cast<std::uint32_t>(blue & 0xFF));
}
constexpr bool isRgbColor(int color) {
    return (static_cast<std::uint32_t>(color) >> 24) == 0xFF;
}
constexpr std::uint32_t rgbOf(int color) {
    return static_cast<std::uint32_t>(color) & 0xFFFFFF;
}

// RGB of a palette index; black for indexes outside the palette, and for the
// system colours their usual appearance (window text black, background white).
std::uint32_t paletteRgb(int index);
// The palette index (8-63) whose colour is nearest to rgb (0xRRGGBB), the
// first of equals: how an RGB colour is kept where only the palette can be.
int nearestPaletteIndex(std::uint32_t rgb);

}  // namespace kit::model
