// One host value written into a kit cell, by the rules the cell's value
// writes and list transfer share, and the account of the values that were
// not written.
#pragma once
#include <string>

#include "NumFormatMgr.h"
#include "exttypes.h"

class EXTfldval;

// How a host value is written (the codes scripts pass to the cell's $setValue).
enum CellValueCode : qlong {
    kCellValueByType = -1,  // chosen by the value's host type
    kCellValueNothing = 0,  // nothing is written (as for every code not listed)
    kCellValueEmpty = 1,    // written as a blank cell, like kCellValueBlank
    kCellValueNumber = 2,
    kCellValueText = 3,
    kCellValueBoolean = 4,
    kCellValueDate = 5,
    kCellValueBlank = 6,
};

// The code a value of this host type is written by: Character as text,
// Boolean, Date, Number and Integer as numbers; every other type by
// otherTypes.
qlong cellValueCodeFor(ffttype type, qlong otherTypes);

// Writes host values into the cells of one sheet.
class KitCellWriter {
public:
    // numFormats gives dates written without a format theirs; it may be null.
    KitCellWriter(const BookHandle& book, NumFormatMgr* numFormats, libxl::ISheetT<wchar_t>* sheet);

    // Writes the value at the kit's (0-based) row and column as the code says.
    // False when the value was not written; reason() then says why.
    bool write(int row, int col, const EXTfldval& value, qlong code, libxl::IFormatT<wchar_t>* format);
    // Why the last refused value was not written (UTF-8): the kit's reason,
    // or the writer's own for text the kit cannot take whole.
    const std::string& reason() const { return lastReason; }

private:
    bool writeText(int row, int col, const EXTfldval& value, libxl::IFormatT<wchar_t>* format);
    bool writeDate(int row, int col, const EXTfldval& value, libxl::IFormatT<wchar_t>* format);
    bool kitAnswer(bool written);

    const BookHandle& book;
    NumFormatMgr* numFormats;
    libxl::ISheetT<wchar_t>* sheet;
    std::wstring text;  // reused for every text cell
    std::string lastReason;
};

// The values one call did not write: how many, and the first of them reading
// the sheet row by row, with its reason. Rows and columns are 1-based, as
// scripts number them.
class UnwrittenCells {
public:
    void add(qlong row, qlong col, const std::string& reason);
    bool any() const { return count > 0; }
    // The detail text reporting them.
    std::string detail() const;

private:
    qlong count = 0;
    qlong firstRow = 0;
    qlong firstCol = 0;
    std::string firstReason;
};
