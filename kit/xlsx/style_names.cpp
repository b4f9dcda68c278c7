/*
 * Maps SpreadsheetML style names to enumeration values and back. Table lookups compare strings
 * linearly and return a position, so each table's order must match its enumeration. Underline
 * names go through switches instead, and error codes go through the paired kErrorTexts and
 * kErrorCodes arrays.
 */
#include "style_names.h"

#include <cstring>

#include "libxl.h"

namespace kit::xlsx {

const char* const kBorderStyleNames[14] = {"none",
                                           "thin",
                                           "medium",
                                           "dashed",
                                           "dotted",
                                           "thick",
                                           "double",
                                           "hair",
                                           "mediumDashed",
                                           "dashDot",
                                           "mediumDashDot",
                                           "dashDotDot",
                                           "mediumDashDotDot",
                                           "slantDashDot"};

const char* const kFillPatternNames[19] = {
    "none",           "solid",           "mediumGray",    "darkGray",  "lightGray",
    "darkHorizontal", "darkVertical",    "darkDown",      "darkUp",    "darkGrid",
    "darkTrellis",    "lightHorizontal", "lightVertical", "lightDown", "lightUp",
    "lightGrid",      "lightTrellis",    "gray125",       "gray0625"};

const char* const kAlignHNames[8] = {"general", "left",    "center",           "right",
                                     "fill",    "justify", "centerContinuous", "distributed"};

const char* const kAlignVNames[5] = {"top", "center", "bottom", "justify", "distributed"};

const char* const kSheetStateNames[3] = {"visible", "hidden", "veryHidden"};

const char* const kErrorTexts[7] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"};
const int kErrorCodes[7] = {libxl::ERRORTYPE_NULL, libxl::ERRORTYPE_DIV_0, libxl::ERRORTYPE_VALUE,
                            libxl::ERRORTYPE_REF,  libxl::ERRORTYPE_NAME,  libxl::ERRORTYPE_NUM,
                            libxl::ERRORTYPE_NA};

// The first strcmp match wins. A null or unlisted name yields fallback, so the caller picks the
// value for an absent attribute: styles_reader passes 0, or ALIGNV_BOTTOM for vertical alignment.
int indexOfName(const char* const* table, int size, const char* name, int fallback) {
    if (!name) return fallback;
    for (int i = 0; i < size; ++i)
        if (std::strcmp(table[i], name) == 0) return i;
    return fallback;
}

// UNDERLINE_NONE and any unknown value return null, which tells the font writer to emit no <u>
// element.
const char* underlineName(int underline) {
    switch (underline) {
        case libxl::UNDERLINE_SINGLE:
            return "single";
        case libxl::UNDERLINE_DOUBLE:
            return "double";
        case libxl::UNDERLINE_SINGLEACC:
            return "singleAccounting";
        case libxl::UNDERLINE_DOUBLEACC:
            return "doubleAccounting";
        default:
            return nullptr;
    }
}

// A null val means a bare <u/>, which reads as single; an unrecognised name reads as no underline.
int underlineFromName(const char* name) {
    if (!name || std::strcmp(name, "single") == 0) return libxl::UNDERLINE_SINGLE;
    if (std::strcmp(name, "double") == 0) return libxl::UNDERLINE_DOUBLE;
    if (std::strcmp(name, "singleAccounting") == 0) return libxl::UNDERLINE_SINGLEACC;
    if (std::strcmp(name, "doubleAccounting") == 0) return libxl::UNDERLINE_DOUBLEACC;
    return libxl::UNDERLINE_NONE;
}

// kErrorCodes[i] pairs with kErrorTexts[i]; a code not in the table is written as #N/A.
const char* errorText(int code) {
    for (int i = 0; i < 7; ++i)
        if (kErrorCodes[i] == code) return kErrorTexts[i];
    return "#N/A";
}

// The match is exact and case-sensitive, so "#n/a" or a text with spaces falls back to
// ERRORTYPE_NA.
int errorCodeFromText(std::string_view text) {
    for (int i = 0; i < 7; ++i)
        if (text == kErrorTexts[i]) return kErrorCodes[i];
    return libxl::ERRORTYPE_NA;
}

}  // namespace kit::xlsx
