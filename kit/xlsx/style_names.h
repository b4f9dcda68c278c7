// SpreadsheetML names of the kit's style enumerations, one table each, in
// enumeration order.
#pragma once
#include <string_view>

namespace kit::xlsx {

extern const char* const kBorderStyleNames[14];  // BorderStyle
extern const char* const kFillPatternNames[19];  // FillPattern
extern const char* const kAlignHNames[8];        // AlignH
extern const char* const kAlignVNames[5];        // AlignV
extern const char* const kSheetStateNames[3];    // SheetState
extern const char* const kErrorTexts[7];         // in kErrorCodes order
extern const int kErrorCodes[7];                 // ErrorType values

// Index of name in table, or fallback when it is not there (or name is null).
int indexOfName(const char* const* table, int size, const char* name, int fallback);

template <int N>
int indexOfName(const char* const (&table)[N], const char* name, int fallback) {
    return indexOfName(table, N, name, fallback);
}

// Underline <u val>, both ways; UNDERLINE_NONE writes no element.
const char* underlineName(int underline);
int underlineFromName(const char* name);  // a <u> without val is single

const char* errorText(int code);          // "#N/A" for an unknown code
int errorCodeFromText(std::string_view);  // ERRORTYPE_NA for an unknown text

}  // namespace kit::xlsx
