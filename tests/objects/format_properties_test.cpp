// The format's 23 properties through the test host: reads, assignments,
// refusals and the number-format and rotation rules.
#include <vector>

#include "format_fixture.h"

namespace formattest {
namespace {

using FormatProperties = FormatFontTest;

// Takes the fixture's font so the $formatFont case can assign a bound font object. Text names
// match without the k prefix: text ColorTeal is taken, but text kColorRed is a refused value.
// Every case keeps the default refusedAnswer of 1, so refused values answer 1 and leave the
// assigned reading.
std::vector<PropertyCase> formatCases(const Instance& font) {
    const std::vector<Value> badColours = {Value::integer(0), Value::integer(61),
                                           Value::text(L"NoSuchColour"), Value::text(L"kColorRed")};
    // 0 and 15 lie on either side of the border styles, and the text Thin is not a style name.
    const std::vector<Value> badBorders = {Value::integer(0), Value::integer(15), Value::text(L"Thin")};
    // A Constant named kNoSuchFormat with value 37 is refused for $numFormat, although the number
    // 37.0 is taken as an id in the numFormat test. Rotation's refused 181, 254, 256 and -1 leave
    // the assigned 90. Alignment refuses 0 and 9 horizontally, and 6 and -1 vertically.
    return {
        {"$locked", L"Boolean true", Value::boolean(false), L"Boolean false", {}},
        {"$hidden", L"Boolean false", Value::boolean(true), L"Boolean true", {}},
        // Every read hands out a new font object; what it reads is checked elsewhere.
        {"$formatFont",
         L"Object",
         Value::object(font),
         L"Object",
         {Value::integer(1), Value::text(L"Arial")}},
        {"$numFormat",
         constantText(L"NumFormatGeneral"),
         constant(L"NumFormatPercent0_00"),
         constantText(L"NumFormatPercent0_00"),
         {Value::text(L"NoSuchFormat"), Value::constant(L"kNoSuchFormat", 37)}},
        {"$alignH",
         constantText(L"AlignHGeneral"),
         constant(L"AlignHCenterAcross"),
         constantText(L"AlignHCenterAcross"),
         {Value::integer(0), Value::integer(9), Value::text(L"Middle")}},
        {"$alignV",
         constantText(L"AlignVBottom"),
         constant(L"AlignVDistributed"),
         constantText(L"AlignVDistributed"),
         {Value::integer(6), Value::integer(-1)}},
        {"$wrap", L"Boolean false", Value::boolean(true), L"Boolean true", {}},
        {"$rotation",
         L"Integer 0",
         Value::integer(90),
         L"Integer 90",
         {Value::integer(181), Value::integer(254), Value::integer(256), Value::integer(-1)}},
        {"$indent", L"Integer 0", Value::integer(3), L"Integer 3", {}},
        {"$shrinkToFit", L"Boolean false", Value::boolean(true), L"Boolean true", {}},
        {"$borderLeft", constantText(L"BorderStyleNone"), constant(L"BorderStyleThin"),
         constantText(L"BorderStyleThin"), badBorders},
        {"$borderRight", constantText(L"BorderStyleNone"), constant(L"BorderStyleSlantDashDot"),
         constantText(L"BorderStyleSlantDashDot"), badBorders},
        {"$borderTop", constantText(L"BorderStyleNone"), Value::integer(7),
         constantText(L"BorderStyleDouble"), badBorders},
        {"$borderBottom", constantText(L"BorderStyleNone"), Value::text(L"BorderStyleHair"),
         constantText(L"BorderStyleHair"), badBorders},
        {"$borderLeftColor", constantText(L"ColorBlack"), constant(L"ColorRed"), constantText(L"ColorRed"),
         badColours},
        {"$borderRightColor", constantText(L"ColorBlack"), constant(L"ColorGray80"),
         constantText(L"ColorGray80"), badColours},
        {"$borderTopColor", constantText(L"ColorBlack"), Value::integer(5), constantText(L"ColorBlue"),
         badColours},
        {"$borderBottomColor", constantText(L"ColorBlack"), Value::text(L"ColorTeal"),
         constantText(L"ColorTeal"), badColours},
        {"$borderDiagonal",
         constantText(L"BorderDiagonalNone"),
         constant(L"BorderDiagonalBoth"),
         constantText(L"BorderDiagonalBoth"),
         {Value::integer(5), Value::integer(0)}},
        {"$borderDiagonalColor", constantText(L"ColorBlack"), constant(L"ColorGreen"),
         constantText(L"ColorGreen"), badColours},
        {"$fillPattern",
         constantText(L"FillPatternNone"),
         constant(L"FillPatternGray6_25"),
         constantText(L"FillPatternGray6_25"),
         {Value::integer(20), Value::text(L"Striped")}},
        {"$patternForegroundColor", constantText(L"ColorDefaultForeground"), constant(L"ColorYellow"),
         constantText(L"ColorYellow"), badColours},
        {"$patternBackgroundColor", constantText(L"ColorDefaultBackground"), constant(L"ColorGray25"),
         constantText(L"ColorGray25"), badColours},
    };
}

TEST_F(FormatProperties, EveryPropertyReadsBackWhatWasAssignedAndIgnoresRefusedValues) {
    // Counts the cases so that a property added to the class without a case here fails first.
    ASSERT_EQ(formatCases(font).size(), 23u);
    expectPropertyCases(host, format, formatCases(font));
}

TEST_F(FormatProperties, EveryPropertyIsAssignableAndNoOtherId) {
    const auto properties = host.properties(kFormatClass);
    // 23 properties. The probes check the range 5100 to 5122, which holds 23 ids, and one id past
    // each end.
    ASSERT_EQ(properties.size(), 23u);
    for (const auto& p : properties)
        EXPECT_EQ(host.canAssign(format, std::string(p.name.begin(), p.name.end())), 1);
    EXPECT_EQ(host.send(MSG_CAN_ASSIGN, kFormatClass, format.ptr, 5099).answer, 0);
    EXPECT_EQ(host.send(MSG_CAN_ASSIGN, kFormatClass, format.ptr, 5123).answer, 0);
    EXPECT_EQ(host.send(MSG_CAN_ASSIGN, kFormatClass, format.ptr, 5100).answer, 1);
    EXPECT_EQ(host.send(MSG_CAN_ASSIGN, kFormatClass, format.ptr, 5122).answer, 1);
}

TEST_F(FormatProperties, UnknownIdsAndMissingValuesChangeNothing) {
    // 5123 is one past the last assignable id. Reading it gives no result, and assigning it
    // answers 1 and does nothing.
    EXPECT_FALSE(host.send(MSG_GET_PROPERTY, kFormatClass, format.ptr, 5123).hasResult);
    EXPECT_EQ(host.send(MSG_SET_PROPERTY, kFormatClass, format.ptr, 5123, {Value::integer(1)}).answer, 1);
    EXPECT_EQ(host.setNoValue(format, "$wrap"), 0);
    EXPECT_EQ(describe(host.get(format, "$wrap")), L"Boolean false");
}

// Text that is not the host's true is not refused but read as false: after true was set, assigning
// maybe turns $wrap off.
TEST_F(FormatProperties, BooleansAreTrueOnlyForTheHostsTrue) {
    ASSERT_EQ(host.set(format, "$wrap", Value::boolean(true)), 1);
    EXPECT_EQ(host.set(format, "$wrap", Value::text(L"maybe")), 1);
    EXPECT_EQ(describe(host.get(format, "$wrap")), L"Boolean false");
}

// The cases run in order on one format. Assigning 255 precedes the refused values, so 181, 254,
// 256 and -1 all read 255 only because each leaves the held 255. The same values leave 90 in the
// property-case test.
TEST_F(FormatProperties, RotationTakesOnlyTheTextRotationsOfTheFileFormats) {
    struct Case {
        qlong value;
        qlong expected;
    };
    const Case cases[] = {{0, 0},     {90, 90},   {180, 180}, {255, 255},
                          {181, 255}, {254, 255}, {256, 255}, {-1, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(host.set(format, "$rotation", Value::integer(c.value)), 1);
        EXPECT_EQ(host.get(format, "$rotation").asInt(), c.expected);
    }
}

// Indent has no refused values. The kit clamps them instead: -3 reads 0 and 40 reads 15, while
// each assignment still answers 1.
TEST_F(FormatProperties, IndentPassesAnyIntegerToTheKit) {
    ASSERT_EQ(host.set(format, "$indent", Value::integer(5)), 1);
    EXPECT_EQ(host.set(format, "$indent", Value::integer(-3)), 1);
    EXPECT_EQ(host.get(format, "$indent").asInt(), 0);  // the kit's own floor
    EXPECT_EQ(host.set(format, "$indent", Value::integer(40)), 1);
    EXPECT_EQ(host.get(format, "$indent").asInt(), 15);  // and its ceiling
}

// The order makes the not-found case visible. After ColorAuto is set by constant, the text
// ColorTooltip leaves ColorAuto, while the text ColorWhite is found and replaces it.
TEST_F(FormatProperties, ColoursFiftyNineAndSixtyAreAssignableByValueOnly) {
    ASSERT_EQ(host.set(format, "$patternForegroundColor", Value::integer(59)), 1);
    EXPECT_EQ(describe(host.get(format, "$patternForegroundColor")), constantText(L"ColorTooltip"));
    ASSERT_EQ(host.set(format, "$patternForegroundColor", constant(L"ColorAuto")), 1);
    EXPECT_EQ(describe(host.get(format, "$patternForegroundColor")), constantText(L"ColorAuto"));
    // Names outside the property's resources are not found.
    ASSERT_EQ(host.set(format, "$patternForegroundColor", Value::text(L"ColorTooltip")), 1);
    EXPECT_EQ(describe(host.get(format, "$patternForegroundColor")), constantText(L"ColorAuto"));
    ASSERT_EQ(host.set(format, "$patternForegroundColor", Value::text(L"ColorWhite")), 1);
    EXPECT_EQ(describe(host.get(format, "$patternForegroundColor")), constantText(L"ColorWhite"));
}

TEST_F(FormatProperties, ConstantValuesCarryTheirHostNumbers) {
    // Host value n of a group is its n-th constant, whichever way it is given.
    struct Case {
        const char* property;
        qlong host;
        const wchar_t* name;
    };
    // Integer n reads back as a constant whose asInt is n again. Alignment refuses 0 and 9 but
    // takes 1 and 8, and colours take 1 and 58 here but refuse 0 and 61.
    const Case cases[] = {{"$alignH", 1, L"AlignHGeneral"},
                          {"$alignH", 8, L"AlignHDistributed"},
                          {"$alignV", 1, L"AlignVTop"},
                          {"$borderLeft", 14, L"BorderStyleSlantDashDot"},
                          {"$borderDiagonal", 2, L"BorderDiagonalDown"},
                          {"$fillPattern", 2, L"FillPatternSolid"},
                          {"$borderLeftColor", 1, L"ColorBlack"},
                          {"$borderLeftColor", 58, L"ColorDefaultBackground"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property + std::string(" ") + std::to_string(c.host));
        EXPECT_EQ(host.set(format, c.property, Value::integer(c.host)), 1);
        const Value read = host.get(format, c.property);
        EXPECT_EQ(describe(read), constantText(c.name));
        EXPECT_EQ(read.asInt(), c.host);
    }
}

TEST_F(FormatProperties, NumFormatTellsBuiltInConstantsFromKitIds) {
    struct Case {
        Value assigned;
        std::wstring expected;
    };
    // The cases run in order. Integer 1 and the Constant with value 2 both read as NumFormat0, so
    // a built-in constant's host value is one above its kit id, just as in the 14 and 15 pair.
    // Number 37.0 is read as kit id 37, and integer 0 gives General.
    const Case cases[] = {
        // The Integer 14 is kit id 14, and so is the constant with host value 15.
        {Value::integer(14), constantText(L"NumFormatDate_mm_dd_yy")},
        {Value::integer(1), constantText(L"NumFormat0")},
        {Value::constant(L"kNumFormat0", 2), constantText(L"NumFormat0")},
        {constant(L"NumFormatDate_mm_dd_yy"), constantText(L"NumFormatDate_mm_dd_yy")},
        {Value::text(L"NumFormatText"), constantText(L"NumFormatText")},
        {Value::number(37.0), constantText(L"NumFormatThousands0NegBra")},
        {Value::integer(0), constantText(L"NumFormatGeneral")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.assigned));
        EXPECT_EQ(host.set(format, "$numFormat", c.assigned), 1);
        EXPECT_EQ(describe(host.get(format, "$numFormat")), c.expected);
    }
}

TEST_F(FormatProperties, NumFormatReadsCustomIdsAsIntegers) {
    const qlong id = host.call(book, "$addCustomNumFormat", {Value::text(L"0.000 \"kg\"")}).asInt();
    // Custom number formats get ids from 164 up, and they read back as plain integers, not
    // constants.
    ASSERT_GE(id, 164);
    ASSERT_EQ(host.set(format, "$numFormat", Value::integer(id)), 1);
    EXPECT_EQ(describe(host.get(format, "$numFormat")), L"Integer " + std::to_wstring(id));
    // A Constant whose value lies outside the group changes nothing.
    EXPECT_EQ(host.set(format, "$numFormat", Value::constant(L"kNumFormatGeneral", 37)), 1);
    EXPECT_EQ(describe(host.get(format, "$numFormat")), L"Integer " + std::to_wstring(id));
    EXPECT_TRUE(host.errors().empty());
}

// The book's message shows whether a setter ran: a refused call leaves its reason, and a call that
// succeeds sets it to ok.
TEST_F(FormatProperties, SettersRunOnlyOnChange) {
    // The kit's error message shows whether a reporting setter ran: a failed
    // call leaves its reason, a successful one clears it.
    ASSERT_EQ(host.set(format, "$rotation", Value::integer(45)), 1);
    ASSERT_EQ(host.set(format, "$numFormat", Value::integer(14)), 1);
    ASSERT_EQ(bookError(), "ok");

    // Refused by the kit; the format keeps the Date format set just before.
    ASSERT_EQ(host.set(format, "$numFormat", Value::integer(200)), 1);  // no such custom id
    const std::string refusal = bookError();
    ASSERT_NE(refusal, "ok");
    EXPECT_EQ(describe(host.get(format, "$numFormat")), constantText(L"NumFormatDate_mm_dd_yy"));

    // Integer 14 and the constant for kit id 14 both equal the held format, and rotation 45 equals
    // the held rotation. None of them runs, so the refusal message survives.
    EXPECT_EQ(host.set(format, "$numFormat", Value::integer(14)), 1);
    EXPECT_EQ(host.set(format, "$numFormat", constant(L"NumFormatDate_mm_dd_yy")), 1);
    EXPECT_EQ(host.set(format, "$rotation", Value::integer(45)), 1);
    EXPECT_EQ(bookError(), refusal);

    // 46 differs from the held 45, so the setter runs and its success resets the message.
    EXPECT_EQ(host.set(format, "$rotation", Value::integer(46)), 1);
    EXPECT_EQ(bookError(), "ok");
}

TEST_F(FormatProperties, TwoObjectsOnOneFormatSeeEachOthersChanges) {
    const Instance other =
        host.instanceOf(host.call(book, "$format", {Value::integer(host.get(book, "$formatCount").asInt())}));
    ASSERT_TRUE(other);
    ASSERT_NE(other, format);
    ASSERT_EQ(host.set(other, "$alignH", constant(L"AlignHRight")), 1);
    EXPECT_EQ(describe(host.get(format, "$alignH")), constantText(L"AlignHRight"));
}

}  // namespace
}  // namespace formattest
