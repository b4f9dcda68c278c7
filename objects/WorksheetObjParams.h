// How the worksheet's method handlers read their parameters and hand back
// results. A reader that refuses a parameter stores its detail text in the
// call context and answers false; the handler then answers ERR_BAD_PARAMS
// without touching the sheet.
#pragma once
#include <string>

#include "ThreadData.h"
#include "exttypes.h"
#include "libxl.h"

namespace WorksheetParams {

// Whether the unrecognised-column text names the parameter.
enum class ColumnText { Named, Unnamed };

// "First parameter, row, is required." for n = 1 and name "row".
std::string requiredText(qshort n, const char* name);
// "Unknown second parameter, col.  Acceptable types are Integer and
// Character." (or without ", col" for ColumnText::Unnamed).
std::string unknownColumnText(qshort n, const char* name, ColumnText text);

// The kit's 0-based number for a script's 1-based one; the lowest script
// number stays at the lowest int instead of wrapping.
int kitIndex(qlong scriptNumber);

// Row (and every other integer): Boolean, Number, Integer, Constant, or a
// Character holding an integer. Refused with the required text.
bool readRow(ZuvanTools::tThreadData* td, qshort n, const char* name, int& kitRow);
// Column: an Integer or one or two capital letters, 1 or more. Refused with
// the required text when absent, else with the unrecognised-column text.
bool readColumn(ZuvanTools::tThreadData* td, qshort n, const char* name, int& kitCol,
                ColumnText text = ColumnText::Named);
// Size: any present value, as the host reads it as a number.
bool readSize(ZuvanTools::tThreadData* td, qshort n, const char* name, double& size);
// Optional flag: a Boolean, Integer or Constant of exactly 0 or 1; anything
// else gives the default. Never refused.
bool readFlag(ZuvanTools::tThreadData* td, qshort n, bool defaultValue);
// Optional format object; absent gives null. A value that is no format object
// is refused with "<Ordinal> parameter, format, is unrecognized.".
bool readFormat(ZuvanTools::tThreadData* td, qshort n, libxl::IFormatT<wchar_t>*& format);
// Name: the text of any present value; absent or empty is refused.
bool readName(ZuvanTools::tThreadData* td, qshort n, std::wstring& name);

// A run of rows: parameters n and n + 1, named rowFirst and rowLast.
bool readRowRun(ZuvanTools::tThreadData* td, qshort n, int& first, int& last);
// A run of columns: parameters n and n + 1, read as named columns.
bool readColumnRun(ZuvanTools::tThreadData* td, qshort n, int& first, int& last,
                   const char* firstName = "colFirst", const char* lastName = "colLast");

// Rows and columns of a rectangle, kit numbers.
struct Area {
    int rowFirst = 0;
    int rowLast = 0;
    int colFirst = 0;
    int colLast = 0;
};
// rowFirst, rowLast, colFirst and colLast from parameter n on, in that order.
bool readArea(ZuvanTools::tThreadData* td, qshort n, Area& area);

}  // namespace WorksheetParams
