/*
 * Converts between colour codes and RGB: palette indexes resolve through the fixed 56-colour
 * table, the eight basic colours and two system colours, and RGB-mode codes pass through.
 * nearestPaletteIndex maps RGB back to the closest table entry.
 */
#include "model/color_code.h"

namespace kit::model {

namespace {

// Default BIFF8 palette, indexes 8-63.
constexpr std::uint32_t kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// The first eight indexes repeat the basic colours.
constexpr std::uint32_t kBasic[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                     0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};

}  // namespace

std::uint32_t paletteRgb(int index) {
    // An RGB-mode code yields its low 24 bits.
    if (isRgbColor(index)) return rgbOf(index);
    if (index >= 0 && index < 8) return kBasic[index];
    // Index 8 is the table's first entry.
    if (index >= 8 && index < 64) return kPalette[index - 8];
    switch (index) {
        case 65:  // window background
            return 0xFFFFFF;
        case 81:  // tooltip background
            return 0xFFFFE1;
        default:
            // Every other index outside the palette yields black.
            return 0x000000;
    }
}

int nearestPaletteIndex(std::uint32_t rgb) {
    int best = 8;
    long bestDistance = -1;
    // Compares by squared distance over the red, green and blue bytes; at most 3 × 255² = 195075,
    // which fits in a long.
    for (int i = 0; i < 56; ++i) {
        long dr = long((rgb >> 16) & 0xFF) - long((kPalette[i] >> 16) & 0xFF);
        long dg = long((rgb >> 8) & 0xFF) - long((kPalette[i] >> 8) & 0xFF);
        long db = long(rgb & 0xFF) - long(kPalette[i] & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        // The strict < keeps the first of equals: 0x800000 appears at entries 8 and 29, so it maps
        // to index 16, not 37.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i + 8;
        }
    }
    return best;
}

}  // namespace kit::model
