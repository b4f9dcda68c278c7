/*
 * Creates every format the report uses, each as a new format of the book with its properties set
 * one by one. The column formats follow the data order: date, region, product, units, unit price,
 * discount, revenue. Region and product share a single left-aligned format. Every total-row format
 * combines the bold font and a thin top border with the number format of its column. Currency uses
 * a custom number format added first, and its id is kept in currencyFormat.
 */
#include "ReportParts.h"

namespace demo {

namespace {

// A new format of the book with the given property values.
Instance newFormat(Script& s, const Instance& wb,
                   std::initializer_list<std::pair<const char*, Value>> props) {
    Instance format = s.object(wb, "$addFormat");
    // Properties are set in list order, so a repeated name ends with its last value.
    for (const auto& p : props) s.set(format, p.first, p.second);
    return format;
}

Instance newFont(Script& s, const Instance& wb, std::initializer_list<std::pair<const char*, Value>> props) {
    Instance font = s.object(wb, "$addFont");
    for (const auto& p : props) s.set(font, p.first, p.second);
    return font;
}

}  // namespace

ReportFormats makeReportFormats(Script& s, const Instance& wb) {
    ReportFormats f;
    // Currency in the book's own custom format; a format takes its id as an Integer.
    f.currencyFormat =
        s.call(wb, "$addCustomNumFormat", {Value::text(L"\"$\"#,##0.00;[Red]-\"$\"#,##0.00")}).asInt();
    // One value is reused for unit price, revenue and the revenue total.
    Value currency = Value::integer(f.currencyFormat);
    Value thousands = s.constant("kNumFormatThousands0");
    Value percent = s.constant("kNumFormatPercent0_00");

    Instance text = newFormat(s, wb, {{"$alignH", s.constant("kAlignHLeft")}});
    f.column[0] = newFormat(
        s, wb,
        {{"$numFormat", s.constant("kNumFormatDate_d_mmm_yy")}, {"$alignH", s.constant("kAlignHLeft")}});
    // Both columns hold the same Instance, so a change to it shows in both.
    f.column[1] = text;
    f.column[2] = text;
    f.column[3] = newFormat(s, wb, {{"$numFormat", thousands}});
    f.column[4] = newFormat(s, wb, {{"$numFormat", currency}});
    f.column[5] = newFormat(s, wb, {{"$numFormat", percent}});
    f.column[6] = newFormat(s, wb, {{"$numFormat", currency}});

    Instance titleFont = newFont(s, wb,
                                 {{"$bold", Value::boolean(true)},
                                  {"$size", Value::integer(16)},
                                  {"$color", s.constant("kColorDarkBlue")}});
    f.title = newFormat(s, wb,
                        {{"$formatFont", Value::object(titleFont)},
                         {"$alignH", s.constant("kAlignHCenter")},
                         {"$alignV", s.constant("kAlignVCenter")}});

    // A single bold font object is shared by the header and all total-row formats.
    Instance boldFont = newFont(s, wb, {{"$bold", Value::boolean(true)}});
    Value bold = Value::object(boldFont);
    Value thin = s.constant("kBorderStyleThin");
    f.bold = newFormat(s, wb, {{"$formatFont", bold}});
    f.totalLabel = newFormat(s, wb, {{"$formatFont", bold}, {"$borderTop", thin}});
    f.totalUnits = newFormat(s, wb, {{"$formatFont", bold}, {"$borderTop", thin}, {"$numFormat", thousands}});
    f.totalDiscount =
        newFormat(s, wb, {{"$formatFont", bold}, {"$borderTop", thin}, {"$numFormat", percent}});
    f.totalRevenue =
        newFormat(s, wb, {{"$formatFont", bold}, {"$borderTop", thin}, {"$numFormat", currency}});
    return f;
}

}  // namespace demo
