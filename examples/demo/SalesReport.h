// The sales report, built as a script would build it.
#pragma once
#include "Script.h"

namespace demo {

// A new workbook of the given book type (10 xls, 11 xlsx) holding the report:
// a "Sales" sheet with title, header, 1,000 rows, totals, comment, picture and
// page setup, and a "Summary" sheet with revenue by region.
Instance buildSalesReport(Script& s, int bookType);

}  // namespace demo
