// Formula text -> syntax tree, by precedence climbing. Knows the function table
// but not the book: names and sheets are checked by the compiler.
#pragma once
#include <memory>
#include <string>

#include "syntax_tree.h"

namespace kit::formula {

// Excel's limit for formula text.
constexpr size_t kMaxFormulaChars = 8192;

// text may start with "=". False with a message naming the position of the fault.
// topLevelUnion: "A1,B2" without parentheses, as defined names write a union.
bool parseFormula(const std::wstring& text, std::unique_ptr<Node>& root, std::string& error,
                  bool topLevelUnion = false);

// UTF-8 for messages.
std::string narrow(const std::wstring& text);

}  // namespace kit::formula
