#include "colors.h"

#include <cstdlib>
#include <cstring>

namespace kit::xlsx {
namespace {

// The default BIFF8 palette, indexes 8 to 63.
const long kPalette[56] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                           0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
                           0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
                           0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
                           0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
                           0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
                           0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// Colours of the default Office theme in SpreadsheetML's theme order
// (lt1, dk1, lt2, dk2, accent1-6, hlink, folHlink).
const long kTheme[12] = {0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D,
                         0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};

bool isSpecialIndex(long c) {
    return c == libxl::COLOR_DEFAULT_FOREGROUND || c == libxl::COLOR_DEFAULT_BACKGROUND ||
           c == libxl::COLOR_TOOLTIP;
}

}  // namespace

long paletteRgb(int index) {
    if (index >= 0 && index < 8) index += 8;
    if (index < 8 || index > 63) return -1;
    return kPalette[index - 8];
}

int nearestPaletteIndex(long rgb) {
    int best = 8;
    long bestDistance = -1;
    for (int i = 0; i < 56; ++i) {
        long dr = ((rgb >> 16) & 0xFF) - ((kPalette[i] >> 16) & 0xFF);
        long dg = ((rgb >> 8) & 0xFF) - ((kPalette[i] >> 8) & 0xFF);
        long db = (rgb & 0xFF) - (kPalette[i] & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i + 8;
        }
    }
    return best;
}

long themeRgb(int theme, double tint) {
    long rgb = theme >= 0 && theme < 12 ? kTheme[theme] : 0;
    if (tint == 0) return rgb;
    if (tint > 1) tint = 1;
    if (tint < -1) tint = -1;
    long out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        double c = (rgb >> shift) & 0xFF;
        c = tint < 0 ? c * (1 + tint) : c + (255 - c) * tint;
        out |= (static_cast<long>(c + 0.5) & 0xFF) << shift;
    }
    return out;
}

libxl::Color colorFromAttrs(const libxl::Book& book, const ColorAttrs& a, libxl::Color fallback) {
    long rgb = -1;
    if (a.rgb) {
        const char* hex = a.rgb;
        std::size_t len = std::strlen(hex);
        if (len == 8) hex += 2;  // alpha first
        char* end = nullptr;
        long v = std::strtol(hex, &end, 16);
        if (end && *end == '\0' && (len == 8 || len == 6)) rgb = v;
    } else if (a.theme) {
        rgb = themeRgb(std::atoi(a.theme), a.tint ? std::atof(a.tint) : 0.0);
    } else if (a.indexed) {
        long index = std::atol(a.indexed);
        if (index >= 0 && index < 8) index += 8;
        if (index >= 8 && index <= 63) {
            if (!book.rgbMode()) return static_cast<libxl::Color>(index);
            rgb = paletteRgb(static_cast<int>(index));
        } else if (isSpecialIndex(index)) {
            return static_cast<libxl::Color>(index);
        }
    } else if (a.auto_ && std::strcmp(a.auto_, "0") != 0) {
        return libxl::COLOR_AUTO;
    }
    if (rgb < 0) return fallback;
    if (book.rgbMode()) return book.colorPack((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return static_cast<libxl::Color>(nearestPaletteIndex(rgb));
}

std::string colorAttributes(const libxl::Book& book, libxl::Color color) {
    static const char digits[] = "0123456789ABCDEF";
    long c = color;
    if (c == libxl::COLOR_NONE) return {};
    if (c == libxl::COLOR_AUTO) return " auto=\"1\"";
    if ((c >= 8 && c <= 63) || isSpecialIndex(c)) return " indexed=\"" + std::to_string(c) + "\"";
    int r = 0, g = 0, b = 0;
    book.colorUnpack(color, &r, &g, &b);
    long rgb = (long(r & 0xFF) << 16) | (long(g & 0xFF) << 8) | (b & 0xFF);
    std::string out = " rgb=\"FF";
    for (int shift = 20; shift >= 0; shift -= 4) out.push_back(digits[(rgb >> shift) & 0xF]);
    out.push_back('"');
    return out;
}

}  // namespace kit::xlsx
