// Colours between the kit (palette indexes, or packed RGB in RGB mode) and
// SpreadsheetML's <color> attributes (indexed, rgb, theme with tint, auto).
#pragma once
#include <string>

#include "libxl.h"

namespace kit::xlsx {

// RGB of a colour of the default Office theme, with SpreadsheetML's tint applied.
long themeRgb(int theme, double tint);

struct ColorAttrs {
    const char* auto_ = nullptr;
    const char* indexed = nullptr;
    const char* rgb = nullptr;
    const char* theme = nullptr;
    const char* tint = nullptr;
};
// The kit colour for the attributes of a <color>-like element; fallback when
// the element says nothing usable.
libxl::Color colorFromAttrs(const libxl::Book& book, const ColorAttrs& attrs, libxl::Color fallback);
// Attributes for a kit colour, e.g. ` indexed="10"` or ` rgb="FF112233"`;
// empty for COLOR_NONE.
std::string colorAttributes(const libxl::Book& book, libxl::Color color);

}  // namespace kit::xlsx
