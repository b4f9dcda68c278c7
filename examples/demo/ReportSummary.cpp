/*
 * Fills the summary sheet: a bold header row, one row per region with its revenue and a share
 * formula, a SUM total row, and a check row. The check row pulls the sales sheet's revenue total
 * through a cross-sheet formula, so the two totals can be compared. It reuses the sales formats:
 * the revenue format for amounts, the discount format for shares, and the total formats.
 */
#include "ReportParts.h"
#include "SalesData.h"

namespace demo {

using namespace salesdemo;

void writeSummarySheet(Script& s, const Instance& sheet, const ReportFormats& f) {
    const wchar_t* headers[] = {L"Region", L"Revenue", L"Share"};
    for (int c = 0; c < 3; ++c) {
        s.call(cellAt(s, sheet, 1, c + 1), "$setValue", {Value::text(headers[c]), Value::object(f.bold)});
    }
    // Row 1 holds the headers, rows 2 to 1 + kRegionCount the regions, and the total follows; with
    // 4 regions that is rows 2-5 and total row 6.
    const int totalRow = 2 + kRegionCount;
    for (int r = 0; r < kRegionCount; ++r) {
        int row = 2 + r;
        s.call(cellAt(s, sheet, row, 1), "$setValue", {Value::text(wide(kRegions[r]))});
        s.call(cellAt(s, sheet, row, 2), "$setValue",
               {Value::number(revenueOfRegion(r)), Value::object(f.column[6])});
        Instance share = cellAt(s, sheet, row, 3);
        // For row 3 and total row 6 this gives "B3/B$6"; the "$" keeps the total's row fixed.
        std::wstring formula = L"B" + std::to_wstring(row) + L"/B$" + std::to_wstring(totalRow);
        s.require(share, "$writeFormula", {Value::text(formula)});
        // The discount column's percent format shows each share.
        s.set(share, "$cellFormat", Value::object(f.column[5]));
    }
    s.call(cellAt(s, sheet, totalRow, 1), "$setValue", {Value::text(L"Total"), Value::object(f.totalLabel)});
    Instance total = cellAt(s, sheet, totalRow, 2);
    // With total row 6 this sums B2:B5, which are exactly the region rows.
    s.require(total, "$writeFormula", {Value::text(L"SUM(B2:B" + std::to_wstring(totalRow - 1) + L")")});
    s.set(total, "$cellFormat", Value::object(f.totalRevenue));
    // The same total, read across from the sales sheet.
    s.call(cellAt(s, sheet, totalRow + 2, 1), "$setValue", {Value::text(L"Check")});
    Instance check = cellAt(s, sheet, totalRow + 2, 2);
    // Column G of the total row on the sheet named "Sales", written out here as text.
    s.require(check, "$writeFormula", {Value::text(L"Sales!G" + std::to_wstring(kTotalRow))});
    s.set(check, "$cellFormat", Value::object(f.column[6]));
    s.require(sheet, "$setCol", {Value::text(L"A"), Value::text(L"C"), Value::number(14)});
}

}  // namespace demo
