// The operand-class pass: decides for every operand token whether it is stored as
// reference, value or array class, from the place it takes in the formula.
#pragma once
#include "formula.h"
#include "syntax_tree.h"

namespace kit::formula {

void assignOperandClasses(Node& root, Kind kind);

}  // namespace kit::formula
