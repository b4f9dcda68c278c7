// One kit cell as a host value, by the rules the cell's value property and
// list extraction share.
#pragma once
#include "BookHandle.h"

class EXTfldval;

// A Date for a date cell, an Integer for a whole number within 32 bits, else
// a Number; the text; the Boolean; the empty text for an empty, blank or
// error cell. Any other cell type leaves the value as it was. Row and column
// are the kit's (0-based).
void readKitCell(EXTfldval& value, const BookHandle& book, libxl::ISheetT<wchar_t>* sheet, int row, int col);
