// Validation of sheet names and defined names. Each answers an empty text
// when the name is acceptable, otherwise the reason.
#pragma once
#include <string>
#include <string_view>

#include "model/model_types.h"

namespace kit::model {

std::string checkSheetName(std::wstring_view name, const Limits& limits);
std::string checkDefinedName(std::wstring_view name, const Limits& limits);
// Case-insensitive comparison as sheet and defined names need it, for Latin,
// Greek and Cyrillic letters, whatever the process locale.
bool equalNoCase(std::wstring_view a, std::wstring_view b);
wchar_t foldCase(wchar_t c);
std::wstring foldedName(std::wstring_view name);

}  // namespace kit::model
