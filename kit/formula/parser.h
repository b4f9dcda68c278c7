// Formula text -> syntax tree, by precedence climbing. Knows the function table
// but not the book: names and sheets are checked by the compiler.
#pragma once
#include <memory>
#include <string>

#include "syntax_tree.h"

namespace kit::formula {

// Own: the formulas the kit writes and compiles. AsRead: text read from a file
// may also call functions outside the table (user-defined, add-in, newer ones:
// a Function node without function info, any argument count) and hold
// bracketed parts: structured references (Table1[[#This Row],[Col]], a Name
// node holding the whole text) and references into other books ([1]Sheet1!A1,
// [1]!Name: the book in brackets is part of sheet1). No sheet of the book has
// such a sheet1, so reference rewrites pass them by.
enum class Dialect { Own, AsRead };

// text may start with "=". False with a message naming the position of the fault.
// topLevelUnion: "A1,B2" without parentheses, as defined names write a union.
bool parseFormula(const std::wstring& text, std::unique_ptr<Node>& root, std::string& error,
                  bool topLevelUnion = false, Dialect dialect = Dialect::Own);

}  // namespace kit::formula
