/*
 * Sets the sales sheet's layout and print settings. These are the column widths, a split that
 * keeps the rows above the data in view, an outline group over the data rows, a print area from
 * the title to the total row, a header row that repeats on each page, landscape A4 with margins,
 * and a page header and footer.
 */
#include "ReportParts.h"
#include "SalesData.h"

namespace demo {

using namespace salesdemo;

void setUpPages(Script& s, const Instance& sheet) {
    struct Width {
        const wchar_t* first;
        const wchar_t* last;
        double width;
    };
    // Ranges by column letter: A date, B-C region and product, D units, E-G unit price, discount
    // and revenue.
    const Width widths[] = {{L"A", L"A", 12}, {L"B", L"C", 14}, {L"D", L"D", 9}, {L"E", L"G", 13}};
    for (const Width& w : widths) {
        s.require(sheet, "$setCol", {Value::text(w.first), Value::text(w.last), Value::number(w.width)});
    }
    // Title, gap and header stay in view while the data scrolls.
    s.call(sheet, "$split", {Value::integer(kFirstDataRow), Value::integer(1)});
    // The group covers only the data rows, so the title, the header and the total row stay outside
    // it.
    s.require(sheet, "$groupRows",
              {Value::integer(kFirstDataRow), Value::integer(kLastDataRow), Value::boolean(false)});

    // Rows kTitleRow to kTotalRow, columns 1 to kColumnCount.
    s.call(sheet, "$setPrintArea",
           {Value::integer(kTitleRow), Value::integer(kTotalRow), Value::integer(1),
            Value::integer(kColumnCount)});
    s.call(sheet, "$setPrintRepeatRows", {Value::integer(kHeaderRow), Value::integer(kHeaderRow)});
    s.set(sheet, "$landscape", Value::boolean(true));
    s.set(sheet, "$paper", s.constant("kPaperA4"));
    s.set(sheet, "$marginLeft", Value::number(0.5));
    s.set(sheet, "$marginRight", Value::number(0.5));
    s.set(sheet, "$marginTop", Value::number(0.75));
    s.set(sheet, "$marginBottom", Value::number(0.75));
    // "&C" centres the title; the footer uses "&L" and "&R" for left and right, with "&P" the page
    // number and "&N" the page count.
    s.set(sheet, "$header", Value::text(L"&C" + wide(kTitle)));
    s.set(sheet, "$headerMargin", Value::number(0.3));
    s.set(sheet, "$footer", Value::text(L"&LPrinted by zxl_demo&RPage &P of &N"));
    s.set(sheet, "$footerMargin", Value::number(0.3));
}

}  // namespace demo
