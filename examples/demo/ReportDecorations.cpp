/*
 * Adds the parts of the sales sheet that surround the data list: a merged, styled title with a
 * comment, a total row, and a generated picture. The total row holds formulas under units,
 * discount and revenue, and a top border on the columns without a total. Every cell is reached
 * through cellAt, which asks the sheet for "$cell" at a 1-based row and column. Formats come
 * ready-made from ReportFormats.
 */
#include "GradientPng.h"
#include "ReportParts.h"
#include "SalesData.h"

namespace demo {

using namespace salesdemo;

Instance cellAt(Script& s, const Instance& sheet, int row, int col) {
    return s.object(sheet, "$cell", {Value::integer(row), Value::integer(col)});
}

void writeTitle(Script& s, const Instance& sheet, const ReportFormats& f) {
    Instance title = cellAt(s, sheet, kTitleRow, 1);
    s.call(title, "$setValue", {Value::text(wide(kTitle)), Value::object(f.title)});
    // The title row is merged from column A across kColumnCount columns, so the centred title
    // format spans the whole table.
    s.require(sheet, "$setMerge",
              {Value::integer(kTitleRow), Value::integer(kTitleRow), Value::text(L"A"),
               Value::integer(kColumnCount)});
    s.require(sheet, "$setRow", {Value::integer(kTitleRow), Value::number(30)});
    s.call(title, "$setComment",
           {Value::text(L"Sample data: 1,000 sales of the first quarter, made up by the demo."),
            Value::text(L"zxl_demo")});
}

void writeTotals(Script& s, const Instance& sheet, const ReportFormats& f) {
    s.call(cellAt(s, sheet, kTotalRow, 1), "$setValue", {Value::text(L"Total"), Value::object(f.totalLabel)});
    // The columns without a total get the row's top border on a blank cell
    // (value code 1: blank).
    for (int col : {2, 3, 5}) {
        s.call(cellAt(s, sheet, kTotalRow, col), "$setValue",
               {Value::text(L""), Value::object(f.totalLabel), Value::integer(1)});
    }
    struct Total {
        int col;
        const char* formula;
        // A reference into f, so each entry is valid only while f is alive.
        const Instance& format;
    };
    const Total totals[] = {{4, kUnitsTotal, f.totalUnits},
                            {6, kDiscountAverage, f.totalDiscount},
                            {7, kRevenueTotal, f.totalRevenue}};
    for (const Total& t : totals) {
        Instance cell = cellAt(s, sheet, kTotalRow, t.col);
        // The formula constants are stored without "=", which is added here.
        s.require(cell, "$writeFormula", {Value::text(L"=" + wide(t.formula))});
        s.set(cell, "$cellFormat", Value::object(t.format));
    }
}

void placePicture(Script& s, const Instance& wb, const Instance& sheet) {
    // 32 x 32 lies inside gradientPng's range, so this call does not throw for size.
    std::vector<std::uint8_t> png = gradientPng(32, 32);
    Value id =
        s.call(wb, "$addPictureRaw", {Value::binary(png), Value::number(static_cast<double>(png.size()))});
    s.call(cellAt(s, sheet, kPictureRow, kPictureCol), "$setPicture", {id, Value::number(1.0)});
}

}  // namespace demo
