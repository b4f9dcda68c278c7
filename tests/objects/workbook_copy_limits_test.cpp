// A worksheet or format of an xlsx workbook copied into an xls workbook whose
// file could not hold one of its texts whole (an xls file counts a character
// past U+FFFF as two) is refused with the method's usual failure and the
// kit's reason; the target workbook keeps what it had.
#include <functional>
#include <string>
#include <vector>

#include "workbook_fixture.h"

namespace wbtest {
namespace {

// 128 characters past U+FFFF: within an xlsx book's 255 characters, 256
// units in an xls file.
const std::wstring kWide(128, L'\U0001F600');
const std::wstring kTooLong = L"is longer than 255 characters (a character past U+FFFF counts as two)";

class CopyLimits : public WorkbookTest {
protected:
    // Sheets, formats and fonts of the workbook, to compare before and after.
    std::vector<qlong> counts(const Instance& wb) {
        return {host.get(wb, "$sheetCount").asInt(), host.get(wb, "$formatCount").asInt(),
                host.get(wb, "$fontCount").asInt()};
    }
};

TEST_F(CopyLimits, RefusedCopiesReportTheKitsReason) {
    Instance xlsx = workbook(kXlsx);
    const Instance wide = host.instanceOf(host.call(xlsx, "$addSheet", {Value::text(L"Wide")}));
    host.set(wide, "$header", Value::text(kWide));
    ASSERT_EQ(host.get(wide, "$header").asText(), kWide);
    const Instance format = host.instanceOf(host.call(xlsx, "$addFormat"));
    host.set(format, "$numFormat", host.call(xlsx, "$addCustomNumFormat", {Value::text(kWide)}));
    expectNoError();

    struct Case {
        const char* label;
        std::function<void(const Instance&)> call;
        std::wstring detail, method;
    };
    const Case cases[] = {
        {"$addSheet copying a sheet with a wide header",
         [&](const Instance& wb) {
             host.call(wb, "$addSheet", {Value::text(L"Copy"), Value::object(wide)});
         },
         L"Worksheet object returned empty. Error: the sheet to copy does not fit this book: the header " +
             kTooLong,
         L"$addSheet"},
        {"$addFormat copying a wide number format",
         [&](const Instance& wb) { host.call(wb, "$addFormat", {Value::object(format)}); },
         L"Format object returned empty. Error: number format " + kTooLong, L"$addFormat"},
        {"$populateFromList with a wide number format in its format row",
         [&](const Instance& wb) {
             host.call(wb, "$populateFromList",
                       {Value::list({{L"n", fftInteger}}, {{Value::integer(1)}}), Value::integer(3),
                        Value::row({{L"n", fftCharacter}}, {Value::text(L"N")}),
                        Value::row({{L"n", fftObject}}, {Value::object(format)}), Value::integer(1)});
         },
         L"Unable to copy the format in column 1 of 4th parameter, formatRow, into the workbook.  Error: "
         L"number format " +
             kTooLong,
         L"$populateFromList"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Instance xls = workbook(kXls);
        host.call(xls, "$addSheet", {Value::text(L"Kept")});
        const std::vector<qlong> before = counts(xls);
        host.clearErrors();
        c.call(xls);
        expectOneError(-2, c.detail, c.method);
        host.clearErrors();
        EXPECT_EQ(counts(xls), before);
    }
}

// Column settings past IV are left out of the copy, which succeeds and says
// so in $errorMessage, as an xls save does.
TEST_F(CopyLimits, CopiesNameTheColumnSettingsTheyLeaveOut) {
    Instance xlsx = workbook(kXlsx);
    const Instance wide = host.instanceOf(host.call(xlsx, "$addSheet", {Value::text(L"Wide")}));
    ASSERT_TRUE(
        host.call(wide, "$setCol", {Value::integer(1), Value::integer(16384), Value::number(12.5)}).asBool());
    Instance xls = workbook(kXls);
    host.clearErrors();
    const Instance copy =
        host.instanceOf(host.call(xls, "$addSheet", {Value::text(L"Copy"), Value::object(wide)}));
    expectNoError();
    ASSERT_TRUE(copy);
    EXPECT_EQ(
        host.get(xls, "$errorMessage").asUtf8(),
        "copied without 1 column setting past column IV, the last of an xls sheet: Copy!IW:XFD (width 12.5)");
    EXPECT_EQ(host.call(copy, "$colWidth", {Value::integer(256)}).asNumber(), 12.5);
}

}  // namespace
}  // namespace wbtest
