/*
 * Maps SpreadsheetML colour attributes to kit colours and back. On reading, rgb wins over theme
 * with tint, which wins over indexed, then auto. The result is packed RGB when the book is in RGB
 * mode and the nearest palette index otherwise. On writing, colorAttributes emits auto, an indexed
 * value for palette and special indexes, or an opaque rgb.
 */
#include "colors.h"

#include <cstdlib>
#include <cstring>

#include "model/color_code.h"

namespace kit::xlsx {
namespace {

// Colours of the default Office theme in SpreadsheetML's theme order
// (lt1, dk1, lt2, dk2, accent1-6, hlink, folHlink).
const long kTheme[12] = {0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D,
                         0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};

bool isSpecialIndex(long c) {
    return c == libxl::COLOR_DEFAULT_FOREGROUND || c == libxl::COLOR_DEFAULT_BACKGROUND ||
           c == libxl::COLOR_TOOLTIP;
}

}  // namespace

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
        // strtol must consume every digit, and only 6 or 8 digits count. Any other text leaves rgb
        // at -1, so the fallback is used.
        if (len == 8) hex += 2;  // alpha first
        char* end = nullptr;
        long v = std::strtol(hex, &end, 16);
        if (end && *end == '\0' && (len == 8 || len == 6)) rgb = v;
    } else if (a.theme) {
        rgb = themeRgb(std::atoi(a.theme), a.tint ? std::atof(a.tint) : 0.0);
    } else if (a.indexed) {
        long index = std::atol(a.indexed);
        // Indexes 0 to 7 are shifted onto 8 to 15. An index in 8..63 is returned as is in palette
        // mode and converted through the palette in RGB mode.
        if (index >= 0 && index < 8) index += 8;
        if (index >= 8 && index <= 63) {
            if (!book.rgbMode()) return static_cast<libxl::Color>(index);
            rgb = static_cast<long>(model::paletteRgb(static_cast<int>(index)));
        } else if (isSpecialIndex(index)) {
            return static_cast<libxl::Color>(index);
        }
    } else if (a.auto_ && std::strcmp(a.auto_, "0") != 0) {
        return libxl::COLOR_AUTO;
    }
    if (rgb < 0) return fallback;
    if (book.rgbMode()) return book.colorPack((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return static_cast<libxl::Color>(model::nearestPaletteIndex(static_cast<std::uint32_t>(rgb)));
}

std::string colorAttributes(const libxl::Book& book, libxl::Color color) {
    static const char digits[] = "0123456789ABCDEF";
    long c = color;
    if (c == libxl::COLOR_NONE) return {};
    if (c == libxl::COLOR_AUTO) return " auto=\"1\"";
    // Palette and special indexes are written as indexed. Every other value is unpacked as RGB and
    // written as FF followed by six hex digits, from bits 20 down to 0.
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
