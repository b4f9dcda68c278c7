// The font's eight properties and its $self through the test host.
#include <vector>

#include "format_fixture.h"

namespace formattest {
namespace {

using FontProperties = FormatFontTest;

// One case per property. Each assigned value differs from a new font's reading, so the read-back
// proves the assignment took. constant() adds the k prefix, so constant(L"ColorDarkRed") names
// kColorDarkRed. For $color, the integers 0 and 61 and the unknown name each answer 1 and leave
// ColorDarkRed in place. Only $name passes a refusedAnswer of 0, so assigning it the empty text
// must answer 0.
std::vector<PropertyCase> fontCases() {
    return {
        {"$size", L"Integer 10", Value::integer(14), L"Integer 14", {}},
        {"$italic", L"Boolean false", Value::boolean(true), L"Boolean true", {}},
        {"$strikeOut", L"Boolean false", Value::boolean(true), L"Boolean true", {}},
        {"$color",
         constantText(L"ColorBlack"),
         constant(L"ColorDarkRed"),
         constantText(L"ColorDarkRed"),
         {Value::integer(0), Value::integer(61), Value::text(L"NoSuchColour")}},
        {"$bold", L"Boolean false", Value::boolean(true), L"Boolean true", {}},
        {"$script",
         constantText(L"ScriptNormal"),
         constant(L"ScriptSub"),
         constantText(L"ScriptSub"),
         {Value::integer(4), Value::integer(0), Value::text(L"Subscript")}},
        {"$underline",
         constantText(L"UnderlineNone"),
         constant(L"UnderlineDoubleAccounting"),
         constantText(L"UnderlineDoubleAccounting"),
         {Value::integer(6), Value::integer(34), Value::text(L"Wavy")}},
        {"$name", L"Character Arial", Value::text(L"Verdana"), L"Character Verdana", {Value::text(L"")}, 0},
    };
}

// Runs on the fixture's font from $addFont, so the initial readings are those of a new font in the
// fixture's book: size 10, name Arial.
TEST_F(FontProperties, EveryPropertyReadsBackWhatWasAssignedAndIgnoresRefusedValues) {
    expectPropertyCases(host, font, fontCases());
}

TEST_F(FontProperties, EveryPropertyIsAssignableAndNoOtherId) {
    const auto properties = host.properties(kFontClass);
    // Eight properties. The raw probes below check both ends of the range 6100 to 6107, which
    // holds eight ids, and the id just outside each end.
    ASSERT_EQ(properties.size(), 8u);
    for (const auto& p : properties)
        EXPECT_EQ(host.canAssign(font, std::string(p.name.begin(), p.name.end())), 1);
    EXPECT_EQ(host.send(MSG_CAN_ASSIGN, kFontClass, font.ptr, 6099).answer, 0);
    EXPECT_EQ(host.send(MSG_CAN_ASSIGN, kFontClass, font.ptr, 6108).answer, 0);
    EXPECT_EQ(host.send(MSG_CAN_ASSIGN, kFontClass, font.ptr, 6100).answer, 1);
    EXPECT_EQ(host.send(MSG_CAN_ASSIGN, kFontClass, font.ptr, 6107).answer, 1);
}

// host is the number the constant reads as through asInt. A case assigns either an integer or a
// name, and both ways must give the same constant. For example, the text ColorIndigo reads as
// kColorIndigo with asInt 55, and the integer 60 reads as kColorAuto with 60.
TEST_F(FontProperties, ConstantsReadAsTheirHostNumbers) {
    struct Case {
        const char* property;
        Value assigned;
        const wchar_t* name;
        qlong host;
    };
    const Case cases[] = {
        {"$script", Value::integer(2), L"ScriptSuper", 2},
        {"$script", Value::text(L"ScriptNormal"), L"ScriptNormal", 1},
        {"$underline", Value::integer(4), L"UnderlineSingleAccounting", 4},
        {"$underline", Value::integer(5), L"UnderlineDoubleAccounting", 5},
        {"$underline", Value::integer(3), L"UnderlineDouble", 3},
        {"$color", Value::integer(60), L"ColorAuto", 60},
        {"$color", Value::integer(59), L"ColorTooltip", 59},
        {"$color", Value::text(L"ColorIndigo"), L"ColorIndigo", 55},
    };
    for (const Case& c : cases) {
        // The property repeats across cases, so failures are labelled by the assigned value
        // instead.
        SCOPED_TRACE(describe(c.assigned));
        EXPECT_EQ(host.set(font, c.property, c.assigned), 1);
        const Value read = host.get(font, c.property);
        EXPECT_EQ(describe(read), constantText(c.name));
        EXPECT_EQ(read.asInt(), c.host);
    }
}

// Here $size and $name call the kit only when the new value differs from the held one. The book's
// message shows whether a call happened. Size 0 answers 1, but the kit refuses it and leaves a
// non-ok message. Assigning 10 and Arial, the values still held, must keep that message, which
// shows that neither setter ran.
TEST_F(FontProperties, SizeAndNameSettersRunOnlyOnChange) {
    // A failed kit call leaves its reason in the book's message; a setter
    // that runs and succeeds replaces it with "ok".
    ASSERT_EQ(host.set(font, "$size", Value::integer(0)), 1);  // passed on; the kit refuses it
    const std::string refusal = bookError();
    ASSERT_NE(refusal, "ok");
    // The refused 0 never took, which is why assigning 10 below counts as no change.
    EXPECT_EQ(host.get(font, "$size").asInt(), 10);

    EXPECT_EQ(host.set(font, "$size", Value::integer(10)), 1);
    EXPECT_EQ(host.set(font, "$name", Value::text(L"Arial")), 1);
    EXPECT_EQ(bookError(), refusal);

    // The same name in other capitals is another name.
    EXPECT_EQ(host.set(font, "$name", Value::text(L"ARIAL")), 1);
    // ARIAL differs from Arial only in case, yet the setter runs, and its success resets the
    // message to ok.
    EXPECT_EQ(bookError(), "ok");
    EXPECT_EQ(host.get(font, "$name").asText(), L"ARIAL");

    // A second refusal puts a non-ok message back, so ok after assigning 12 can only come from a
    // real kit call.
    ASSERT_EQ(host.set(font, "$size", Value::integer(-4)), 1);
    ASSERT_NE(bookError(), "ok");
    EXPECT_EQ(host.set(font, "$size", Value::integer(12)), 1);
    EXPECT_EQ(bookError(), "ok");
}

// Unlike the size, a name the kit refuses makes the assignment answer 0, and it adds nothing to
// the error list. The six-character text with an embedded nul must be checked whole; if it were
// cut at the nul, Ari would be tried instead. After the three refusals the name is still Arial. A
// character outside the basic plane round-trips.
TEST_F(FontProperties, ANameTheKitRefusesAnswersZero) {
    EXPECT_EQ(host.set(font, "$name", Value::text(L"")), 0);
    EXPECT_EQ(host.set(font, "$name", Value::text(std::wstring(300, L'x'))), 0);
    EXPECT_EQ(host.set(font, "$name", Value::text(std::wstring(L"Ari\0al", 6))), 0);  // never cut short
    EXPECT_EQ(host.get(font, "$name").asText(), L"Arial");
    EXPECT_EQ(host.set(font, "$name", Value::text(L"Noto Sans \U0001D4D0")), 1);
    EXPECT_EQ(host.get(font, "$name").asText(), L"Noto Sans \U0001D4D0");
    EXPECT_TRUE(host.errors().empty());
}

// 6108 is one past the last assignable id. Reading it gives no result, and assigning it answers 1
// with no effect. setNoValue sends an assignment that carries no value; it answers 0 and $bold
// stays false.
TEST_F(FontProperties, UnknownIdsAndMissingValuesChangeNothing) {
    EXPECT_FALSE(host.send(MSG_GET_PROPERTY, kFontClass, font.ptr, 6108).hasResult);
    EXPECT_EQ(host.send(MSG_SET_PROPERTY, kFontClass, font.ptr, 6108, {Value::integer(1)}).answer, 1);
    EXPECT_EQ(host.setNoValue(font, "$bold"), 0);
    EXPECT_FALSE(host.get(font, "$bold").asBool());
}

// The reference $self returns by default and the instance it returns for false stand for the same
// kit font as the format's font object, so an underline set through one reads through the others.
// A non-boolean parameter reports -102 against the book, the instance the font came from. Method
// id 6001 reports nothing.
TEST_F(FontProperties, SelfSharesTheKitFontAndTheErrorInstance) {
    const Instance fromFormat = host.instanceOf(host.get(format, "$formatFont"));
    ASSERT_TRUE(fromFormat);
    const Value ref = host.call(fromFormat, "$self");
    ASSERT_EQ(ref.type(), fftObjref);
    const Value inst = host.call(fromFormat, "$self", {Value::boolean(false)});
    ASSERT_EQ(inst.type(), fftObject);
    const Instance a = host.instanceOf(ref), b = host.instanceOf(inst);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(host.set(a, "$underline", constant(L"UnderlineSingle")), 1);
    EXPECT_EQ(describe(host.get(b, "$underline")), constantText(L"UnderlineSingle"));
    EXPECT_EQ(describe(host.get(fromFormat, "$underline")), constantText(L"UnderlineSingle"));

    host.call(b, "$self", {Value::text(L"no")});
    ASSERT_EQ(host.errors().size(), 1u);
    const auto& e = host.errors()[0];
    EXPECT_EQ(e.code, -102);
    EXPECT_EQ(e.message, L"Invalid parameters");
    EXPECT_EQ(e.detail, L"First parameter, asObjRef, is unrecognized.  Expected boolean.");
    EXPECT_EQ(e.method, L"$self");
    EXPECT_EQ(e.target, book);
    host.clearErrors();
    host.callId(font, 6001);
    EXPECT_TRUE(host.errors().empty());
}

TEST_F(FontProperties, AFontObjectWithoutAFontAnswersAsUnbound) {
    // Made by the host rather than by a book, this object has no kit font, so its failures are
    // reported to itself.
    const Instance unbound = host.create(kFontClass);
    expectUnbound(host, unbound, unbound);
}

TEST_F(FontProperties, ACopiedFontObjectStandsForTheSameFont) {
    const Instance copy = host.create(kFontClass);
    // host.copy binds the destination to the source's kit font, so a name set through the copy
    // reads back through font.
    host.copy(font, copy);
    ASSERT_EQ(host.set(copy, "$name", Value::text(L"Georgia")), 1);
    EXPECT_EQ(host.get(font, "$name").asText(), L"Georgia");
}

}  // namespace
}  // namespace formattest
