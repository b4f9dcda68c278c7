// Every refusal of the worksheet's parameter rules: code -102, the detail
// text, the method name, no result, and a sheet left as it was.
#include "worksheet_fixture.h"

namespace sheettest {
namespace {

// One refused call: the method name, the parameters passed, and the exact detail text the error
// must carry.
struct Refusal {
    const char* method;
    std::vector<Value> params;
    std::wstring detail;
};

// The shared ending of every "Unknown ... parameter" detail, naming the two types a column
// parameter accepts.
const std::wstring kUnknownTail = L".  Acceptable types are Integer and Character.";

// Builds the expected detail for a column parameter of a type it does not accept. An empty name
// drops the ", name" part. For example, unknownCol(L"third", L"colFirst") gives "Unknown third
// parameter, colFirst.  Acceptable types are Integer and Character.", while unknownCol(L"second",
// L"") gives "Unknown second parameter.  Acceptable types are Integer and Character.".
std::wstring unknownCol(const std::wstring& ordinal, const std::wstring& name) {
    return L"Unknown " + ordinal + L" parameter" + (name.empty() ? L"" : L", " + name) + kUnknownTail;
}

// Each entry expects the detail for the first parameter that fails, in order. A row that cannot be
// read, such as text "x", "1.5" or a date, is reported as missing ("is required"). A column of the
// wrong kind is reported as "Unknown".
std::vector<Refusal> refusals() {
    // A date is neither Integer nor Character, so it serves as an unreadable row.
    const Value date = Value::date(2020, 1, 2);
    // $getMerge needs the four block parameters after row and col. The table gives this text for
    // two parameters and also for five, so a partial set is refused as well.
    const std::wstring insufficient =
        L"Insufficient parameters.  rowFirst, rowLast, colFirst and colLast must all be passed.";
    // The same blank-name text is shared by $setNamedRange and $delNamedRange when the name is
    // empty text.
    const std::wstring blankName = L"Invalid First parameter. Name cannot be blank.";
    std::vector<Refusal> r = {
        {"$cell", {}, L"First parameter, row, is required."},
        {"$cell", {T(L"x"), I(1)}, L"First parameter, row, is required."},
        {"$cell", {T(L"1.5"), I(1)}, L"First parameter, row, is required."},
        {"$cell", {date, I(1)}, L"First parameter, row, is required."},
        {"$cell", {I(1)}, L"Second parameter, col, is required."},
        {"$cell", {I(1), N(2)}, unknownCol(L"second", L"")},
        {"$cell", {I(1), I(0)}, unknownCol(L"second", L"")},
        {"$cell", {I(1), T(L"b")}, unknownCol(L"second", L"")},
        {"$cell", {I(1), T(L"ABC")}, unknownCol(L"second", L"")},
        {"$cell", {I(1), Value::boolean(true)}, unknownCol(L"second", L"")},
        {"$colWidth", {}, L"First parameter, col, is required."},
        {"$colWidth", {N(1)}, unknownCol(L"first", L"")},
        {"$colPixWidth", {}, L"First parameter, col, is required."},
        {"$colPixWidth", {I(-3)}, unknownCol(L"first", L"")},
        {"$rowHeight", {}, L"First parameter, row, is required."},
        {"$rowHeight", {T(L"12a")}, L"First parameter, row, is required."},
        {"$rowPixHeight", {}, L"First parameter, row, is required."},
        {"$setCol", {}, L"First parameter, colFirst, is required."},
        {"$setCol", {N(1)}, unknownCol(L"first", L"")},
        {"$setCol", {I(1)}, L"Second parameter, colLast, is required."},
        {"$setCol", {I(1), T(L"a")}, unknownCol(L"second", L"")},
        {"$setCol", {I(1), I(2)}, L"Third parameter, width, is required."},
        {"$setCol", {I(1), I(2), N(20), I(3)}, L"Fourth parameter, format, is unrecognized."},
        {"$setCol", {I(1), I(2), N(20), T(L"format")}, L"Fourth parameter, format, is unrecognized."},
        {"$setRow", {}, L"First parameter, row, is required."},
        {"$setRow", {I(1)}, L"Second parameter, height, is required."},
        {"$setRow", {I(1), N(20), N(3)}, L"Third parameter, format, is unrecognized."},
        {"$getMerge", {}, L"First parameter, row, is required."},
        {"$getMerge", {I(1)}, L"Second parameter, col, is required."},
        {"$getMerge", {I(1), N(1)}, unknownCol(L"second", L"")},
        {"$getMerge", {I(1), I(1)}, insufficient},
        {"$getMerge", {I(1), I(1), I(0), I(0), I(0)}, insufficient},
        {"$setMerge", {}, L"First parameter, rowFirst, is required."},
        {"$setMerge", {I(1)}, L"Second parameter, rowLast, is required."},
        {"$setMerge", {I(1), I(2)}, L"Third parameter, colFirst, is required."},
        {"$setMerge", {I(1), I(2), N(1)}, unknownCol(L"third", L"colFirst")},
        {"$setMerge", {I(1), I(2), I(1)}, L"Fourth parameter, colLast, is required."},
        {"$setMerge", {I(1), I(2), I(1), T(L"")}, unknownCol(L"fourth", L"colLast")},
        {"$delMerge", {}, L"First parameter, row, is required."},
        {"$delMerge", {I(1)}, L"Second parameter, col, is required."},
        {"$delMerge", {I(1), Value::boolean(true)}, unknownCol(L"second", L"col")},
        {"$setHorzPageBreak", {}, L"First parameter, row, is required."},
        {"$setVertPageBreak", {}, L"First parameter, col, is required."},
        {"$setVertPageBreak", {N(1)}, unknownCol(L"first", L"col")},
        {"$split", {}, L"First parameter, row, is required."},
        {"$split", {I(1)}, L"Second parameter, col, is required."},
        {"$split", {I(1), I(0)}, unknownCol(L"second", L"col")},
        {"$groupRows", {}, L"First parameter, rowFirst, is required."},
        {"$groupRows", {I(1)}, L"Second parameter, rowLast, is required."},
        {"$groupCols", {}, L"First parameter, firstCol, is required."},
        {"$groupCols", {N(1)}, unknownCol(L"first", L"firstCol")},
        {"$groupCols", {I(1)}, L"Second parameter, lastCol, is required."},
        {"$groupCols", {I(1), T(L"1")}, unknownCol(L"second", L"lastCol")},
        {"$clear", {I(1), I(2), N(3)}, unknownCol(L"third", L"colFirst")},
        {"$clear", {I(1), I(2), I(1), I(0)}, unknownCol(L"fourth", L"colLast")},
        {"$setPrintRepeatRows", {}, L"First parameter, rowFirst, is required."},
        {"$setPrintRepeatRows", {I(1)}, L"Second parameter, rowLast, is required."},
        {"$setPrintRepeatCols", {}, L"First parameter, colFirst, is required."},
        {"$setPrintRepeatCols", {N(1)}, unknownCol(L"first", L"colFirst")},
        {"$setPrintRepeatCols", {I(1)}, L"Second parameter, colLast, is required."},
        {"$setPrintRepeatCols", {I(1), N(2)}, unknownCol(L"second", L"colLast")},
        {"$setPrintArea", {}, L"First parameter, rowFirst, is required."},
        {"$setPrintArea", {I(1)}, L"Second parameter, rowLast, is required."},
        {"$setPrintArea", {I(1), I(2)}, L"Third parameter, colFirst, is required."},
        {"$setPrintArea", {I(1), I(2), N(1)}, unknownCol(L"third", L"colFirst")},
        {"$setPrintArea", {I(1), I(2), I(1)}, L"Fourth parameter, colLast, is required."},
        {"$setPrintArea", {I(1), I(2), I(1), N(2)}, unknownCol(L"fourth", L"colLast")},
        {"$setNamedRange", {}, L"First parameter, name, is required."},
        {"$setNamedRange", {T(L"")}, blankName},
        {"$setNamedRange", {T(L"Sales")}, L"Second parameter, rowFirst, is required."},
        {"$setNamedRange", {T(L"Sales"), I(1)}, L"Third parameter, rowLast, is required."},
        {"$setNamedRange", {T(L"Sales"), I(1), I(3)}, L"Fourth parameter, colFirst, is required."},
        {"$setNamedRange", {T(L"Sales"), I(1), I(3), N(1)}, unknownCol(L"fourth", L"colFirst")},
        {"$setNamedRange", {T(L"Sales"), I(1), I(3), I(2)}, L"Fifth parameter, colLast, is required."},
        {"$setNamedRange", {T(L"Sales"), I(1), I(3), I(2), N(3)}, unknownCol(L"fifth", L"colLast")},
        {"$delNamedRange", {}, L"First parameter, name, is required."},
        {"$delNamedRange", {T(L"")}, blankName},
    };
    // Both row methods take the same two row parameters, so each gets the same two
    // missing-parameter entries.
    for (const char* method : {"$insertRow", "$removeRow"}) {
        r.push_back({method, {}, L"First parameter, rowFirst, is required."});
        r.push_back({method, {I(1)}, L"Second parameter, rowLast, is required."});
    }
    // Both column methods get four entries each: a missing and a wrongly typed colFirst, then the
    // same for colLast.
    for (const char* method : {"$insertCol", "$removeCol"}) {
        r.push_back({method, {}, L"First parameter, colFirst, is required."});
        r.push_back({method, {N(1)}, unknownCol(L"first", L"colFirst")});
        r.push_back({method, {I(1)}, L"Second parameter, colLast, is required."});
        r.push_back({method, {I(1), T(L"a1")}, unknownCol(L"second", L"colLast")});
    }
    return r;
}

// Seeds A1 with 42 before taking the instance baseline, so a refused call that cleared or moved
// cells would show up in the final check.
TEST_F(SheetTest, EveryRefusedParameterReportsItsTextAndLeavesTheSheetAlone) {
    host.set(cell(1, 1), "$value", Value::integer(42));
    const std::size_t instances = host.instanceCount();
    for (const Refusal& r : refusals()) {
        // The label carries the method and the expected detail into every failure message, so a
        // failing entry can be picked out of the table.
        const std::string label = std::string(r.method) + " / " + narrow(r.detail);
        // The full call gives the answer and whether a result was returned. Each refusal must
        // answer 0 and return nothing.
        CallResult result = host.callFull(sheet, r.method, r.params);
        EXPECT_EQ(result.answer, 0) << label;
        EXPECT_FALSE(result.hasResult) << label;
        // Each refused call must raise exactly one error. The ASSERT stops the test before
        // errors()[0] is read if the count differs.
        ASSERT_EQ(host.errors().size(), 1u) << label;
        const ErrorCall& e = host.errors()[0];
        EXPECT_EQ(e.code, -102) << label;
        EXPECT_EQ(narrow(e.message), "Invalid parameters") << label;
        EXPECT_EQ(narrow(e.detail), narrow(r.detail)) << label;
        EXPECT_EQ(narrow(e.method), r.method) << label;
        // The error goes to the workbook that owns the sheet, not to the sheet instance the call
        // was made on.
        EXPECT_EQ(e.target, book) << label << ": failures reach the workbook's $error";
        // Emptying the error list here lets the next entry count from zero. Without it, the second
        // entry would already see two errors and fail the ASSERT above.
        host.clearErrors();
    }
    // Nothing was cleared, removed or handed out by the refused calls.
    EXPECT_EQ(host.get(cell(1, 1), "$value").asInt(), 42);
    // After the refused calls and the read of A1 above, exactly one instance more than the
    // baseline is expected.
    EXPECT_EQ(host.instanceCount(), instances + 1);
}

// A font passes the object check but is not a format, so $setCol refuses the fourth parameter. The
// widths of B to D must then stay as they were.
TEST_F(SheetTest, SetColWithAFontObjectAsFormatIsRefused) {
    // A font taken from the book is passed where $setCol expects a format.
    Instance font = host.instanceOf(host.call(book, "$addFont"));
    // Clears whatever creating the font reported, so expectOneError sees only the $setCol refusal.
    host.clearErrors();
    // Column 2 is B, the first column of the refused range. Its width is read before the call and
    // compared after it.
    const Value width = host.call(sheet, "$colWidth", {Value::integer(2)});
    host.call(sheet, "$setCol",
              {Value::text(L"B"), Value::text(L"D"), Value::number(40), Value::object(font)});
    expectOneError(-102, L"Fourth parameter, format, is unrecognized.", L"$setCol");
    EXPECT_EQ(host.call(sheet, "$colWidth", {Value::integer(2)}).asNumber(), width.asNumber());
}

// Ids that are not in the method table are answered with 0 and no result, and no error is raised
// for them.
TEST_F(SheetTest, MethodIdsOutsideTheTableReportNothing) {
    for (qlong id : {2999, 3027, 3050, 0}) {
        CallResult result = host.callId(sheet, id, {Value::integer(1), Value::integer(1)});
        EXPECT_EQ(result.answer, 0) << id;
        EXPECT_FALSE(result.hasResult) << id;
    }
    expectNoError();
}

}  // namespace
}  // namespace sheettest
