// The format's methods ($setBorder, $setBorderColor, $self), its font
// property, and the life of a format object around its book.
#include <cstdio>
#include <vector>

#include "format_fixture.h"

namespace formattest {
namespace {

using FormatMethods = FormatFontTest;

// The four sides $setBorder sets; $borderDiagonal is not among them, and the test checks it
// separately.
const char* const kBorders[] = {"$borderLeft", "$borderRight", "$borderTop", "$borderBottom"};
// The four side colours $setBorderColor sets, in the same order as kBorders.
const char* const kBorderColours[] = {"$borderLeftColor", "$borderRightColor", "$borderTopColor",
                                      "$borderBottomColor"};

// The diagonal is set first, so the last check can show that $setBorder left it alone. The method
// reads text and numbers as well as constants: text 2 gives Thin and number 7.0 gives Double.
// Unlike direct assignment to a side, where 0 and 15 are refused values, the method turns 15 and 0
// into BorderStyleNone. 14 is taken as SlantDashDot.
TEST_F(FormatMethods, SetBorderSetsTheFourBordersAndLeavesTheDiagonal) {
    ASSERT_EQ(host.set(format, "$borderDiagonal", constant(L"BorderDiagonalUp")), 1);
    struct Case {
        Value given;
        std::wstring expected;
    };
    const Case cases[] = {
        {Value::integer(3), constantText(L"BorderStyleMedium")},
        {Value::text(L"2"), constantText(L"BorderStyleThin")},
        {constant(L"BorderStyleDashed"), constantText(L"BorderStyleDashed")},
        {Value::number(7.0), constantText(L"BorderStyleDouble")},
        {Value::integer(15), constantText(L"BorderStyleNone")},  // outside the group: no border
        {Value::integer(14), constantText(L"BorderStyleSlantDashDot")},
        {Value::integer(0), constantText(L"BorderStyleNone")},
    };
    // The cases run in order on one format, so each must overwrite the styles the previous case
    // left on all four sides.
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.given));
        host.call(format, "$setBorder", {c.given});
        for (const char* border : kBorders)
            EXPECT_EQ(describe(host.get(format, border)), c.expected) << border;
    }
    EXPECT_EQ(describe(host.get(format, "$borderDiagonal")), constantText(L"BorderDiagonalUp"));
    EXPECT_TRUE(host.errors().empty());
}

// As with $setBorder, the diagonal colour set first must survive. Text with a leading space, " 5",
// is read as 5, giving ColorBlue. 61 becomes ColorAuto here, although assigning 61 straight to a
// colour property is a refused value.
TEST_F(FormatMethods, SetBorderColorSetsTheFourColoursAndLeavesTheDiagonal) {
    ASSERT_EQ(host.set(format, "$borderDiagonalColor", constant(L"ColorPlum")), 1);
    struct Case {
        Value given;
        std::wstring expected;
    };
    const Case cases[] = {
        {Value::integer(3), constantText(L"ColorRed")},
        {Value::text(L" 5"), constantText(L"ColorBlue")},
        {Value::integer(59), constantText(L"ColorTooltip")},
        {Value::integer(61), constantText(L"ColorAuto")},  // outside the group: automatic
        {Value::integer(58), constantText(L"ColorDefaultBackground")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.given));
        host.call(format, "$setBorderColor", {c.given});
        for (const char* colour : kBorderColours)
            EXPECT_EQ(describe(host.get(format, colour)), c.expected) << colour;
    }
    EXPECT_EQ(describe(host.get(format, "$borderDiagonalColor")), constantText(L"ColorPlum"));
    EXPECT_TRUE(host.errors().empty());
}

// A missing parameter, non-numeric text, text that is not a whole number, and an empty value all
// give the same is-required detail. Only the named parameter differs between the two methods.
TEST_F(FormatMethods, BorderMethodsRefuseAMissingOrUnreadableValue) {
    struct Case {
        const char* method;
        std::vector<Value> params;
        const wchar_t* detail;
    };
    const Case cases[] = {
        {"$setBorder", {}, L"First parameter, borderStyleConstant, is required."},
        {"$setBorder", {Value::text(L"thin")}, L"First parameter, borderStyleConstant, is required."},
        {"$setBorder", {Value::text(L"1.5")}, L"First parameter, borderStyleConstant, is required."},
        {"$setBorder", {Value::empty()}, L"First parameter, borderStyleConstant, is required."},
        {"$setBorderColor", {}, L"First parameter, borderColor, is required."},
        {"$setBorderColor", {Value::text(L"red")}, L"First parameter, borderColor, is required."},
    };
    // Sets the baseline Thin. The final reads show that no refused call touched the sides, and
    // that the colours kept their default black.
    host.call(format, "$setBorder", {Value::integer(2)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + std::string(" ") + std::to_string(c.params.size()));
        host.clearErrors();
        host.call(format, c.method, c.params);
        ASSERT_EQ(host.errors().size(), 1u);
        const auto& e = host.errors()[0];
        EXPECT_EQ(e.code, -102);
        EXPECT_EQ(e.message, L"Invalid parameters");
        EXPECT_EQ(e.detail, c.detail);
        // Widens the method name one char at a time to compare it with the wide method name in the
        // error.
        EXPECT_EQ(e.method, std::wstring(c.method, c.method + std::string(c.method).size()));
        EXPECT_EQ(e.target, book);  // a workbook's formats report to the workbook
    }
    EXPECT_EQ(describe(host.get(format, "$borderLeft")), constantText(L"BorderStyleThin"));
    EXPECT_EQ(describe(host.get(format, "$borderLeftColor")), constantText(L"ColorBlack"));
}

// With no parameter, true or 1, $self hands out a reference; with false or 0 it hands out an
// instance. Each time it is a new object, unequal to format, but bound to the same kit format.
TEST_F(FormatMethods, SelfHandsOutAReferenceByDefaultAndAnInstanceOnRequest) {
    struct Case {
        std::vector<Value> params;
        ffttype type;
    };
    const Case cases[] = {
        {{}, fftObjref},
        {{Value::boolean(true)}, fftObjref},
        {{Value::integer(1)}, fftObjref},
        {{Value::boolean(false)}, fftObject},
        {{Value::integer(0)}, fftObject},
    };
    // The counter serves both as the trace label and as a distinct $indent value per case, 1 to 5.
    // A read through format then shows only the latest case's write.
    int indent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(++indent);
        const Value self = host.call(format, "$self", c.params);
        ASSERT_EQ(self.type(), c.type);
        const Instance other = host.instanceOf(self);
        ASSERT_TRUE(other);
        EXPECT_NE(other, format);
        // One kit format behind both objects.
        ASSERT_EQ(host.set(other, "$indent", Value::integer(indent)), 1);
        EXPECT_EQ(host.get(format, "$indent").asInt(), indent);
        // The new object reports to the same error instance.
        host.call(other, "$setBorder");
        ASSERT_EQ(host.errors().size(), 1u);
        EXPECT_EQ(host.errors()[0].target, book);
        host.clearErrors();
    }
}

// Integers 1 and 0 are taken in the test above, but integer 2, text 1 and number 1.0 are refused.
// An unchanged instanceCount shows that the refused call created no object.
TEST_F(FormatMethods, SelfRefusesANonBooleanParameterAndMakesNoInstance) {
    for (const Value& bad : {Value::text(L"1"), Value::integer(2), Value::number(1.0)}) {
        SCOPED_TRACE(describe(bad));
        host.clearErrors();
        const std::size_t before = host.instanceCount();
        const auto result = host.callFull(format, "$self", {bad});
        EXPECT_TRUE(result.result.isEmpty());
        EXPECT_EQ(host.instanceCount(), before);
        ASSERT_EQ(host.errors().size(), 1u);
        EXPECT_EQ(host.errors()[0].code, -102);
        EXPECT_EQ(host.errors()[0].detail, L"First parameter, asObjRef, is unrecognized.  Expected boolean.");
        EXPECT_EQ(host.errors()[0].method, L"$self");
    }
}

TEST_F(FormatMethods, AnUnknownMethodIdReportsNothing) {
    // Neither id 5003 nor 0 adds an error.
    host.callId(format, 5003);
    host.callId(format, 0);
    EXPECT_TRUE(host.errors().empty());
}

// Each read of $formatFont gives a distinct object, but both stand for the format's one kit font:
// bold set through a reads through b. A's failed $self reports to the book.
TEST_F(FormatMethods, FontPropertyHandsOutANewFontObjectOnEveryRead) {
    const Value first = host.get(format, "$formatFont");
    const Value second = host.get(format, "$formatFont");
    ASSERT_EQ(first.type(), fftObject);
    ASSERT_EQ(second.type(), fftObject);
    const Instance a = host.instanceOf(first), b = host.instanceOf(second);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    ASSERT_EQ(host.set(a, "$bold", Value::boolean(true)), 1);
    EXPECT_TRUE(host.get(b, "$bold").asBool());
    host.call(a, "$self", {Value::text(L"x")});
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].target, book);
}

// The font is given size 17 before assignment, so a read through a fresh $formatFont object shows
// whether the kit font changed. Then numFormat 200 leaves a refusal message, and assigning the
// same font again as a reference resets it to ok. So a bound font object reaches the kit even when
// nothing changes.
TEST_F(FormatMethods, FontAssignmentTakesOnlyABoundFontObjectAndAppliesItEveryTime) {
    ASSERT_EQ(host.set(font, "$size", Value::integer(17)), 1);
    ASSERT_EQ(host.set(format, "$formatFont", Value::object(font)), 1);
    EXPECT_EQ(host.get(host.instanceOf(host.get(format, "$formatFont")), "$size").asInt(), 17);

    // Applied even when it is the format's font already: the kit's answer
    // replaces an earlier refusal.
    ASSERT_EQ(host.set(format, "$numFormat", Value::integer(200)), 1);
    ASSERT_NE(bookError(), "ok");
    EXPECT_EQ(host.set(format, "$formatFont", Value::objref(font)), 1);
    EXPECT_EQ(bookError(), "ok");

    const Instance sheet = host.instanceOf(host.call(book, "$addSheet", {Value::text(L"S")}));
    const Instance unbound = host.create(kFontClass);
    // Non-font values: a format, a sheet, an unbound font, an integer, an empty value and text.
    // Each answers 1 but makes no kit call.
    const Value others[] = {Value::object(format), Value::object(sheet), Value::object(unbound),
                            Value::integer(1),     Value::empty(),       Value::text(L"Arial")};
    for (const Value& other : others) {
        SCOPED_TRACE(describe(other));
        // Refreshes the refusal on each pass, so the comparison is always against this pass's
        // message.
        ASSERT_EQ(host.set(format, "$numFormat", Value::integer(200)), 1);
        const std::string refusal = bookError();
        EXPECT_EQ(host.set(format, "$formatFont", other), 1);
        EXPECT_EQ(bookError(), refusal);  // no kit call
    }
    // After all the non-font values, the font still reads size 17.
    EXPECT_EQ(host.get(host.instanceOf(host.get(format, "$formatFont")), "$size").asInt(), 17);
    EXPECT_TRUE(host.errors().empty());
}

// A font made under a second workbook answers 1 and reports nothing. The format's font still does
// not take the foreign size 30.
TEST_F(FormatMethods, AFontOfAnotherBookIsRefusedByTheKit) {
    const Instance otherBook = host.create(kWorkbookClass);
    const Instance foreign = host.instanceOf(host.call(otherBook, "$addFont"));
    ASSERT_TRUE(foreign);
    ASSERT_EQ(host.set(foreign, "$size", Value::integer(30)), 1);
    EXPECT_EQ(host.set(format, "$formatFont", Value::object(foreign)), 1);
    EXPECT_NE(host.get(host.instanceOf(host.get(format, "$formatFont")), "$size").asInt(), 30);
    EXPECT_TRUE(host.errors().empty());
}

TEST_F(FormatMethods, AFormatObjectWithoutAFormatAnswersAsUnbound) {
    const Instance unbound = host.create(kFormatClass);
    expectUnbound(host, unbound, unbound);
    // Whether a property can be assigned does not depend on binding: the unbound format still
    // answers 1 for $wrap.
    EXPECT_EQ(host.canAssign(unbound, "$wrap"), 1);
}

TEST_F(FormatMethods, TheFormatOfACellWithoutOneIsUnboundAndReportsToItself) {
    const Instance sheet = host.instanceOf(host.call(book, "$addSheet", {Value::text(L"S")}));
    ASSERT_TRUE(sheet);
    // A cell on a new sheet has had no format given to it. The test skips when the cell hands out
    // no object.
    const Instance cell = host.instanceOf(host.call(sheet, "$cell", {Value::integer(3), Value::integer(3)}));
    ASSERT_TRUE(cell);
    const Instance unbound = host.instanceOf(host.get(cell, "$cellFormat"));
    if (!unbound) GTEST_SKIP() << "the cell hands out no format object yet";
    // Unlike a format from the book, this one reports its failures to itself.
    expectUnbound(host, unbound, unbound);
}

// The copy takes the source's kit format and the source's error target. An alignment set through
// the copy reads through format, and the copy's failed $setBorder reports to the book. A host-made
// format that was never copied into reports to itself instead.
TEST_F(FormatMethods, ACopyMessageBindsTheDestinationToTheSourcesFormat) {
    const Instance copy = host.create(kFormatClass);
    host.copy(format, copy);
    ASSERT_EQ(host.set(copy, "$alignH", constant(L"AlignHFill")), 1);
    EXPECT_EQ(describe(host.get(format, "$alignH")), constantText(L"AlignHFill"));
    host.call(copy, "$setBorder");
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].target, book);
}

TEST_F(FormatMethods, AFormatOutlivesItsWorkbookInstance) {
    // Set before the book instance goes, so the read afterwards shows that the earlier state
    // survived as well.
    ASSERT_EQ(host.set(format, "$fillPattern", constant(L"FillPatternSolid")), 1);
    host.destroy(book);
    ASSERT_EQ(host.set(format, "$wrap", Value::boolean(true)), 1);
    EXPECT_TRUE(host.get(format, "$wrap").asBool());
    EXPECT_EQ(describe(host.get(format, "$fillPattern")), constantText(L"FillPatternSolid"));
    const Instance fontOfFormat = host.instanceOf(host.get(format, "$formatFont"));
    ASSERT_TRUE(fontOfFormat);
    EXPECT_EQ(host.set(fontOfFormat, "$italic", Value::boolean(true)), 1);
    EXPECT_TRUE(host.get(fontOfFormat, "$italic").asBool());
}

TEST_F(FormatMethods, FormatsAndFontsOfDiscardedBookContentAnswerAsUnbound) {
    // $getTOC reads a file's sheet names into the workbook's own book and
    // discards everything the book held.
    host.call(book, "$initialize", {Value::integer(11)});
    const Instance xlsxFormat = host.instanceOf(host.call(book, "$addFormat"));
    const Instance xlsxFont = host.instanceOf(host.call(book, "$addFont"));
    ASSERT_TRUE(xlsxFormat && xlsxFont);
    const Instance fontOfFormat = host.instanceOf(host.get(xlsxFormat, "$formatFont"));
    ASSERT_TRUE(fontOfFormat);
    const std::string path = ::testing::TempDir() + "format_toc.xlsx";
    ASSERT_EQ(host.call(book, "$addSheet", {Value::text(L"One")}).type(), fftObject);
    const Value saved = host.call(book, "$save", {Value::text(std::wstring(path.begin(), path.end()))});
    // Skips only when save fails and the book's message says the format is not supported yet. Any
    // other save failure fails the test.
    if (!saved.asBool() && bookError().find("not supported yet") != std::string::npos)
        GTEST_SKIP() << "the xlsx codec is not there yet";
    ASSERT_TRUE(saved.asBool()) << bookError();

    const Value toc = host.call(book, "$getTOC", {Value::text(std::wstring(path.begin(), path.end()))});
    // One row, for the single sheet added before saving.
    ASSERT_EQ(toc.rowCount(), 1);
    host.clearErrors();
    // These objects came from the book, so even unbound they report to the book rather than to
    // themselves.
    expectUnbound(host, xlsxFormat, book);
    for (const Instance& f : {xlsxFont, fontOfFormat}) {
        EXPECT_TRUE(host.get(f, "$name").isEmpty());
        EXPECT_EQ(host.set(f, "$name", Value::text(L"Arial")), 0);
        host.call(f, "$self");
    }
    // Two errors, one for each $self call; the refused name assignments answer 0 without
    // reporting.
    ASSERT_EQ(host.errors().size(), 2u);
    EXPECT_EQ(host.errors()[1].detail, L"Internal Error.  Object dependencies are not setup.");
    // A format of the book's new content is not to be reached by an old font.
    const Instance fresh = host.instanceOf(host.call(book, "$addFormat"));
    ASSERT_TRUE(fresh);
    // Assigning an unbound font answers 1 like the other non-font values; the test reads nothing
    // back.
    EXPECT_EQ(host.set(fresh, "$formatFont", Value::object(xlsxFont)), 1);
    // Reached only when every assertion above holds; a failing ASSERT or a skip returns first and
    // leaves the file.
    std::remove(path.c_str());
}

}  // namespace
}  // namespace formattest
