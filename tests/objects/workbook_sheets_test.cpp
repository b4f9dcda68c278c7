// $addSheet, $getSheet and $delSheet.
#include "workbook_fixture.h"

namespace wbtest {
namespace {

// Given both when the sheet number is missing and when it cannot be read as a number, as "x" and
// binary bytes show.
const std::wstring kRequired = L"First parameter, sheetIndex, is required.";

// Builds the out-of-range detail from the current sheet count. For example, outOfRange(3) ends in
// "Worksheets(3)", and a book without sheets gives "Worksheets(0)".
std::wstring outOfRange(int count) {
    return L"First parameter, sheetIndex, is out of range.  Must be between 1 and the number of Worksheets(" +
           std::to_wstring(count) + L")";
}

class WorkbookSheets : public WorkbookTest {
protected:
    // Names the sheets S1 to Sn in order and clears errors, so that each test starts from a clean
    // error list.
    Instance bookWithSheets(int count) {
        Instance wb = workbook();
        for (int i = 1; i <= count; ++i) host.call(wb, "$addSheet", {Value::text(L"S" + std::to_wstring(i))});
        host.clearErrors();
        return wb;
    }
};

// $addSheet returns an object of class 1003 that is bound to the new sheet. The property read and
// the $cell call raise no error, unlike a worksheet whose sheet has been deleted.
TEST_F(WorkbookSheets, AddSheetHandsOutABoundWorksheet) {
    Instance wb = workbook();
    const Value sheet = host.call(wb, "$addSheet", {Value::text(L"Data")});
    expectNoError();
    EXPECT_EQ(sheet.type(), fftObject);
    Instance ws = host.instanceOf(sheet);
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws.classId, 1003);
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 1);
    // Bound: a property read reaches the sheet and reports nothing.
    host.get(ws, "$lastRow");
    host.call(ws, "$cell", {Value::integer(1), Value::integer(1)});
    expectNoError();
}

// Integer 42 is taken as the name "42", so the text "42" is a duplicate. The kit refuses it with
// -2 and the count stays at 1.
TEST_F(WorkbookSheets, AddSheetTakesTheTextOfAnyValueAsName) {
    Instance wb = workbook();
    host.call(wb, "$addSheet", {Value::integer(42)});
    expectNoError();
    // The kit refuses a second sheet of the same name.
    host.call(wb, "$addSheet", {Value::text(L"42")});
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].code, -2);
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 1);
}

// $getSheet and $delSheet run the same check. For three sheets, 0, -1 and 4 are out of range,
// values that are not numbers count as missing, and the sheet count stays at 3 throughout.
TEST_F(WorkbookSheets, GetSheetChecksItsNumber) {
    Instance wb = bookWithSheets(3);
    struct Case {
        Value number;
        std::wstring detail;
    };
    const Case cases[] = {
        {Value::integer(0), outOfRange(3)}, {Value::integer(-1), outOfRange(3)},
        {Value::integer(4), outOfRange(3)}, {Value::text(L"x"), kRequired},
        {Value::binary({1, 2}), kRequired},
    };
    for (const Case& c : cases) {
        host.clearErrors();
        // callFull is used so the empty result of the failed call can be checked.
        const zxltest::CallResult r = host.callFull(wb, "$getSheet", {c.number});
        expectOneError(-102, c.detail, L"$getSheet");
        EXPECT_TRUE(r.result.isEmpty());
        host.clearErrors();
        host.call(wb, "$delSheet", {c.number});
        expectOneError(-102, c.detail, L"$delSheet");
    }
    host.clearErrors();
    // Calling with no parameter at all gives the same "required" detail.
    host.call(wb, "$getSheet");
    expectOneError(-102, kRequired, L"$getSheet");
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 3);

    host.clearErrors();
    EXPECT_TRUE(host.instanceOf(host.call(wb, "$getSheet", {Value::integer(3)})));
    // The text "2" is read as the number 2 and accepted.
    EXPECT_TRUE(host.instanceOf(host.call(wb, "$getSheet", {Value::text(L"2")})));
    expectNoError();
}

TEST_F(WorkbookSheets, GetSheetOnABookWithoutSheets) {
    Instance wb = workbook();
    host.call(wb, "$getSheet", {Value::integer(1)});
    expectOneError(-102, outOfRange(0), L"$getSheet");
}

// Each $getSheet call creates a new instance, but both instances see the same sheet, so rows
// written through the book show up in both.
TEST_F(WorkbookSheets, TwoGetsGiveTwoInstancesOfOneSheet) {
    Instance wb = bookWithSheets(1);
    Instance a = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(1)}));
    Instance b = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(1)}));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The fifth parameter picks the sheet to fill, here sheet 1. It comes after style 0 and an
    // empty header and format row.
    host.call(wb, "$populateFromList",
              {Value::list({{L"n", fftInteger}}, {{Value::integer(1)}, {Value::integer(2)}}),
               Value::integer(0), Value::empty(), Value::empty(), Value::integer(1)});
    EXPECT_EQ(host.get(a, "$lastRow").asInt(), host.get(b, "$lastRow").asInt());
    EXPECT_GT(host.get(a, "$lastRow").asInt(), 0);
}

TEST_F(WorkbookSheets, DelSheetMovesLaterSheetsDown) {
    Instance wb = bookWithSheets(2);
    Instance second = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(2)}));
    Instance first = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(1)}));
    // Give the second sheet content so it can be recognised.
    host.call(wb, "$populateFromList",
              {Value::list({{L"n", fftInteger}}, {{Value::integer(1)}, {Value::integer(2)}}),
               Value::integer(0), Value::empty(), Value::empty(), Value::integer(2)});
    // Recorded before the deletion so the sheet can be recognised afterwards by its last row.
    const qlong secondLastRow = host.get(second, "$lastRow").asInt();

    // On success $delSheet returns boolean true, and the old sheet 2 becomes sheet 1.
    const Value deleted = host.call(wb, "$delSheet", {Value::integer(1)});
    EXPECT_EQ(deleted.type(), fftBoolean);
    EXPECT_TRUE(deleted.asBool());
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 1);
    Instance now = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(1)}));
    EXPECT_EQ(host.get(now, "$lastRow").asInt(), secondLastRow);
    EXPECT_EQ(host.get(second, "$lastRow").asInt(), secondLastRow) << "still bound to its sheet";
    expectNoError();

    // The worksheet of the deleted sheet answers as an unbound one.
    host.call(first, "$cell", {Value::integer(1), Value::integer(1)});
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].detail, L"Internal Error.  Object dependencies are not setup.");
}

// When the second parameter is a live worksheet, passed as an object or as a reference, $addSheet
// copies that worksheet's sheet. Any other value gives an empty sheet and raises no error.
TEST_F(WorkbookSheets, AddSheetCopiesOnlyABoundLiveWorksheet) {
    Instance wb = workbook();
    // The book has no sheets yet, and afterwards sheet 1 holds the three values, so this call
    // created the sheet.
    host.call(
        wb, "$populateFromList",
        {Value::list({{L"n", fftInteger}}, {{Value::integer(5)}, {Value::integer(6)}, {Value::integer(7)}})});
    Instance source = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(1)}));
    const qlong sourceLastRow = host.get(source, "$lastRow").asInt();
    ASSERT_GT(sourceLastRow, 0);

    Instance copy =
        host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"Copy"), Value::object(source)}));
    EXPECT_EQ(host.get(copy, "$lastRow").asInt(), sourceLastRow);
    Instance viaRef =
        host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"Ref"), Value::objref(source)}));
    EXPECT_EQ(host.get(viaRef, "$lastRow").asInt(), sourceLastRow);

    // Anything else as the second parameter gives an empty sheet.
    const qlong emptyLastRow =
        host.get(host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"Empty")})), "$lastRow").asInt();
    // The rest of the test can only tell copied sheets from empty ones if their $lastRow values
    // differ.
    ASSERT_NE(emptyLastRow, sourceLastRow);
    Instance format = host.instanceOf(host.call(wb, "$addFormat"));
    // A fresh instance of the worksheet class that is bound to no sheet.
    Instance unbound = host.create(1003);
    const Value others[] = {Value::integer(1), Value::object(format), Value::object(unbound), Value::empty()};
    // n gives the sheets the unique names E1 to E4 and labels any failing case.
    int n = 0;
    for (const Value& other : others) {
        Instance ws =
            host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"E" + std::to_wstring(++n)), other}));
        ASSERT_TRUE(ws);
        EXPECT_EQ(host.get(ws, "$lastRow").asInt(), emptyLastRow) << n;
    }
    expectNoError();

    // A worksheet whose sheet was deleted counts as unbound.
    host.call(wb, "$delSheet", {Value::integer(1)});
    Instance fromDeleted =
        host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"FromDeleted"), Value::object(source)}));
    ASSERT_TRUE(fromDeleted);
    EXPECT_EQ(host.get(fromDeleted, "$lastRow").asInt(), emptyLastRow);
    expectNoError();
}

// Without a name, $addSheet fails its own parameter check with -102. Names the kit refuses give
// -2, a fixed prefix followed by the kit's reason, and an empty result, and the sheet count stays
// at 1.
TEST_F(WorkbookSheets, AddSheetFailures) {
    Instance wb = bookWithSheets(1);
    host.call(wb, "$addSheet");
    expectOneError(-102, L"First parameter, sheetName, is required.", L"$addSheet");

    // Names the kit refuses: a duplicate (ignoring case) and forbidden characters.
    for (const wchar_t* name : {L"s1", L"a[b]", L"", L"This name is far too long for a sheet"}) {
        // The empty name and the over-long name are refused too. Clearing before each name makes
        // every pass count only its own error.
        host.clearErrors();
        const zxltest::CallResult r = host.callFull(wb, "$addSheet", {Value::text(name)});
        ASSERT_EQ(host.errors().size(), 1u) << wideToUtf8(name);
        const ErrorCall& e = host.errors()[0];
        EXPECT_EQ(e.code, -2);
        EXPECT_EQ(e.method, L"$addSheet");
        const std::wstring prefix = L"Worksheet object returned empty. Error: ";
        ASSERT_EQ(e.detail.compare(0, prefix.size(), prefix), 0) << wideToUtf8(e.detail);
        EXPECT_GT(e.detail.size(), prefix.size()) << "ends with the kit's reason";
        EXPECT_TRUE(r.result.isEmpty());
    }
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 1);
}

}  // namespace
}  // namespace wbtest
