// Column widths, row heights, merges, breaks, split, groups, clearing, and
// inserting and removing rows and columns, as the script sees them.
#include "worksheet_fixture.h"

namespace sheettest {
namespace {

// A column gives the same width whether it is named by letter or by number. $setCol changes only
// the columns it names.
TEST_F(SheetTest, ColumnWidthsAcrossLettersAndNumbers) {
    const Value widthA = host.call(sheet, "$colWidth", {T(L"A")});
    EXPECT_EQ(widthA.type(), fftNumber);
    EXPECT_EQ(host.call(sheet, "$colWidth", {I(1)}).asNumber(), widthA.asNumber());

    const Value ok = host.call(sheet, "$setCol", {T(L"B"), T(L"D"), Value::number(20)});
    EXPECT_EQ(describe(ok), "Boolean true");
    for (qlong col : {2, 3, 4})
        EXPECT_NEAR(host.call(sheet, "$colWidth", {I(col)}).asNumber(), 20, 0.01) << col;
    // Column 5 (E) lies outside B–D and keeps the default width that A has.
    EXPECT_NEAR(host.call(sheet, "$colWidth", {I(5)}).asNumber(), widthA.asNumber(), 0.01);

    const Value px = host.call(sheet, "$colPixWidth", {T(L"C")});
    EXPECT_EQ(px.type(), fftInteger);
    // C was widened to 20 and E was not, so C must be wider in pixels.
    EXPECT_GT(px.asInt(), host.call(sheet, "$colPixWidth", {T(L"E")}).asInt());
    expectNoError();
}

TEST_F(SheetTest, WidthAndHeightTakeAnyValueAsANumber) {
    // A width given as text "15" is read as a number.
    EXPECT_TRUE(host.call(sheet, "$setCol", {I(1), I(1), T(L"15")}).asBool());
    EXPECT_NEAR(host.call(sheet, "$colWidth", {I(1)}).asNumber(), 15, 0.01);
    EXPECT_TRUE(host.call(sheet, "$setRow", {I(3), I(30)}).asBool());
    EXPECT_NEAR(host.call(sheet, "$rowHeight", {I(3)}).asNumber(), 30, 0.01);
    const Value px = host.call(sheet, "$rowPixHeight", {I(3)});
    EXPECT_EQ(px.type(), fftInteger);
    // 30 points at 96/72 pixels per point gives 40 pixels.
    EXPECT_EQ(px.asInt(), 40) << "30 points at 96 dpi";
    expectNoError();
}

// A format is accepted whether it comes from a cell's $cellFormat (not tied to the book) or from
// the book, and whether it is passed as an object or an objref.
TEST_F(SheetTest, SetRowAndSetColTakeFormatObjectsBoundOrNot) {
    Instance format = host.instanceOf(host.call(book, "$addFormat"));
    Instance plain = cell(1, 1);
    Instance unbound = host.instanceOf(host.get(plain, "$cellFormat"));
    ASSERT_TRUE(unbound);
    EXPECT_TRUE(host.call(sheet, "$setRow", {I(2), Value::number(25), Value::object(unbound)}).asBool());
    EXPECT_NEAR(host.call(sheet, "$rowHeight", {I(2)}).asNumber(), 25, 0.01);
    EXPECT_TRUE(
        host.call(sheet, "$setRow", {I(4), Value::number(18), Value::objref(format), Value::boolean(true)})
            .asBool());
    EXPECT_TRUE(
        host.call(sheet, "$setCol", {I(6), I(7), Value::number(9), Value::object(format), I(5)}).asBool());
    expectNoError();
}

// Values the kit refuses are passed on as its answer: width -1 for column 300, and false for row
// 0. No script error is raised, but the book's own error text is no longer "ok".
TEST_F(SheetTest, SizesOutsideTheSheetGiveTheKitsAnswer) {
    const Value beyond = host.call(sheet, "$colWidth", {I(300)});
    EXPECT_EQ(beyond.type(), fftNumber);
    EXPECT_EQ(beyond.asNumber(), -1);
    EXPECT_EQ(describe(host.call(sheet, "$setRow", {I(0), Value::number(10)})), "Boolean false");
    EXPECT_EQ(describe(host.call(sheet, "$insertRow", {I(0), I(0)})), "Boolean false");
    expectNoError("a kit failure is not reported");
    EXPECT_NE(bookError(), "ok");
}

// The merge covers rows 2–3 and columns B–D. Asking from C3 writes 2, 3, 2, 4 into parameters 2–5
// and marks them changed, while row stays untouched.
TEST_F(SheetTest, GetMergeWritesTheBlockBack) {
    EXPECT_TRUE(host.call(sheet, "$setMerge", {I(2), I(3), T(L"B"), I(4)}).asBool());
    CallResult inside = host.callFull(sheet, "$getMerge", {I(3), T(L"C"), I(0), I(0), I(0), I(0)});
    EXPECT_EQ(describe(inside.result), "Boolean true");
    ASSERT_EQ(inside.params.size(), 6u);
    const qlong expected[] = {2, 3, 2, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(describe(inside.params[2 + i]), "Integer " + std::to_string(expected[i])) << i;
        EXPECT_TRUE(inside.changed[2 + i]) << i;
    }
    EXPECT_FALSE(inside.changed[0]);

    // For a cell outside any merge, false is answered and the four text parameters are left
    // unchanged.
    CallResult outside = host.callFull(sheet, "$getMerge", {I(5), I(5), T(L"a"), T(L"b"), T(L"c"), T(L"d")});
    EXPECT_EQ(describe(outside.result), "Boolean false");
    EXPECT_EQ(narrow(outside.params[2].asText()), "a");
    for (int i = 2; i < 6; ++i) EXPECT_FALSE(outside.changed[i]);

    // Any cell of a merge removes it. A second $delMerge on the same cell then answers false.
    EXPECT_TRUE(host.call(sheet, "$delMerge", {I(3), T(L"D")}).asBool());
    EXPECT_FALSE(host.call(sheet, "$getMerge", {I(2), I(2), I(0), I(0), I(0), I(0)}).asBool());
    EXPECT_FALSE(host.call(sheet, "$delMerge", {I(3), T(L"D")}).asBool());
    expectNoError();
}

// Breaks and groups answer true even when the flag is not a Boolean. $split and $clearPrintArea
// return no result.
TEST_F(SheetTest, BreaksGroupsAndSplitAnswerAsDeclared) {
    const struct {
        const char* method;
        std::vector<Value> params;
        std::string result;
    } cases[] = {
        {"$setHorzPageBreak", {I(10)}, "Boolean true"},
        {"$setHorzPageBreak", {I(10), Value::boolean(false)}, "Boolean true"},
        {"$setVertPageBreak", {T(L"C")}, "Boolean true"},
        {"$setVertPageBreak", {T(L"C"), I(0)}, "Boolean true"},
        {"$groupRows", {I(2), I(5)}, "Boolean true"},
        {"$groupRows", {I(7), I(8), Value::boolean(false)}, "Boolean true"},
        {"$groupCols", {T(L"B"), T(L"C"), T(L"not a flag")}, "Boolean true"},
        {"$split", {I(2), T(L"B")}, "no result"},
        {"$clearPrintArea", {}, "no result"},
    };
    for (const auto& c : cases) {
        CallResult r = host.callFull(sheet, c.method, c.params);
        EXPECT_EQ(r.hasResult ? describe(r.result) : "no result", c.result) << c.method;
    }
    expectNoError();
}

// $clear with no parameters covers 65536 rows by 256 columns in both formats. In an xlsx book,
// cells beyond that block keep their values.
TEST_F(SheetTest, ClearDefaultsCoverAnXlsSheetOnly) {
    for (qshort type : {kXls, kXlsx}) {
        useBookType(type);
        host.set(cell(1, 1), "$value", I(1));
        host.set(cell(65536, 256), "$value", I(2));
        if (type == kXlsx) {
            host.set(cell(65537, 1), "$value", I(3));
            host.set(cell(1, 257), "$value", I(4));
        }
        CallResult r = host.callFull(sheet, "$clear");
        EXPECT_FALSE(r.hasResult);
        // A cleared cell reads back as empty Character.
        EXPECT_EQ(describe(host.get(cell(1, 1), "$value")), "Character ") << type;
        EXPECT_EQ(describe(host.get(cell(65536, 256), "$value")), "Character ") << type;
        if (type == kXlsx) {
            EXPECT_EQ(host.get(cell(65537, 1), "$value").asInt(), 3);
            EXPECT_EQ(host.get(cell(1, 257), "$value").asInt(), 4);
        }
        expectNoError();
    }
}

// Rows 1–4 of column B get 1 to 4.
TEST_F(SheetTest, ClearTakesDefaultsForUnreadableRows) {
    for (qlong row = 1; row <= 4; ++row) host.set(cell(row, 2), "$value", I(row));
    // An unreadable first row falls back to the first row; the block ends at row 2.
    host.call(sheet, "$clear", {Value::date(2020, 1, 1), I(2), T(L"B"), T(L"B")});
    EXPECT_EQ(describe(host.get(cell(1, 2), "$value")), "Character ");
    EXPECT_EQ(describe(host.get(cell(2, 2), "$value")), "Character ");
    EXPECT_EQ(host.get(cell(3, 2), "$value").asInt(), 3);
    // The row starting at 4 is cleared and row 3 above it keeps its value.
    host.call(sheet, "$clear", {I(4), T(L"x"), I(2), I(2)});
    EXPECT_EQ(host.get(cell(3, 2), "$value").asInt(), 3);
    EXPECT_EQ(describe(host.get(cell(4, 2), "$value")), "Character ");
    expectNoError();
}

// Inserting rows 1–2 moves A1 to A3, and removing row 1 brings it to A2. Removing AA–AB moves AC
// to AA. Inserting columns A–C then moves AA to AD and A2 to D2.
TEST_F(SheetTest, InsertAndRemoveMoveCells) {
    host.set(cell(1, 1), "$value", T(L"top"));
    EXPECT_TRUE(host.call(sheet, "$insertRow", {I(1), I(2)}).asBool());
    EXPECT_EQ(narrow(host.get(cell(3, 1), "$value").asText()), "top");
    EXPECT_TRUE(host.call(sheet, "$removeRow", {I(1), I(1)}).asBool());
    EXPECT_EQ(narrow(host.get(cell(2, 1), "$value").asText()), "top");

    host.set(cell(1, Value::text(L"AC")), "$value", T(L"right"));
    EXPECT_TRUE(host.call(sheet, "$removeCol", {T(L"AA"), T(L"AB")}).asBool());
    EXPECT_EQ(narrow(host.get(cell(1, Value::text(L"AA")), "$value").asText()), "right");
    EXPECT_TRUE(host.call(sheet, "$insertCol", {I(1), T(L"C")}).asBool());
    EXPECT_EQ(narrow(host.get(cell(1, Value::text(L"AD")), "$value").asText()), "right");
    EXPECT_EQ(narrow(host.get(cell(2, 4), "$value").asText()), "top");
    expectNoError();
}

}  // namespace
}  // namespace sheettest
