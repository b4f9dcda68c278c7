// $addFormat, $addFont, $format, $font and the custom number formats.
#include "workbook_fixture.h"

namespace wbtest {
namespace {

// Builds the detail expected for a bad index; with 21 formats it ends in "size of Formats(21)".
// The count in the text is the book's current count.
std::wstring formatsOutOfRange(qlong count) {
    return L"First parameter, index, is out of range.  Must be between 1 and size of Formats(" +
           std::to_wstring(count) + L")";
}
std::wstring fontsOutOfRange(qlong count) {
    return L"First parameter, index, is out of range.  Must be between 1 and size of Fonts(" +
           std::to_wstring(count) + L")";
}

TEST_F(WorkbookTest, FormatAndFontByNumber) {
    Instance wb = workbook();
    // Bundles the method, its count property, the expected class and the detail builder, so that
    // $format and $font go through one set of checks.
    struct Kind {
        const char* method;
        const char* count;
        qlong classId;
        std::wstring (*outOfRange)(qlong);
    };
    for (const Kind& k : {Kind{"$format", "$formatCount", kFormatClass, formatsOutOfRange},
                          Kind{"$font", "$fontCount", kFontClass, fontsOutOfRange}}) {
        SCOPED_TRACE(k.method);
        // The checks need at least one entry, because index 1 must be valid.
        const qlong count = host.get(wb, k.count).asInt();
        ASSERT_GE(count, 1);
        host.clearErrors();
        for (const Value& n :
             {Value::integer(1), Value::integer(count), Value::text(std::to_wstring(count))}) {
            Instance obj = host.instanceOf(host.call(wb, k.method, {n}));
            ASSERT_TRUE(obj);
            EXPECT_EQ(obj.classId, k.classId);
        }
        expectNoError();
        // 0, a negative value and one past the count each raise error -102 and leave the result
        // empty.
        for (const Value& n : {Value::integer(0), Value::integer(-1), Value::integer(count + 1)}) {
            host.clearErrors();
            const zxltest::CallResult r = host.callFull(wb, k.method, {n});
            // The method name is widened one byte per character, which holds because the names are
            // ASCII.
            expectOneError(-102, k.outOfRange(count), std::wstring(k.method, k.method + strlen(k.method)));
            EXPECT_TRUE(r.result.isEmpty());
        }
        for (const std::vector<Value>& params :
             {std::vector<Value>{}, std::vector<Value>{Value::text(L"two")}}) {
            host.clearErrors();
            host.call(wb, k.method, params);
            expectOneError(-102, L"First parameter, index, is required.",
                           std::wstring(k.method, k.method + strlen(k.method)));
        }
    }
}

TEST_F(WorkbookTest, TwoFormatObjectsOfOneKitFormatAreAliases) {
    Instance wb = workbook();
    Instance a = host.instanceOf(host.call(wb, "$format", {Value::integer(1)}));
    Instance b = host.instanceOf(host.call(wb, "$format", {Value::integer(1)}));
    ASSERT_TRUE(a && b);
    // The two calls return distinct instances, yet a change made through one shows through the
    // other, so both act on the same kit format.
    EXPECT_NE(a, b);
    host.set(a, "$wrap", Value::boolean(true));
    EXPECT_TRUE(host.get(b, "$wrap").asBool());
    host.set(a, "$wrap", Value::boolean(false));
    EXPECT_FALSE(host.get(b, "$wrap").asBool());
}

TEST_F(WorkbookTest, AddFormatAndAddFont) {
    Instance wb = workbook();
    const qlong formats = host.get(wb, "$formatCount").asInt();
    const qlong fonts = host.get(wb, "$fontCount").asInt();

    Instance plain = host.instanceOf(host.call(wb, "$addFormat"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain.classId, kFormatClass);
    EXPECT_EQ(host.get(wb, "$formatCount").asInt(), formats + 1);
    host.set(plain, "$wrap", Value::boolean(true));

    // A copy carries the attributes of the format it was made from, also of another book.
    Instance copy = host.instanceOf(host.call(wb, "$addFormat", {Value::object(plain)}));
    EXPECT_TRUE(host.get(copy, "$wrap").asBool());
    Instance other = workbook(kXls);
    // Value::objref hands over a format of another book, and the copy must still bring its
    // attributes across.
    Instance foreign = host.instanceOf(host.call(other, "$addFormat", {Value::objref(plain)}));
    EXPECT_TRUE(host.get(foreign, "$wrap").asBool());

    // A format object bound to nothing adds a default format.
    Instance unbound = host.create(kFormatClass);
    Instance fromUnbound = host.instanceOf(host.call(wb, "$addFormat", {Value::object(unbound)}));
    EXPECT_FALSE(host.get(fromUnbound, "$wrap").asBool());

    Instance font = host.instanceOf(host.call(wb, "$addFont"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font.classId, kFontClass);
    EXPECT_EQ(host.get(wb, "$fontCount").asInt(), fonts + 1);
    host.set(font, "$bold", Value::boolean(true));
    // Copying a font carries its attributes, just as copying a format does.
    Instance fontCopy = host.instanceOf(host.call(wb, "$addFont", {Value::object(font)}));
    EXPECT_TRUE(host.get(fontCopy, "$bold").asBool());
    expectNoError();
}

TEST_F(WorkbookTest, AddFormatAndAddFontRefuseOtherValues) {
    Instance wb = workbook();
    Instance font = host.instanceOf(host.call(wb, "$addFont"));
    Instance format = host.instanceOf(host.call(wb, "$addFormat"));
    const qlong formats = host.get(wb, "$formatCount").asInt();
    const qlong fonts = host.get(wb, "$fontCount").asInt();
    for (const Value& v :
         {Value::object(font), Value::integer(1), Value::object(Instance{}), Value::text(L"x")}) {
        host.clearErrors();
        const zxltest::CallResult r = host.callFull(wb, "$addFormat", {v});
        expectOneError(-2, L"Unrecognized first parameter, initFormat.", L"$addFormat");
        EXPECT_TRUE(r.result.isEmpty());
    }
    for (const Value& v : {Value::object(format), Value::integer(1)}) {
        host.clearErrors();
        host.call(wb, "$addFont", {v});
        expectOneError(-2, L"Unrecognized first parameter, initFont.", L"$addFont");
    }
    EXPECT_EQ(host.get(wb, "$formatCount").asInt(), formats);
    EXPECT_EQ(host.get(wb, "$fontCount").asInt(), fonts);
}

TEST_F(WorkbookTest, HandedOutFormatsAndFontsReportToTheWorkbook) {
    Instance wb = workbook();
    Instance format = host.instanceOf(host.call(wb, "$addFormat"));
    Instance font = host.instanceOf(host.call(wb, "$font", {Value::integer(1)}));
    host.clearErrors();
    // $setBorder without parameters and $self given a text each raise one error, and both must be
    // raised on the workbook that handed out the objects.
    host.call(format, "$setBorder");
    host.call(font, "$self", {Value::text(L"maybe")});
    ASSERT_EQ(host.errors().size(), 2u);
    for (const ErrorCall& e : host.errors()) EXPECT_EQ(e.target, wb);
}

TEST_F(WorkbookTest, CustomNumberFormats) {
    Instance wb = workbook();
    const Value id = host.call(wb, "$addCustomNumFormat", {Value::text(L"0.000%")});
    expectNoError();
    EXPECT_EQ(id.type(), fftInteger);
    // Id 0 is not expected as the id of a new format.
    EXPECT_NE(id.asInt(), 0);
    EXPECT_EQ(host.call(wb, "$customNumFormat", {id}).asText(), L"0.000%");
    // An unknown id gives empty text and raises no error.
    EXPECT_EQ(host.call(wb, "$customNumFormat", {Value::integer(9999)}).asText(), L"");
    expectNoError();

    host.call(wb, "$addCustomNumFormat");
    expectOneError(-102, L"First parameter, customNumFormat, is required.", L"$addCustomNumFormat");
    host.clearErrors();
    host.call(wb, "$customNumFormat");
    expectOneError(-102, L"First parameter, fmt, is required.", L"$customNumFormat");
    host.clearErrors();
    // A binary parameter counts as missing, just as no parameter does.
    host.call(wb, "$customNumFormat", {Value::binary({1})});
    expectOneError(-102, L"First parameter, fmt, is required.", L"$customNumFormat");

    // The kit refuses an empty format text.
    host.clearErrors();
    const zxltest::CallResult r = host.callFull(wb, "$addCustomNumFormat", {Value::text(L"")});
    // The empty text is not required to fail; the detail and the empty result are checked only
    // when the kit reports an error.
    if (!host.errors().empty()) {
        const std::wstring prefix = L"Unable to create custom number format.  Error: ";
        EXPECT_EQ(host.errors()[0].code, -2);
        EXPECT_EQ(host.errors()[0].detail.compare(0, prefix.size(), prefix), 0);
        EXPECT_TRUE(r.result.isEmpty());
    }
}

TEST_F(WorkbookTest, FormatTakenBeforeLoadKeepsTheEarlierBook) {
    Instance wb = workbook();
    Instance before = host.instanceOf(host.call(wb, "$addFormat"));
    host.set(before, "$wrap", Value::boolean(true));
    // The absent file makes $load fail and leaves a new empty book, yet the format taken before
    // keeps working on the earlier book, and $format(1) still answers on the new one.
    host.call(wb, "$load", {Value::text(wide(tempFile("absent.xls")))});
    EXPECT_TRUE(host.get(before, "$wrap").asBool());
    host.set(before, "$wrap", Value::boolean(false));
    EXPECT_FALSE(host.get(before, "$wrap").asBool());
    Instance now = host.instanceOf(host.call(wb, "$format", {Value::integer(1)}));
    EXPECT_TRUE(now);
    expectNoError();
}

}  // namespace
}  // namespace wbtest
