// Names of the component, its classes and its static method.
#include <iterator>

#include "StringTable.h"

namespace {

const resources::Entry kEntries[] = {
    {1000, "zuvanxl: Excel workbooks (xls and xlsx) for Zuvan scripts"},
    {1001, "Spreadsheet"},
    {1002, "Workbook"},
    {1003, "Worksheet"},
    {1004, "Cell"},
    {1005, "Font"},
    {1006, "Format"},
    {1901, "$libXLVersion"},
    {23000, "k"},
};

const resources::Registrar kReg(kEntries, std::size(kEntries));

}  // namespace
