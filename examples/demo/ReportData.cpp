#include "ReportParts.h"
#include "SalesData.h"

namespace demo {

using namespace salesdemo;

namespace {

Value salesList() {
    std::vector<zxltest::Column> cols = {
        {L"date", fftDate, dpDate}, {L"region", fftCharacter}, {L"product", fftCharacter},
        {L"units", fftInteger},     {L"unitPrice", fftNumber}, {L"discount", fftNumber},
        {L"revenue", fftNumber},
    };
    std::vector<std::vector<Value>> rows;
    rows.reserve(kSaleCount);
    for (int i = 0; i < kSaleCount; ++i) {
        Sale r = sale(i);
        rows.push_back({Value::date(r.year, r.month, r.day), Value::text(wide(r.region)),
                        Value::text(wide(r.product)), Value::integer(r.units), Value::number(r.unitPrice),
                        Value::number(r.discount), Value::number(r.revenue)});
    }
    return Value::list(cols, rows);
}

}  // namespace

void writeSalesData(Script& s, const Instance& wb, const Instance& sheet, const ReportFormats& f) {
    std::vector<zxltest::Column> headerCols, formatCols;
    std::vector<Value> headers, formats;
    for (int c = 0; c < kColumnCount; ++c) {
        headerCols.push_back({L"c" + std::to_wstring(c + 1), fftCharacter});
        headers.push_back(Value::text(wide(kHeaders[c])));
        formatCols.push_back({L"c" + std::to_wstring(c + 1), fftObject});
        formats.push_back(Value::object(f.column[c]));
    }
    // Style 3: the header row's texts in the bold header style, each data
    // column in its own format; sheet 1 so that the other sheets stay.
    s.call(wb, "$populateFromList",
           {salesList(), Value::integer(3), Value::row(headerCols, headers), Value::row(formatCols, formats),
            Value::integer(1)});
    // The list lands from row 1; make room above it for the title.
    s.require(sheet, "$insertRow", {Value::integer(1), Value::integer(kHeaderRow - 1)});
}

}  // namespace demo
