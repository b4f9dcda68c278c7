// The formula text of a defined name read as areas on sheets, and a range
// written back as such text. A name that reads as one absolute area is kept
// as a range, which follows its sheet; any other text is kept as written.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/model_types.h"

namespace kit::model {

struct NameArea {
    std::wstring sheet;
    CellRange range;
    bool absolute = true;  // every row and column part carries a "$"
};

// The comma-separated areas of text ("'It''s'!$A$1:$B$2,Data!$1:$3"), each on
// a named sheet and within the limits; whole rows and columns span the
// limits. False when any part is something else.
bool parseNameAreas(std::wstring_view text, const Limits& limits, std::vector<NameArea>& out);

// 'Sheet'!$A$1:$B$2, 'Sheet'!$B$1 for one cell, 'Sheet'!$1:$3 for whole rows
// and 'Sheet'!$A:$B for whole columns of a sheet of those limits.
std::wstring areaFormula(const std::wstring& sheet, const CellRange& range, const Limits& limits);

}  // namespace kit::model
