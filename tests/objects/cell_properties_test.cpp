// The cell's nine properties: value reads and writes of every host type,
// cell and error types, dates, and the format and font hand-outs.
#include <cstring>

#include "cell_fixture.h"

namespace sheettest {
namespace {

// Exactly nine properties are expected. The first two carry enum ranges of seven values (23100 to
// 23106) and eight values (23107 to 23114). Only the properties with ids 4102, 4103 and 4104 may
// be assigned.
TEST_F(SheetTest, CellPropertyListAndAssignability) {
    std::vector<zxltest::PropertyInfo> props = host.properties(kCellClass);
    ASSERT_EQ(props.size(), 9u);
    EXPECT_EQ(props[0].enumFirst, 23100);
    EXPECT_EQ(props[0].enumLast, 23106);
    EXPECT_EQ(props[1].enumFirst, 23107);
    EXPECT_EQ(props[1].enumLast, 23114);
    Instance c = cell(1, 1);
    for (const zxltest::PropertyInfo& p : props) {
        const bool assignable = p.id == 4102 || p.id == 4103 || p.id == 4104;
        EXPECT_EQ(host.canAssign(c, narrow(p.name)), assignable ? 1 : 0) << narrow(p.name);
    }
}

// The kCellType constants are numbered 1 to 7 in this order, from Empty at 1 through Error at 7.
// This is the same numbering that $setValue's codes use.
TEST_F(SheetTest, CellTypeConstantsAreNamedAfterTheValueCodes) {
    const char* names[] = {"Empty", "Number", "String", "Boolean", "Date", "Blank", "Error"};
    for (qlong i = 0; i < 7; ++i) {
        qlong value = 0;
        ASSERT_TRUE(host.constantValue(
            L"kCellType" + std::wstring(names[i], names[i] + std::strlen(names[i])), value))
            << names[i];
        EXPECT_EQ(value, i + 1) << names[i];
    }
}

// A whole double within the 32-bit range reads back as Integer: 7.0 gives Integer 7, and
// -2147483648.0 gives Integer -2147483648. 3000000000.0 is out of range and stays a Number. The
// non-ASCII "é" reads back as "?", an empty text is still a String, and a list becomes a blank.
TEST_F(SheetTest, ValueReadsByTheCellsContent) {
    const struct {
        Value assigned;
        std::string read;
        std::string type;
    } cases[] = {
        {I(42), "Integer 42", "Constant kCellTypeNumber"},
        {Value::number(-0.5), "Number -0.5", "Constant kCellTypeNumber"},
        {Value::number(3000000000.0), "Number 3000000000", "Constant kCellTypeNumber"},
        {Value::number(-2147483648.0), "Integer -2147483648", "Constant kCellTypeNumber"},
        {Value::number(7.0), "Integer 7", "Constant kCellTypeNumber"},
        {T(L"héllo"), "Character h?llo", "Constant kCellTypeString"},
        {T(L""), "Character ", "Constant kCellTypeString"},
        {Value::boolean(false), "Boolean false", "Constant kCellTypeBoolean"},
        {Value::list({{L"a", fftInteger}}), "Character ", "Constant kCellTypeBlank"},
    };
    for (const auto& c : cases) {
        Instance target = cell(4, 4);
        host.call(target, "$clear");
        EXPECT_EQ(host.set(target, "$value", c.assigned), 1);
        EXPECT_EQ(describe(host.get(target, "$value")), c.read) << describe(c.assigned);
        EXPECT_EQ(cellTypeOf(host, target), c.type) << describe(c.assigned);
        EXPECT_EQ(describe(host.get(target, "$isDate")), "Boolean false") << describe(c.assigned);
        EXPECT_EQ(describe(host.get(target, "$errorType")), "Constant kErrorTypeNoError");
    }
    // A cell never written reads as an empty Character, has type Empty and holds no formula.
    Instance empty = cell(9, 9);
    EXPECT_EQ(describe(host.get(empty, "$value")), "Character ");
    EXPECT_EQ(cellTypeOf(host, empty), "Constant kCellTypeEmpty");
    EXPECT_EQ(describe(host.get(empty, "$isFormula")), "Boolean false");
    expectNoError();
}

// Each case gives the date subtype read back and the number format the cell receives. A plain date
// reads subtype 1 with mm_dd_yy, and a date-time reads 4. A time reads 6 whether or not it has
// seconds, but the seconds choose a different format.
TEST_F(SheetTest, DatesRoundTripThroughTheValue) {
    const struct {
        Value date;
        qshort subtype;
        std::string numFormat;
    } cases[] = {
        {Value::date(2021, 3, 5), 1, "Constant kNumFormatDate_mm_dd_yy"},
        {Value::dateTime(2021, 3, 5, 14, 7, 9), 4, "Constant kNumFormatDateTime_m_d_yy_h_mm"},
        {Value::time(8, 30), 6, "Constant kNumFormatTime_h_mm_AMPM"},
        {Value::time(8, 30, 15), 6, "Constant kNumFormatTime_h_mm_ss_AMPM"},
    };
    for (const auto& c : cases) {
        Instance target = cell(1, 1);
        host.call(target, "$clear");
        host.set(target, "$value", c.date);
        const Value read = host.get(target, "$value");
        EXPECT_EQ(read.type(), fftDate) << describe(c.date);
        EXPECT_EQ(read.subtype(), c.subtype) << describe(c.date);
        // The six fields are packed into vectors so that a mismatch prints them all at once.
        const datestamptype got = read.asDate(), want = c.date.asDate();
        EXPECT_EQ(std::vector<int>({got.year, got.month, got.day, got.hour, got.minute, got.sec}),
                  std::vector<int>({want.year, want.month, want.day, want.hour, want.minute, want.sec}))
            << describe(c.date);
        EXPECT_EQ(describe(host.get(target, "$isDate")), "Boolean true");
        EXPECT_EQ(cellTypeOf(host, target), "Constant kCellTypeDate");
        Instance format = host.instanceOf(host.get(target, "$cellFormat"));
        EXPECT_EQ(describe(host.get(format, "$numFormat")), c.numFormat) << describe(c.date);
    }
    // The same date through $setValue with code 5, and a date read from a number.
    Instance coded = cell(2, 1);
    host.call(coded, "$setValue", {Value::date(2000, 1, 1), noFormat(host), I(5)});
    // The cell written with code 5 must give the same text as the date passed in.
    EXPECT_EQ(host.get(coded, "$value").asText(), Value::date(2000, 1, 1).asText());
    expectNoError();
}

// A default-constructed date passed with subtype 4 leaves a Blank cell that still carries the date
// format. The value reads back as subtype 4 with mDateOk 0.
TEST_F(SheetTest, DateOfSerialZeroBecomesABlankWithTheDateFormat) {
    Instance c = cell(1, 1);
    datestamptype none;
    host.set(c, "$value", Value::date(none, 4));
    EXPECT_EQ(cellTypeOf(host, c), "Constant kCellTypeBlank");
    EXPECT_EQ(describe(host.get(c, "$isDate")), "Boolean true");
    Instance format = host.instanceOf(host.get(c, "$cellFormat"));
    EXPECT_EQ(describe(host.get(format, "$numFormat")), "Constant kNumFormatDate_mm_dd_yy");
    const Value read = host.get(c, "$value");
    EXPECT_EQ(read.type(), fftDate);
    EXPECT_EQ(read.subtype(), 4);
    EXPECT_EQ(read.asDate().mDateOk, 0);
}

// A date format does not turn text or a boolean into a date. The text stays a String and true
// stays a Boolean.
TEST_F(SheetTest, TextUnderADateFormatStillReadsAsText) {
    Instance date = cell(1, 1);
    host.set(date, "$value", Value::date(2020, 6, 1));
    Instance dateFormat = host.instanceOf(host.get(date, "$cellFormat"));
    Instance text = cell(1, 2);
    host.call(text, "$setValue", {T(L"not a date"), Value::object(dateFormat)});
    EXPECT_EQ(describe(host.get(text, "$value")), "Character not a date");
    EXPECT_EQ(cellTypeOf(host, text), "Constant kCellTypeString");
    Instance flag = cell(1, 3);
    host.call(flag, "$setValue", {Value::boolean(true), Value::object(dateFormat)});
    EXPECT_EQ(describe(host.get(flag, "$value")), "Boolean true");
}

// A cell without a format still hands out a format object, but it is unbound. Calling $setBorder
// on it reports -2 with kNoDependencies, and expectOneError consumes that error, leaving none
// behind.
TEST_F(SheetTest, FormatHandOutFollowsTheCellsFormat) {
    Instance c = cell(1, 1);
    host.set(c, "$value", I(1));
    Instance unbound = host.instanceOf(host.get(c, "$cellFormat"));
    ASSERT_TRUE(unbound) << "a cell without a format hands out an unbound format object";
    host.call(unbound, "$setBorder");
    expectOneError(-2, kNoDependencies, L"");
    EXPECT_EQ(host.errors().size(), 0u);

    // The font of a formatless cell reads its $bold as empty.
    Instance fontOfNone = host.instanceOf(host.get(c, "$cellFont"));
    ASSERT_TRUE(fontOfNone);
    EXPECT_TRUE(host.get(fontOfNone, "$bold").isEmpty());

    Instance format = host.instanceOf(host.call(book, "$addFormat"));
    host.set(format, "$wrap", Value::boolean(true));
    // Once a workbook format is assigned, the hand-out reads its wrap setting. The test does not
    // require $setBorder(99, 99) to fail; it requires only that any error reports to the workbook.
    EXPECT_EQ(host.set(c, "$cellFormat", Value::object(format)), 1);
    Instance bound = host.instanceOf(host.get(c, "$cellFormat"));
    EXPECT_EQ(describe(host.get(bound, "$wrap")), "Boolean true");
    host.call(bound, "$setBorder", {Value::integer(99), Value::integer(99)});
    for (const ErrorCall& e : host.errors())
        EXPECT_EQ(e.target, book) << "bound hand-outs report to the workbook";
    host.clearErrors();
    Instance font = host.instanceOf(host.get(c, "$cellFont"));
    EXPECT_EQ(host.get(font, "$size").type(), fftInteger);
    EXPECT_EQ(describe(host.get(c, "$value")), "Integer 1") << "a format leaves the value alone";
}

// After a format is set, a sheet, a text, an unbound format object or an integer is each accepted
// with a return of 1, yet the cell keeps its wrapped format.
TEST_F(SheetTest, FormatAssignmentIgnoresWhatIsNoBoundFormat) {
    Instance c = cell(1, 1);
    Instance format = host.instanceOf(host.call(book, "$addFormat"));
    host.set(format, "$wrap", Value::boolean(true));
    host.set(c, "$cellFormat", Value::object(format));
    for (const Value& v :
         {Value::object(sheet), T(L"format"), Value::object(host.create(kFormatClass)), I(3)}) {
        EXPECT_EQ(host.set(c, "$cellFormat", v), 1) << describe(v);
        Instance now = host.instanceOf(host.get(c, "$cellFormat"));
        EXPECT_EQ(describe(host.get(now, "$wrap")), "Boolean true") << describe(v);
    }
    expectNoError();
}

// Assigning a font gives a formatless cell a format carrying that font. Cells a and b share one
// format object, so a font assigned through a also shows in b.
TEST_F(SheetTest, FontAssignmentGivesAFormatlessCellAFormatAndChangesSharedFormats) {
    Instance font = host.instanceOf(host.call(book, "$addFont"));
    host.set(font, "$bold", Value::boolean(true));
    Instance c = cell(1, 1);
    EXPECT_EQ(host.set(c, "$cellFont", Value::object(font)), 1);
    Instance cellFont = host.instanceOf(host.get(c, "$cellFont"));
    EXPECT_EQ(describe(host.get(cellFont, "$bold")), "Boolean true");

    Instance shared = host.instanceOf(host.call(book, "$addFormat"));
    Instance a = cell(2, 1), b = cell(2, 2);
    host.set(a, "$cellFormat", Value::object(shared));
    host.set(b, "$cellFormat", Value::object(shared));
    host.set(a, "$cellFont", Value::objref(font));
    Instance fontOfB = host.instanceOf(host.get(b, "$cellFont"));
    EXPECT_EQ(describe(host.get(fontOfB, "$bold")), "Boolean true") << "b shares a's format";

    // A font of another book, or no font object, changes nothing.
    Instance other = host.create(kWorkbookClass);
    // A font from another workbook, or the integer 1, is accepted with a return of 1 yet gives
    // cell d no format.
    Instance foreign = host.instanceOf(host.call(other, "$addFont"));
    host.set(foreign, "$italic", Value::boolean(true));
    Instance d = cell(3, 1);
    EXPECT_EQ(host.set(d, "$cellFont", Value::object(foreign)), 1);
    EXPECT_EQ(host.set(d, "$cellFont", I(1)), 1);
    Instance stillNone = host.instanceOf(host.get(d, "$cellFont"));
    EXPECT_TRUE(host.get(stillNone, "$italic").isEmpty()) << "the cell still has no format";
    expectNoError();
}

// The column letter "B" reads back as column 2. Assigning $row returns 1 but leaves the row at 2.
// Setting $value with no value returns 0.
TEST_F(SheetTest, RowAndColumnReadOneBased) {
    Instance c = cell(2, Value::text(L"B"));
    EXPECT_EQ(describe(host.get(c, "$row")), "Integer 2");
    EXPECT_EQ(describe(host.get(c, "$col")), "Integer 2");
    EXPECT_EQ(host.set(c, "$row", I(5)), 1);
    EXPECT_EQ(describe(host.get(c, "$row")), "Integer 2");
    EXPECT_EQ(host.setNoValue(c, "$value"), 0);
}

// For every property, an unbound cell reads empty and refuses an assignment with 0, and none of
// this reports an error.
TEST_F(SheetTest, UnboundCellReadsEmptyAndRefusesAssignments) {
    Instance loose = host.create(kCellClass);
    for (const zxltest::PropertyInfo& p : host.properties(kCellClass)) {
        CallResult r = host.getFull(loose, narrow(p.name));
        EXPECT_TRUE(r.result.isEmpty()) << narrow(p.name);
        EXPECT_EQ(host.set(loose, narrow(p.name), I(1)), 0) << narrow(p.name);
    }
    expectNoError();
}

}  // namespace
}  // namespace sheettest
