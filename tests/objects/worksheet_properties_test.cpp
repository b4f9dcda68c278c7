// The worksheet's 24 properties: reads, change-only assignments, the paper
// constant and the used range.
#include "worksheet_fixture.h"

namespace sheettest {
namespace {

TEST_F(SheetTest, PropertyListAndAssignability) {
    std::vector<zxltest::PropertyInfo> props = host.properties(kWorksheetClass);
    // All properties are checked at once: the flags, the enum range and whether each one can be
    // assigned.
    ASSERT_EQ(props.size(), 24u);
    for (const zxltest::PropertyInfo& p : props) {
        // Only id 3506 has flag 0x40000 and a range from 23050 to 23091. That range holds 23091 −
        // 23050 + 1 = 42 values.
        const bool isPaper = p.id == 3506;
        EXPECT_EQ(p.flags, isPaper ? 0x40000 : 0) << p.id;
        EXPECT_EQ(p.enumFirst, isPaper ? 23050 : 0) << p.id;
        EXPECT_EQ(p.enumLast, isPaper ? 23091 : 0) << p.id;
        // Properties with id 3504 or higher can be assigned. Those below cannot.
        EXPECT_EQ(host.canAssign(sheet, narrow(p.name)), p.id >= 3504 ? 1 : 0) << narrow(p.name);
    }
}

// Values at (3,2) and (10,5) give a first row of 3 and a last row of 10+1 = 11. They give a first
// column of 2 and a last column of 5+1 = 6.
TEST_F(SheetTest, UsedRangeIsOneBasedWithLastOnePast) {
    host.set(cell(3, 2), "$value", Value::integer(1));
    host.set(cell(10, 5), "$value", Value::integer(2));
    EXPECT_EQ(describe(host.get(sheet, "$firstRow")), "Integer 3");
    EXPECT_EQ(describe(host.get(sheet, "$lastRow")), "Integer 11");
    EXPECT_EQ(describe(host.get(sheet, "$firstCol")), "Integer 2");
    EXPECT_EQ(describe(host.get(sheet, "$lastCol")), "Integer 6");
    // An assignment to a read-only property still returns 1, but the value stays the same.
    EXPECT_EQ(host.set(sheet, "$lastRow", Value::integer(50)), 1) << "a read-only property changes nothing";
    EXPECT_EQ(describe(host.get(sheet, "$lastRow")), "Integer 11");
}

// readBack holds the result of describe() for the property after the assignment.
struct Assignment {
    const char* property;
    Value assigned;
    std::string readBack;
};

// Assigned types are converted on the way back. The text "80" reads as Integer 80, and the integer
// margin 1 reads as Number 1.
TEST_F(SheetTest, ScalarPropertiesReadBackWhatWasAssigned) {
    const Assignment cases[] = {
        {"$groupSummaryBelow", Value::boolean(false), "Boolean false"},
        {"$groupSummaryRight", Value::boolean(false), "Boolean false"},
        {"$displayGridlines", Value::boolean(false), "Boolean false"},
        {"$printGridlines", Value::boolean(true), "Boolean true"},
        {"$landscape", Value::boolean(true), "Boolean true"},
        {"$hCenter", Value::boolean(true), "Boolean true"},
        {"$vCenter", Value::boolean(true), "Boolean true"},
        {"$printRowCol", Value::boolean(true), "Boolean true"},
        {"$protect", Value::boolean(true), "Boolean true"},
        {"$zoom", Value::integer(150), "Integer 150"},
        {"$printZoom", Value::text(L"80"), "Integer 80"},
        {"$marginLeft", Value::integer(1), "Number 1"},
        {"$marginRight", Value::number(0.25), "Number 0.25"},
        {"$marginTop", Value::number(1.5), "Number 1.5"},
        {"$marginBottom", Value::number(0.6), "Number 0.6"},
        {"$header", Value::text(L"&CPage &P"), "Character &CPage &P"},
        {"$footer", Value::text(L"Footer text"), "Character Footer text"},
        {"$headerMargin", Value::number(0.75), "Number 0.75"},
        {"$footerMargin", Value::number(0.4), "Number 0.4"},
    };
    for (const Assignment& a : cases) {
        EXPECT_EQ(host.set(sheet, a.property, a.assigned), 1) << a.property;
        EXPECT_EQ(describe(host.get(sheet, a.property)), a.readBack) << a.property;
    }
    // A flag is the host's Boolean reading of the value.
    host.set(sheet, "$landscape", Value::integer(0));
    EXPECT_EQ(describe(host.get(sheet, "$landscape")), "Boolean false");
    host.set(sheet, "$landscape", Value::integer(1));
    EXPECT_EQ(describe(host.get(sheet, "$landscape")), "Boolean true");
    host.set(sheet, "$protect", Value::boolean(false));
    EXPECT_EQ(describe(host.get(sheet, "$protect")), "Boolean false");
    expectNoError();
}

// The header text and its margin are separate properties, so changing one keeps the other. A
// footer that was never set reads as empty text.
TEST_F(SheetTest, HeaderAndItsMarginKeepEachOther) {
    host.set(sheet, "$header", Value::text(L"Title"));
    host.set(sheet, "$headerMargin", Value::number(0.75));
    EXPECT_EQ(narrow(host.get(sheet, "$header").asText()), "Title");
    host.set(sheet, "$header", Value::text(L"New title"));
    EXPECT_EQ(host.get(sheet, "$headerMargin").asNumber(), 0.75);
    host.set(sheet, "$footerMargin", Value::number(0.2));
    EXPECT_EQ(describe(host.get(sheet, "$footer")), "Character ");
    host.set(sheet, "$footer", Value::text(L"Bottom"));
    EXPECT_EQ(host.get(sheet, "$footerMargin").asNumber(), 0.2);
}

TEST_F(SheetTest, AssigningTheCurrentValueCallsNoSetter) {
    // A refused zoom leaves its reason in the book's error message; a setter
    // call that succeeds would replace it.
    const qlong zoom = host.get(sheet, "$zoom").asInt();
    host.set(sheet, "$zoom", Value::integer(1000));
    const std::string refused = bookError();
    ASSERT_NE(refused, "ok") << "the kit takes zooms of 10 to 400 only";
    EXPECT_EQ(host.get(sheet, "$zoom").asInt(), zoom);
    const struct {
        const char* property;
        Value same;
    } unchanged[] = {
        {"$zoom", Value::integer(zoom)},
        {"$header", Value::text(L"")},
        {"$footer", Value::text(L"")},
        {"$landscape", Value::boolean(false)},
        {"$marginLeft", host.get(sheet, "$marginLeft")},
        {"$headerMargin", host.get(sheet, "$headerMargin")},
        {"$paper", host.get(sheet, "$paper")},
    };
    // Each assignment returns 1, and the book's message stays the refused zoom's reason. That
    // shows no setter reached the kit.
    for (const auto& u : unchanged) {
        EXPECT_EQ(host.set(sheet, u.property, u.same), 1) << u.property;
        EXPECT_EQ(bookError(), refused) << u.property << " reached the kit";
    }
    // 0 differs from the current zoom, so it reaches the kit. The kit refuses it, and the same
    // reason stays in place.
    host.set(sheet, "$zoom", Value::integer(0));
    EXPECT_EQ(bookError(), refused) << "0 reaches the kit unchanged, which refuses it";
    host.set(sheet, "$zoom", Value::integer(zoom + 50));
    EXPECT_EQ(bookError(), "ok") << "a changed value reaches the kit";
    EXPECT_EQ(host.get(sheet, "$zoom").asInt(), zoom + 50);
}

TEST_F(SheetTest, PaperByConstantIntegerOrName) {
    qlong a3 = 0;
    // The constant kPaperA3 is 9. An integer is shown as the constant with that value, and a text
    // matches a constant's name without its leading "k".
    ASSERT_TRUE(host.constantValue(L"kPaperA3", a3));
    EXPECT_EQ(a3, 9);
    EXPECT_EQ(host.set(sheet, "$paper", Value::constant(L"kPaperA3")), 1);
    EXPECT_EQ(describe(host.get(sheet, "$paper")), "Constant kPaperA3");
    host.set(sheet, "$paper", Value::integer(10));
    EXPECT_EQ(describe(host.get(sheet, "$paper")), "Constant kPaperA4");
    host.set(sheet, "$paper", Value::text(L"PaperLetter"));
    EXPECT_EQ(describe(host.get(sheet, "$paper")), "Constant kPaperLetter");
    // The test refuses 0 and 43, which lie outside 1 to 42, as well as an unknown name and a
    // Number value. Each returns 1 and keeps kPaperLetter.
    for (const Value& refused :
         {Value::integer(0), Value::integer(43), Value::text(L"NoSuchPaper"), Value::number(9)}) {
        EXPECT_EQ(host.set(sheet, "$paper", refused), 1);
        EXPECT_EQ(describe(host.get(sheet, "$paper")), "Constant kPaperLetter") << describe(refused);
    }
    // 42 is the top of the accepted range.
    host.set(sheet, "$paper", Value::integer(42));
    EXPECT_EQ(host.get(sheet, "$paper").asInt(), 42);
    host.set(sheet, "$paper", Value::integer(1));
    // 1 reads back as kPaperDefault.
    EXPECT_EQ(describe(host.get(sheet, "$paper")), "Constant kPaperDefault");
}

TEST_F(SheetTest, UnboundWorksheetReadsEmptyAndRefusesAssignments) {
    Instance loose = host.create(kWorksheetClass);
    // Every property of an unbound worksheet returns a result that is empty, and refuses
    // assignment with 0.
    for (const zxltest::PropertyInfo& p : host.properties(kWorksheetClass)) {
        CallResult r = host.getFull(loose, narrow(p.name));
        EXPECT_TRUE(r.hasResult) << narrow(p.name);
        EXPECT_TRUE(r.result.isEmpty()) << narrow(p.name);
        EXPECT_EQ(host.set(loose, narrow(p.name), Value::integer(1)), 0) << narrow(p.name);
    }
    // An assignment with no value is refused with 0 even on a bound sheet, and nothing is reported
    // through $error.
    EXPECT_EQ(host.setNoValue(sheet, "$zoom"), 0) << "an assignment without a value";
    expectNoError();
}

}  // namespace
}  // namespace sheettest
