// Syntax check of formula text, shared by both book types so that a formula
// that does not parse is refused when it is written, not when it is saved.
#pragma once
#include <cstddef>
#include <string>

namespace kit::formula {

// Excel's limit for formula text, in characters.
constexpr std::size_t kMaxFormulaChars = 8192;

// text may start with "=". False with a reason when it does not parse or
// calls a function the format does not know. Limits are those of xlsx.
bool check(const std::wstring& text, std::string& error);

// Text read from a file: check, but calls outside the function table
// (user-defined, add-in, newer functions), structured references and references
// into other books pass. Such text is kept as read; BIFF8 cannot compile it.
bool checkAsRead(const std::wstring& text, std::string& error);

// check plus what BIFF8 cannot hold: references beyond 65,536 rows x 256 columns,
// more than 30 arguments, tokens over Excel's size limit. Sheets and names are not
// looked up (they may be added later); add-in functions pass.
bool checkXls(const std::wstring& text, std::string& error);

}  // namespace kit::formula
