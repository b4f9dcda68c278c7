// Print repeats, the print area and named ranges through the worksheet.
#include "worksheet_fixture.h"

namespace sheettest {
namespace {

TEST_F(SheetTest, PrintSettingsHaveNoResult) {
    const struct {
        const char* method;
        std::vector<Value> params;
    } calls[] = {
        {"$setPrintRepeatRows", {I(1), I(2)}},
        {"$setPrintRepeatCols", {T(L"A"), T(L"B")}},
        {"$setPrintArea", {I(1), I(20), T(L"A"), T(L"F")}},
        {"$clearPrintRepeats", {}},
        {"$clearPrintArea", {}},
    };
    for (const auto& c : calls) {
        CallResult r = host.callFull(sheet, c.method, c.params);
        EXPECT_EQ(r.answer, 0) << c.method;
        EXPECT_FALSE(r.hasResult) << c.method;
    }
    expectNoError();
}

TEST_F(SheetTest, NamedRangesAreDefinedAndDeleted) {
    EXPECT_EQ(describe(host.call(sheet, "$setNamedRange", {T(L"Sales"), I(1), I(3), I(2), T(L"C")})),
              "Boolean true");
    EXPECT_TRUE(host.call(sheet, "$delNamedRange", {T(L"Sales")}).asBool());
    EXPECT_EQ(describe(host.call(sheet, "$delNamedRange", {T(L"Sales")})), "Boolean false");
    EXPECT_EQ(describe(host.call(sheet, "$delNamedRange", {T(L"Nowhere")})), "Boolean false");
    expectNoError("a name the kit does not find is no failure of the method");
}

TEST_F(SheetTest, NameThatTheKitRefusesGivesFalse) {
    // A number's text is passed as the name; the kit takes no name that looks
    // like a number or a cell reference.
    EXPECT_EQ(describe(host.call(sheet, "$setNamedRange", {Value::number(5), I(1), I(1), I(1), I(1)})),
              "Boolean false");
    EXPECT_EQ(describe(host.call(sheet, "$setNamedRange", {T(L"A1"), I(1), I(1), I(1), I(1)})),
              "Boolean false");
    expectNoError();
    EXPECT_NE(bookError(), "ok");
}

}  // namespace
}  // namespace sheettest
