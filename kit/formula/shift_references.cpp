/*
 * Moves a formula's relative references by (dRow, dCol), splitting the text once into a reference
 * template.
 */
#include "formula.h"
#include "reference_template.h"

namespace kit::formula {

bool shiftReferences(const std::wstring& text, int dRow, int dCol, std::wstring& out) {
    out.clear();
    ReferenceTemplate pieces;
    // Fails only on an unterminated string, quoted name or bracket; out stays empty.
    if (!pieces.build(text)) return false;
    pieces.shifted(dRow, dCol, out);
    return true;
}

}  // namespace kit::formula
