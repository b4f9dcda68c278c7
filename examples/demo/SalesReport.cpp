/*
 * Builds the whole report in one workbook: adds the sales and summary sheets, makes one set of
 * formats that every writer shares, fills the sales sheet step by step, then the summary, and
 * returns the workbook for the caller to save and release.
 */
#include "SalesReport.h"

#include "ReportParts.h"
#include "SalesData.h"

namespace demo {

Instance buildSalesReport(Script& s, int bookType) {
    Instance wb = s.newWorkbook(bookType);
    Instance sales = s.object(wb, "$addSheet", {Value::text(wide(salesdemo::kSalesSheet))});
    Instance summary = s.object(wb, "$addSheet", {Value::text(wide(salesdemo::kSummarySheet))});

    // Made before any writer runs, because the data, title, totals and summary writers all take
    // these formats.
    ReportFormats formats = makeReportFormats(s, wb);
    writeSalesData(s, wb, sales, formats);
    writeTitle(s, sales, formats);
    writeTotals(s, sales, formats);
    placePicture(s, wb, sales);
    setUpPages(s, sales);
    writeSummarySheet(s, summary, formats);
    s.set(wb, "$activeSheet", Value::integer(1));
    return wb;
}

}  // namespace demo
