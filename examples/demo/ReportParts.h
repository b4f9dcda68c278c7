// The steps of the sales report, one file each.
#pragma once
#include "SalesData.h"
#include "Script.h"

namespace demo {

// Format objects, one per column of the data, plus the title's and the
// total row's.
struct ReportFormats {
    Instance column[salesdemo::kColumnCount];
    Instance title;
    Instance bold;
    Instance totalLabel;
    Instance totalUnits;
    Instance totalDiscount;
    Instance totalRevenue;
    int currencyFormat = 0;  // custom number-format id
};

ReportFormats makeReportFormats(Script& s, const Instance& wb);
// Header and data through "$populateFromList" into sheet 1, then room for the title.
void writeSalesData(Script& s, const Instance& wb, const Instance& sheet, const ReportFormats& f);
void writeTitle(Script& s, const Instance& sheet, const ReportFormats& f);
void writeTotals(Script& s, const Instance& sheet, const ReportFormats& f);
void placePicture(Script& s, const Instance& wb, const Instance& sheet);
void setUpPages(Script& s, const Instance& sheet);
void writeSummarySheet(Script& s, const Instance& sheet, const ReportFormats& f);

// The cell at a 1-based row and column.
Instance cellAt(Script& s, const Instance& sheet, int row, int col);

}  // namespace demo
