/*
 * Checks a saved sales report by loading it into a fresh workbook and comparing selected cells
 * with the data the report was built from. These are the title, the first header, the first sale's
 * region, revenue and date, the revenue total formula and the last used row. All values are read
 * and the workbook released before any check runs, and each mismatch throws ScriptFailure carrying
 * the value found. The sheet list is read last, through a second workbook.
 */
#include "ReadBack.h"

#include <chrono>
#include <cmath>

#include "ReportParts.h"
#include "SalesData.h"

namespace demo {

using namespace salesdemo;

namespace {

void expect(bool ok, const std::string& what) {
    if (!ok) throw ScriptFailure("read back: " + what);
}

std::vector<std::string> sheetNames(Script& s, int bookType, const std::string& path) {
    // "$getTOC" reads the file's sheet list into the workbook's own book, so
    // it gets a workbook of its own.
    Instance wb = s.newWorkbook(bookType);
    Value toc = s.call(wb, "$getTOC", {Value::text(wide(path))});
    std::vector<std::string> names;
    // Table rows and columns are 1-based, and the names sit in column 1; an empty table gives an
    // empty list.
    for (qlong r = 1; r <= toc.rowCount(); ++r) names.push_back(toc.cell(r, 1).asUtf8());
    s.release(wb);
    return names;
}

}  // namespace

ReadBackResult readBack(Script& s, int bookType, const std::string& path) {
    ReadBackResult out;
    auto start = std::chrono::steady_clock::now();
    Instance wb = s.newWorkbook(bookType);
    s.require(wb, "$load", {Value::text(wide(path))});
    // The clock stops right after the load, so the cell reads below are not counted in
    // loadSeconds.
    out.loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    Instance sheet = s.object(wb, "$getSheet", {Value::integer(1)});
    // "$lastRow" counts one past the last used row.
    out.lastRow = s.get(sheet, "$lastRow").asInt() - 1;
    out.title = s.get(cellAt(s, sheet, kTitleRow, 1), "$value").asUtf8();
    std::string header = s.get(cellAt(s, sheet, kHeaderRow, 1), "$value").asUtf8();
    // Sale 0 is the record written at kFirstDataRow, so its fields are the expected values for
    // that row.
    Sale first = sale(0);
    std::string region = s.get(cellAt(s, sheet, kFirstDataRow, 2), "$value").asUtf8();
    double revenue = s.get(cellAt(s, sheet, kFirstDataRow, 7), "$value").asNumber();
    bool isDate = s.get(cellAt(s, sheet, kFirstDataRow, 1), "$isDate").asBool();
    out.totalFormula = s.call(cellAt(s, sheet, kTotalRow, 7), "$readFormula").asUtf8();
    // The release comes before the checks so that a failing check cannot skip it.
    s.release(wb);

    expect(out.title == kTitle, "title is \"" + out.title + "\"");
    expect(header == kHeaders[0], "first header is \"" + header + "\"");
    expect(region == first.region, "first region is \"" + region + "\"");
    // Compared with a tolerance of 1e-9 rather than for exact equality.
    expect(std::fabs(revenue - first.revenue) < 1e-9, "first revenue is " + std::to_string(revenue));
    expect(isDate, "the first date cell is no date");
    // writeTotals stores the formula with a leading "=", so only containment of the formula text
    // is checked.
    expect(out.totalFormula.find(kRevenueTotal) != std::string::npos,
           "revenue total formula is \"" + out.totalFormula + "\"");
    // The total row must be the last used row of the sales sheet.
    expect(out.lastRow == kTotalRow, "last row is " + std::to_string(out.lastRow));

    out.sheets = sheetNames(s, bookType, path);
    expect(out.sheets == std::vector<std::string>{kSalesSheet, kSummarySheet}, "sheet list differs");
    return out;
}

}  // namespace demo
