// List transfer reads lists in place and skips needless kit questions; what a
// script can see must stay as if every cell were copied and asked in full:
// the kit's last answer ($errorMessage) after the call, the parameter list and
// the result list.
#include <cmath>
#include <limits>

#include "workbook_fixture.h"

namespace wbtest {
namespace {

class WorkbookListsOrder : public WorkbookTest {
protected:
    std::string lastKitAnswer(const Instance& wb) { return host.get(wb, "$errorMessage").asUtf8(); }

    // The kit's answer after a call that only succeeded.
    std::string plainSuccess() {
        Instance wb = workbook(kXlsx);
        host.call(wb, "$populateFromList", {Value::list({{L"n", fftInteger}}, {{Value::integer(1)}})});
        return lastKitAnswer(wb);
    }

    static Value nan() { return Value::number(std::numeric_limits<double>::quiet_NaN()); }
};

TEST_F(WorkbookListsOrder, LastKitAnswerIsThatOfTheLastCellDownTheLastColumn) {
    const std::string refusedNumber = "a number cell cannot hold NaN or infinity";
    const std::string ok = plainSuccess();
    ASSERT_NE(ok, refusedNumber);
    const Value unwritten = Value::list({{L"x", fftInteger}});  // a List cell writes nothing
    struct Case {
        const char* name;
        Value list;
        std::string expected;
        std::wstring refusedCell;  // as the "$error" detail names it
    };
    const std::vector<Column> cols = {{L"a", fftNumber}, {L"b", fftNumber}};
    const Case cases[] = {
        // Column by column the last write is B1: refused.
        {"B2 unwritten, B1 refused",
         Value::list(cols, {{Value::number(1), nan()}, {Value::number(2), unwritten}}), refusedNumber,
         L"row 1, column 2"},
        // A2 is refused, but B1 and B2 are written after it.
        {"A2 refused", Value::list(cols, {{Value::number(1), Value::number(3)}, {nan(), Value::number(4)}}),
         ok, L"row 2, column 1"},
        {"last cell refused",
         Value::list(cols, {{Value::number(1), Value::number(3)}, {Value::number(2), nan()}}), refusedNumber,
         L"row 2, column 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.clearErrors();
        Instance wb = workbook(kXlsx);
        host.call(wb, "$populateFromList", {c.list});
        expectOneError(-2,
                       L"Unable to write the value at " + c.refusedCell + L".  Error: " + wide(refusedNumber),
                       L"$populateFromList");
        EXPECT_EQ(lastKitAnswer(wb), c.expected);
    }
}

TEST_F(WorkbookListsOrder, ExtractReadsEveryKindOfLastCellAsInFull) {
    datestamptype none;  // no part known: written as a blank cell carrying a date format
    struct Case {
        const char* name;
        Value last;
        ffttype readAs;
    };
    const Case cases[] = {
        // Its number is asked for (and refused), then unpacked as serial 0.
        {"blank date cell", Value::date(none, dpDate), fftDate},
        {"text", Value::text(L"t"), fftCharacter},
        {"number", Value::number(2.5), fftNumber},
        {"boolean", Value::boolean(true), fftBoolean},
    };
    const std::string ok = plainSuccess();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Instance wb = workbook(kXlsx);
        host.call(wb, "$populateFromList",
                  {Value::list({{L"a", fftInteger}, {L"b", fftCharacter}}, {{Value::integer(1), c.last}})});
        expectNoError();
        const Value back = host.call(wb, "$extractList", {Value::integer(0)});
        ASSERT_EQ(back.rowCount(), 1);
        EXPECT_EQ(back.cell(1, 1).asInt(), 1);
        EXPECT_EQ(back.colType(2), c.readAs);
        EXPECT_EQ(back.cell(1, 2).type(), c.readAs);
        EXPECT_EQ(lastKitAnswer(wb), ok);
    }
}

TEST_F(WorkbookListsOrder, ListParameterAndResultComeBackWhole) {
    Instance wb = workbook(kXlsx);
    std::vector<std::vector<Value>> rows;
    for (int r = 1; r <= 50; ++r)
        rows.push_back(
            {Value::integer(r), Value::text(L"row " + std::to_wstring(r)), Value::number(r + 0.5)});
    const Value list = Value::list({{L"n", fftInteger}, {L"t", fftCharacter}, {L"x", fftNumber}}, rows);
    const zxltest::CallResult call = host.callFull(wb, "$populateFromList", {list});
    expectNoError();
    // The list the script passed is still its own after the call.
    ASSERT_EQ(call.params.size(), 1u);
    const Value& passed = call.params[0];
    ASSERT_EQ(passed.rowCount(), 50);
    EXPECT_EQ(passed.cell(50, 2).asText(), L"row 50");
    EXPECT_FALSE(call.changed[0]);

    // Two results of the same book are separate lists with the same cells.
    const Value first = host.call(wb, "$extractList", {Value::integer(0)});
    const Value second = host.call(wb, "$extractList", {Value::integer(1)});
    ASSERT_EQ(first.rowCount(), 50);
    ASSERT_EQ(second.rowCount(), 49);
    for (int r = 1; r <= 50; ++r) {
        EXPECT_EQ(first.cell(r, 1).asInt(), r);
        EXPECT_EQ(first.cell(r, 2).asText(), L"row " + std::to_wstring(r));
        EXPECT_EQ(first.cell(r, 3).asNumber(), r + 0.5);
    }
    EXPECT_EQ(second.cell(49, 2).asText(), L"row 50");
}

}  // namespace
}  // namespace wbtest
