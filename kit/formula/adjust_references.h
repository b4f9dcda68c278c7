// Formula text following the cells it points at: rows or columns inserted or
// removed on a sheet, or the sheet deleted. References are rewritten where
// they are written; everything else in the text (strings, names, function
// names, spacing) stays as it was.
#pragma once
#include <string>
#include <string_view>

#include "cell_reference.h"

namespace kit::formula {

// Rows (or columns) [at, at + count) of one sheet inserted or removed. limit: the
// lines a sheet of the book has in that direction (references pushed past it go).
struct LineShift {
    bool rows = true;
    bool insert = true;
    int at = 0;
    int count = 0;
    int limit = kMaxRowsText;
};

// Whether text may refer to the sheet by name: false means it surely does not,
// without parsing (formulas of other sheets are many; few name the sheet).
bool mayNameSheet(std::wstring_view text, const std::wstring& sheet);

// Rewrites the references of text that point at the sheet called sheet after the
// shift: references qualified with its name (any case) and, when onSheet (the
// formula lives on that sheet), unqualified ones. Absolute and relative parts
// move alike. A cell, or a range wholly removed or pushed off the sheet, becomes
// #REF!; a range losing part of its lines shrinks. 3-D references stay.
// True with out set when something changed; false when nothing did or the text
// does not parse.
bool adjustReferences(const std::wstring& text, const LineShift& shift, const std::wstring& sheet,
                      bool onSheet, std::wstring& out);

// The sheet called sheet is gone: references qualified with its name (also 3-D
// spans starting or ending there, and names local to it) become #REF!.
// True with out set when something changed.
bool dropSheetReferences(const std::wstring& text, const std::wstring& sheet, std::wstring& out);

// The sheet called from is now called to: references qualified with the old
// name (any case) take the new one, quoted as needed. True with out set when
// something changed.
bool renameSheetReferences(const std::wstring& text, const std::wstring& from, const std::wstring& to,
                           std::wstring& out);

}  // namespace kit::formula
