// The workbook's eight properties: reads, change-only assignments and which
// of them may be assigned.
#include "workbook_fixture.h"

namespace wbtest {
namespace {

// A new book has no sheets, an active sheet of 0, and at least one format and one font. Several
// reads also check the type of the value.
TEST_F(WorkbookTest, PropertiesOfANewBook) {
    Instance wb = workbook();
    EXPECT_EQ(host.get(wb, "$sheetCount").type(), fftInteger);
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 0);
    EXPECT_EQ(host.get(wb, "$activeSheet").asInt(), 0);
    EXPECT_GE(host.get(wb, "$formatCount").asInt(), 1);
    EXPECT_GE(host.get(wb, "$fontCount").asInt(), 1);
    EXPECT_FALSE(host.get(wb, "$defaultFontName").asText().empty());
    EXPECT_GT(host.get(wb, "$defaultFontSize").asInt(), 0);
    EXPECT_EQ(host.get(wb, "$rgbMode").type(), fftBoolean);
    EXPECT_EQ(host.get(wb, "$errorMessage").type(), fftCharacter);
    // Assigning 1 to the active sheet of a book without sheets changes nothing.
    EXPECT_EQ(host.set(wb, "$activeSheet", Value::integer(1)), 1);
    // The set answered 1, yet the value is still 0, so the read is what proves that nothing
    // changed.
    EXPECT_EQ(host.get(wb, "$activeSheet").asInt(), 0);
    expectNoError();
}

// canAssign answers 1 for the four settings and 0 for the two counts, the font count and the error
// message.
TEST_F(WorkbookTest, CanAssignOnlyTheFourSettings) {
    Instance wb = workbook();
    const std::pair<const char*, qlong64> cases[] = {
        {"$errorMessage", 0}, {"$sheetCount", 0},      {"$formatCount", 0},     {"$fontCount", 0},
        {"$activeSheet", 1},  {"$defaultFontName", 1}, {"$defaultFontSize", 1}, {"$rgbMode", 1},
    };
    // Each check is labelled with its property name, so a failure shows which property broke.
    for (const auto& c : cases) EXPECT_EQ(host.canAssign(wb, c.first), c.second) << c.first;
    // An id that is no property of the class.
    EXPECT_EQ(host.send(0x120000, kWorkbookClass, wb.ptr, 2600).answer, 0);
    EXPECT_EQ(host.send(0x120000, kWorkbookClass, wb.ptr, 2507).answer, 1);
}

// After three $addSheet calls the active sheet is 1, not the newest sheet. Assignments inside the
// range 1 to 3 take effect.
TEST_F(WorkbookTest, ActiveSheetAssignment) {
    Instance wb = workbook();
    for (const wchar_t* name : {L"A", L"B", L"C"}) host.call(wb, "$addSheet", {Value::text(name)});
    EXPECT_EQ(host.get(wb, "$activeSheet").asInt(), 1);
    EXPECT_EQ(host.set(wb, "$activeSheet", Value::integer(2)), 1);
    EXPECT_EQ(host.get(wb, "$activeSheet").asInt(), 2);
    // 4 is above the three sheets, so the value stays at 2 even though the set answers 1.
    EXPECT_EQ(host.set(wb, "$activeSheet", Value::integer(4)), 1);
    EXPECT_EQ(host.get(wb, "$activeSheet").asInt(), 2);
    // Below 1 reaches the kit, which refuses it and says why.
    EXPECT_EQ(host.set(wb, "$activeSheet", Value::integer(0)), 1);
    EXPECT_EQ(host.get(wb, "$activeSheet").asInt(), 2);
    // The minimum int is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // an int before it is negated.
    EXPECT_EQ(host.set(wb, "$activeSheet", Value::integer(-2147483647 - 1)), 1);
    EXPECT_EQ(host.get(wb, "$activeSheet").asInt(), 2);
    // The kit's refusal shows only in $errorMessage, and expectNoError confirms that no error was
    // raised.
    EXPECT_NE(host.get(wb, "$errorMessage").asUtf8(), "ok");
    expectNoError();
}

// A read-only property answers 1 to a set and keeps its value, while a set with no value answers 0
// and also changes nothing.
TEST_F(WorkbookTest, ReadOnlyAssignmentsAndMissingValuesChangeNothing) {
    Instance wb = workbook();
    host.call(wb, "$addSheet", {Value::text(L"A")});
    EXPECT_EQ(host.set(wb, "$sheetCount", Value::integer(5)), 1);
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 1);
    EXPECT_EQ(host.setNoValue(wb, "$activeSheet"), 0);
    EXPECT_EQ(host.get(wb, "$activeSheet").asInt(), 1);
}

// An xls book keeps $rgbMode false even though the set answers 1. An xlsx book takes both true and
// false.
TEST_F(WorkbookTest, RgbModeOnlyForXlsx) {
    Instance xls = workbook(kXls);
    EXPECT_EQ(host.set(xls, "$rgbMode", Value::boolean(true)), 1);
    EXPECT_FALSE(host.get(xls, "$rgbMode").asBool());

    Instance xlsx = workbook(kXlsx);
    host.set(xlsx, "$rgbMode", Value::boolean(true));
    EXPECT_TRUE(host.get(xlsx, "$rgbMode").asBool());
    host.set(xlsx, "$rgbMode", Value::boolean(false));
    EXPECT_FALSE(host.get(xlsx, "$rgbMode").asBool());
}

// Changing either font setting leaves the other one as it was.
TEST_F(WorkbookTest, DefaultFontAssignments) {
    Instance wb = workbook();
    const std::wstring name = host.get(wb, "$defaultFontName").asText();
    const qlong size = host.get(wb, "$defaultFontSize").asInt();

    host.set(wb, "$defaultFontName", Value::text(L"Courier New"));
    EXPECT_EQ(host.get(wb, "$defaultFontName").asText(), L"Courier New");
    EXPECT_EQ(host.get(wb, "$defaultFontSize").asInt(), size);

    host.set(wb, "$defaultFontSize", Value::integer(size + 3));
    EXPECT_EQ(host.get(wb, "$defaultFontSize").asInt(), size + 3);
    EXPECT_EQ(host.get(wb, "$defaultFontName").asText(), L"Courier New");

    // A change of letter case counts as a change.
    host.set(wb, "$defaultFontName", Value::text(L"courier new"));
    EXPECT_EQ(host.get(wb, "$defaultFontName").asText(), L"courier new");
    (void)name;
    expectNoError();
}

// Loading a file that was never created returns false and leaves a reason other than "ok" in
// $errorMessage.
TEST_F(WorkbookTest, ErrorMessageAfterAFailedLoad) {
    Instance wb = workbook();
    EXPECT_FALSE(host.call(wb, "$load", {Value::text(wide(tempFile("nothing.xls")))}).asBool());
    const std::string reason = host.get(wb, "$errorMessage").asUtf8();
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason, "ok");
}

// For this request the answer is 1 but no result is returned, so the read yields nothing.
TEST_F(WorkbookTest, UnknownPropertyIdReadsNothing) {
    Instance wb = workbook();
    const zxltest::CallResult r = host.send(0x130000, kWorkbookClass, wb.ptr, 2600);
    EXPECT_EQ(r.answer, 1);
    EXPECT_FALSE(r.hasResult);
    EXPECT_EQ(host.send(0x80000, kWorkbookClass, wb.ptr, 2501, {Value::integer(3)}).answer, 1);
}

}  // namespace
}  // namespace wbtest
