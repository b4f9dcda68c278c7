// Syntax check of formula text, shared by both book types so that a formula
// that does not parse is refused when it is written, not when it is saved.
#pragma once
#include <string>

namespace kit::formula {

// text may start with "=". False with a reason when it does not parse or
// calls a function the format does not know.
bool check(const std::wstring& text, std::string& error);

}  // namespace kit::formula
