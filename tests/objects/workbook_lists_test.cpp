// $populateFromList and $extractList: styles, sheet choice, the six modes,
// values and dates end to end.
#include <iterator>

#include "workbook_fixture.h"

namespace wbtest {
namespace {

// Fixture for the list tests: it writes single cells through the scripting host, builds a book
// around a known block of cells, and makes integer lists whose cell values show their own row and
// column.
class WorkbookLists : public WorkbookTest {
protected:
    // Fetches the cell object with $cell and then sets its $value. The assertion returns only from
    // this helper, so a cell that fails to resolve is reported but the calling test goes on.
    void setCell(const Instance& ws, qlong row, qlong col, const Value& v) {
        Instance cell = host.instanceOf(host.call(ws, "$cell", {Value::integer(row), Value::integer(col)}));
        ASSERT_TRUE(cell);
        host.set(cell, "$value", v);
    }

    // A first sheet whose used range is C3:E10: row 3 holds headers (D3 empty),
    // rows 4-10 numbers r*10+c.
    Instance bookWithBlock() {
        // A fresh workbook() has no sheets (see ExtractFailures), so the sheet added next becomes
        // sheet 1, the one $extractList reads.
        Instance wb = workbook();
        Instance ws = host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"Block")}));
        // Headers go in C3 and E3 only; D3 stays empty so that header-naming modes have to fall
        // back to the letter D for that column.
        setCell(ws, 3, 3, Value::text(L"Name"));
        setCell(ws, 3, 5, Value::text(L"Other"));
        // Each data cell holds r*10+c. For example D4 is 4*10+4 = 44 and E10 is 10*10+5 = 105,
        // which are the values the mode tests look for.
        for (int r = 4; r <= 10; ++r)
            for (int c = 3; c <= 5; ++c) setCell(ws, r, c, Value::integer(r * 10 + c));
        // Drops any errors left by setup, so a test's expectNoError or expectOneError counts only
        // what the test itself causes.
        host.clearErrors();
        return wb;
    }

    Value extract(const Instance& wb, std::vector<Value> params) {
        return host.call(wb, "$extractList", params);
    }

    // Builds columns c1..cN, all fftInteger, where cell (r, c) holds r*1000+c. For example
    // intList(2, 2) holds 1001, 1002, 2001, 2002.
    static Value intList(int rows, int cols = 1) {
        std::vector<Column> columns;
        for (int c = 1; c <= cols; ++c) columns.push_back({L"c" + std::to_wstring(c), fftInteger});
        std::vector<std::vector<Value>> cells;
        for (int r = 1; r <= rows; ++r) {
            cells.emplace_back();
            for (int c = 1; c <= cols; ++c) cells.back().push_back(Value::integer(r * 1000 + c));
        }
        return Value::list(columns, cells);
    }
};

// ---- $populateFromList --------------------------------------------------------------------------------

TEST_F(WorkbookLists, ValuesOfEveryTypeComeBack) {
    Instance wb = workbook();
    // Covers a character outside the Basic Multilingual Plane, an empty text, the 32-bit integer
    // minimum (written as -2147483647 - 1 so the literal stays an int), and a Number too large for
    // 32 bits.
    const Value list = Value::list(
        {{L"text", fftCharacter}, {L"int", fftInteger}, {L"num", fftNumber}, {L"flag", fftBoolean}},
        {{Value::text(L"a\U0001F600"), Value::integer(7), Value::number(7.25), Value::boolean(true)},
         {Value::text(L""), Value::integer(-2147483647 - 1), Value::number(3000000000.0),
          Value::boolean(false)}});
    // Style 1 writes the list's column names as a header row above the data.
    host.call(wb, "$populateFromList", {list, Value::integer(1)});
    expectNoError();
    // Mode 2 takes the first used row as column names, so the names written by style 1 come back
    // as colName and only the 2 data rows are counted.
    const Value back = extract(wb, {Value::integer(2)});
    ASSERT_EQ(back.rowCount(), 2);
    ASSERT_EQ(back.colCount(), 4);
    EXPECT_EQ(back.colName(1), L"text");
    EXPECT_EQ(back.colType(2), fftInteger);
    EXPECT_EQ(back.colType(3), fftNumber);
    EXPECT_EQ(back.colType(4), fftBoolean);
    EXPECT_EQ(back.cell(1, 1).asText(), L"a\U0001F600");
    EXPECT_EQ(back.cell(1, 2).type(), fftInteger);
    EXPECT_EQ(back.cell(1, 2).asInt(), 7);
    EXPECT_EQ(back.cell(1, 3).type(), fftNumber);
    EXPECT_DOUBLE_EQ(back.cell(1, 3).asNumber(), 7.25);
    EXPECT_EQ(back.cell(2, 2).type(), fftInteger);
    EXPECT_EQ(back.cell(2, 2).asInt(), -2147483647 - 1);
    EXPECT_EQ(back.cell(2, 3).type(), fftNumber);
    EXPECT_DOUBLE_EQ(back.cell(2, 3).asNumber(), 3000000000.0);
    EXPECT_TRUE(back.cell(1, 4).asBool());
    EXPECT_FALSE(back.cell(2, 4).asBool());
}

TEST_F(WorkbookLists, DatesTravelWithTheirKinds) {
    Instance wb = workbook();
    datestamptype noFlags;
    const Value list = Value::list(
        {{L"date", fftDate, dpDate}, {L"stamp", fftDate, dpDateTime}, {L"time", fftDate, dpTime}},
        {{Value::date(2021, 3, 4), Value::dateTime(2021, 3, 4, 5, 6, 7, 57), Value::time(8, 30, 15)},
         {Value::date(1999, 12, 31), Value::dateTime(2000, 1, 1, 0, 0, 1), Value::time(23, 59)}});
    (void)noFlags;
    // Written with a style 1 header and read back with mode 2, so row 1 of the result is the first
    // data row.
    host.call(wb, "$populateFromList", {list, Value::integer(1)});
    const Value back = extract(wb, {Value::integer(2)});
    ASSERT_EQ(back.rowCount(), 2);
    ASSERT_EQ(back.colCount(), 3);
    EXPECT_EQ(back.colType(1), fftDate);

    const Value d = back.cell(1, 1);
    EXPECT_EQ(d.type(), fftDate);
    EXPECT_EQ(d.subtype(), dpDate);
    EXPECT_EQ(d.asDate().year, 2021);
    EXPECT_EQ(d.asDate().month, 3);
    EXPECT_EQ(d.asDate().day, 4);

    const Value s = back.cell(1, 2);
    EXPECT_EQ(s.subtype(), dpDateTime);
    EXPECT_EQ(s.asDate().hour, 5);
    EXPECT_EQ(s.asDate().minute, 6);
    EXPECT_EQ(s.asDate().sec, 7);
    EXPECT_EQ(s.asDate().hun, 57) << "hundredths travel as milliseconds";

    const Value t = back.cell(1, 3);
    EXPECT_EQ(t.subtype(), dpTime);
    // A dpTime cell comes back with its date flag cleared, so it carries no calendar date.
    EXPECT_EQ(t.asDate().mDateOk, 0);
    EXPECT_EQ(t.asDate().hour, 8);
    EXPECT_EQ(t.asDate().minute, 30);
    EXPECT_EQ(t.asDate().sec, 15);

    EXPECT_EQ(back.cell(2, 1).asDate().year, 1999);
    EXPECT_EQ(back.cell(2, 3).asDate().minute, 59);
    expectNoError();
}

TEST_F(WorkbookLists, DateSubtypesDecideWhatIsTaken) {
    Instance wb = workbook();
    datestamptype both;
    both.year = 2020;
    both.month = 2;
    both.day = 29;
    both.hour = 13;
    both.minute = 14;
    // The value has both its date part and its time part set, so the column subtype alone decides
    // which part is written.
    both.mDateOk = both.mTimeOk = 1;
    // Subtype 6 with a date flag is a time alone; subtype 1 with a time is a date alone.
    const Value list = Value::list({{L"a", fftDate, dpTime}, {L"b", fftDate, dpDate}},
                                   {{Value::date(both, dpTime), Value::date(both, dpDate)}});
    host.call(wb, "$populateFromList", {list});
    const Value back = extract(wb, {Value::integer(0)});
    ASSERT_EQ(back.rowCount(), 1);
    // The dpTime column keeps the hour (13) from the value that also had a date, and the dpDate
    // column keeps the day (29).
    EXPECT_EQ(back.cell(1, 1).subtype(), dpTime);
    EXPECT_EQ(back.cell(1, 1).asDate().hour, 13);
    EXPECT_EQ(back.cell(1, 2).subtype(), dpDate);
    EXPECT_EQ(back.cell(1, 2).asDate().day, 29);
}

TEST_F(WorkbookLists, DateFormatsAreMadeOncePerKind) {
    Instance wb = workbook();
    // Formats belong to the book and are counted there, so they outlast the sheet replacement that
    // each call without a sheet index causes.
    const qlong formats = host.get(wb, "$formatCount").asInt();
    Value dates =
        Value::list({{L"d", fftDate, dpDate}}, {{Value::date(2020, 1, 1)}, {Value::date(2020, 1, 2)}});
    host.call(wb, "$populateFromList", {dates});
    EXPECT_EQ(host.get(wb, "$formatCount").asInt(), formats + 1);
    // Writing the same date kind a second time reuses the format made by the first call, so the
    // count stays at formats + 1.
    host.call(wb, "$populateFromList", {dates});
    EXPECT_EQ(host.get(wb, "$formatCount").asInt(), formats + 1);
    // A dpDateTime column needs a format of its own, which adds one more.
    host.call(wb, "$populateFromList",
              {Value::list({{L"s", fftDate, dpDateTime}}, {{Value::dateTime(2020, 1, 1, 1, 1, 1)}})});
    EXPECT_EQ(host.get(wb, "$formatCount").asInt(), formats + 2);
    // Integers and numbers take no format.
    host.call(wb, "$populateFromList", {intList(3, 2)});
    EXPECT_EQ(host.get(wb, "$formatCount").asInt(), formats + 2);
}

TEST_F(WorkbookLists, OtherTypesLeaveCellsUntouched) {
    Instance wb = workbook();
    // Sheet index 0 on a book with no sheets adds one, then writes 1001, 1002 / 2001, 2002 there.
    // The empty header and format rows are not used under style 0.
    host.call(wb, "$populateFromList",
              {intList(2, 2), Value::integer(0), Value::empty(), Value::empty(), Value::integer(0)});
    Value mixed = Value::list({{L"a", fftBinary}, {L"b", fftList}},
                              {{Value::binary({1}), intList(1)}, {Value::empty(), Value::empty()}});
    // Writes to sheet 1 over the same cells. Binary and List cells, and the empty cells of row 2,
    // write nothing, so the earlier integers remain.
    host.call(wb, "$populateFromList",
              {mixed, Value::integer(0), Value::empty(), Value::empty(), Value::integer(1)});
    const Value back = extract(wb, {Value::integer(0)});
    ASSERT_EQ(back.rowCount(), 2);
    EXPECT_EQ(back.cell(1, 1).asInt(), 1001);
    EXPECT_EQ(back.cell(2, 2).asInt(), 2002);
}

TEST_F(WorkbookLists, HeaderStyles) {
    Instance wb = workbook();
    // Two-row list with names c1 and c2, written under several styles; each read uses mode 2 or
    // mode 0 to show whether a header row was written.
    const Value list = intList(2, 2);
    const Value header = Value::row({{L"h1", fftCharacter}, {L"h2", fftCharacter}},
                                    {Value::text(L"First"), Value::integer(99)});

    const qlong formats = host.get(wb, "$formatCount").asInt();
    const qlong fonts = host.get(wb, "$fontCount").asInt();
    // Style 1 adds exactly one format and one font for the header cells, whatever the number of
    // columns.
    host.call(wb, "$populateFromList", {list, Value::integer(1)});
    EXPECT_EQ(host.get(wb, "$formatCount").asInt(), formats + 1) << "one header format per call";
    EXPECT_EQ(host.get(wb, "$fontCount").asInt(), fonts + 1);
    Value back = extract(wb, {Value::integer(2)});
    EXPECT_EQ(back.colName(1), L"c1");
    EXPECT_EQ(back.colName(2), L"c2");
    EXPECT_EQ(back.cell(1, 1).asInt(), 1001);

    // Style 2 takes its header texts from the row in the third parameter. The integer 99 comes
    // back as the column name "99", and the data rows stay at 2.
    host.call(wb, "$populateFromList", {list, Value::integer(2), header});
    back = extract(wb, {Value::integer(2)});
    EXPECT_EQ(back.colName(1), L"First");
    EXPECT_EQ(back.colName(2), L"99");
    EXPECT_EQ(back.rowCount(), 2);

    // A List serves as header row too; style 256 does not read as a style.
    host.call(wb, "$populateFromList",
              {list, Value::integer(2), Value::list({{L"x", fftCharacter}}, {{Value::text(L"X")}})});
    EXPECT_EQ(extract(wb, {Value::integer(2)}).colName(1), L"X");
    // 256 is accepted without an error and acts as style 0, while 4 and 255 are refused in
    // PopulateFailures.
    host.call(wb, "$populateFromList", {list, Value::integer(256)});
    EXPECT_EQ(extract(wb, {Value::integer(0)}).rowCount(), 2) << "style 0: no header row";
    expectNoError();
}

TEST_F(WorkbookLists, HeaderCellsAreBoldWrappedOverAMediumBorder) {
    Instance wb = workbook();
    // Style 1 puts the header in row 1, so the cell at row 1, column 2 is a header cell.
    host.call(wb, "$populateFromList", {intList(1, 2), Value::integer(1)});
    Instance ws = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(1)}));
    Instance header = host.instanceOf(host.call(ws, "$cell", {Value::integer(1), Value::integer(2)}));
    Instance format = host.instanceOf(host.get(header, "$cellFormat"));
    EXPECT_TRUE(host.get(format, "$wrap").asBool());
    EXPECT_EQ(host.get(format, "$borderBottom").constantName(), L"kBorderStyleMedium");
    Instance font = host.instanceOf(host.get(header, "$cellFont"));
    EXPECT_TRUE(host.get(font, "$bold").asBool());
    EXPECT_EQ(host.get(font, "$size").asInt(), 11);
    expectNoError();
}

TEST_F(WorkbookLists, EmptyListWithHeaderStyleStillChoosesTheSheet) {
    Instance wb = workbook();
    host.call(wb, "$addSheet", {Value::text(L"Data")});
    const qlong formats = host.get(wb, "$formatCount").asInt();
    // An empty list with style 1 still replaces every sheet with one new sheet and still makes the
    // header format.
    host.call(wb, "$populateFromList", {Value::list({}), Value::integer(1)});
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 1);
    EXPECT_EQ(host.get(wb, "$formatCount").asInt(), formats + 1);
    // The one sheet left is the new "Sheet1".
    host.call(wb, "$addSheet", {Value::text(L"Sheet1")});
    EXPECT_EQ(host.errors().size(), 1u);
}

TEST_F(WorkbookLists, FormatRowGivesColumnFormats) {
    Instance wb = workbook();
    // Column 1 gets a format with numFormat 14. The read below treats that column as a date
    // column.
    Instance dateFormat = host.instanceOf(host.call(wb, "$addFormat"));
    host.set(dateFormat, "$numFormat", Value::integer(14));
    Instance font = host.instanceOf(host.call(wb, "$addFont"));
    const Value header =
        Value::row({{L"a", fftCharacter}, {L"b", fftCharacter}}, {Value::text(L"A"), Value::text(L"B")});
    // The format row is read column by column. Here column 1 holds a format and column 2 holds a
    // font.
    const Value formatRow =
        Value::row({{L"a", fftObject}, {L"b", fftObject}}, {Value::object(dateFormat), Value::object(font)});
    // Style 3 needs a header row in the third parameter and a format row in the fourth.
    host.call(wb, "$populateFromList", {intList(2, 2), Value::integer(3), header, formatRow});
    expectNoError();
    const Value back = extract(wb, {Value::integer(2)});
    EXPECT_EQ(back.colType(1), fftDate) << "column 1 carries the date format";
    // The integers in column 1 read back as fftDate because of the format they were written with.
    // Column 2 got no format from its font and stays fftInteger.
    EXPECT_EQ(back.colType(2), fftInteger) << "a font object gives no format";
}

TEST_F(WorkbookLists, PopulateFailures) {
    Instance wb = workbook();
    const Value list = intList(2, 2);
    const Value header =
        Value::row({{L"a", fftCharacter}, {L"b", fftCharacter}}, {Value::text(L"A"), Value::text(L"B")});
    // An instance made through the host and never attached to this book, used where a format is
    // expected.
    Instance unbound = host.create(1006);
    struct Case {
        const char* label;
        std::vector<Value> params;
        qlong code;
        std::wstring detail;
    };
    // Code -102 marks a missing or unreadable parameter and -104 a style outside 0 to 3. An empty
    // call, a text, or a Row are all refused as the list.
    const Case cases[] = {
        {"no list", {}, -102, L"List in 1st parameter not recognized."},
        {"text", {Value::text(L"x")}, -102, L"List in 1st parameter not recognized."},
        {"row", {header}, -102, L"List in 1st parameter not recognized."},
        {"style 2 no header", {list, Value::integer(2)}, -102, L"Missing header row in 3rd parameter."},
        {"style 3 header is text",
         {list, Value::integer(3), Value::text(L"h")},
         -102,
         L"Missing header row in 3rd parameter."},
        {"style 3 no formats",
         {list, Value::integer(3), header},
         -102,
         L"Missing format row in 4th parameter."},
        {"style 4", {list, Value::integer(4)}, -104, L"Style 4 is not valid."},
        {"style 255", {list, Value::integer(255)}, -104, L"Style 255 is not valid."},
        {"sheet -1",
         {list, Value::integer(0), header, header, Value::integer(-1)},
         -102,
         L"Fifth parameter, sheetIndex, is out of range. Must be between 0 and the number of Worksheets(1)"},
        {"sheet 2",
         {list, Value::integer(0), header, header, Value::integer(2)},
         -102,
         L"Fifth parameter, sheetIndex, is out of range. Must be between 0 and the number of Worksheets(1)"},
        {"text in format row",
         {list, Value::integer(3), header,
          Value::row({{L"a", fftCharacter}, {L"b", fftCharacter}}, {Value::empty(), Value::text(L"f")}),
          Value::integer(1)},
         -102,
         L"Invalid definition in contents of 4th parameter, formatRow.  Expected kObject."},
        {"unbound format",
         {list, Value::integer(3), header,
          Value::row({{L"a", fftObject}, {L"b", fftObject}},
                     {Value::object(Instance{}), Value::object(unbound)}),
          Value::integer(1)},
         -102,
         L"Found object in 4th parameter, formatRow, but couldn't resolve object contents in column 2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The sheet "Only" gives the range message its count of 1. Any error from adding it is
        // cleared so that only the call's own error is checked.
        host.call(wb, "$addSheet", {Value::text(L"Only")});
        host.clearErrors();
        host.call(wb, "$populateFromList", c.params);
        expectOneError(c.code, c.detail, L"$populateFromList");
        host.clearErrors();
        // Reset to a book with the one sheet "Only".
        host.call(wb, "$initialize");
    }
}

// A refused format row is found before any sheet is touched: the call
// leaves the sheets, the active sheet, the formats and the fonts as they were.
TEST_F(WorkbookLists, RefusedFormatRowLeavesTheBookAsItWas) {
    const Value list = intList(2, 2);
    const Value header =
        Value::row({{L"a", fftCharacter}, {L"b", fftCharacter}}, {Value::text(L"A"), Value::text(L"B")});
    const std::vector<Column> twoObjects = {{L"a", fftObject}, {L"b", fftObject}};
    // A second book supplies a format that belongs to another book.
    Instance other = workbook();
    const Instance foreignFormat = host.instanceOf(host.call(other, "$addFormat"));
    const Instance unbound = host.create(kFormatClass);
    const std::wstring notAnObject =
        L"Invalid definition in contents of 4th parameter, formatRow.  Expected kObject.";
    struct Case {
        const char* label;
        Value formatRow;
        std::wstring detail;
    };
    // Every case is refused during the format-row check. A row with fewer columns than the list
    // gets the same "Expected kObject" message as a text cell.
    const Case cases[] = {
        {"text in column 2",
         Value::row({{L"a", fftCharacter}, {L"b", fftCharacter}}, {Value::empty(), Value::text(L"f")}),
         notAnObject},
        {"row shorter than the list", Value::row({{L"a", fftObject}}, {Value::object(Instance{})}),
         notAnObject},
        {"unbound format in column 2",
         Value::row(twoObjects, {Value::object(Instance{}), Value::object(unbound)}),
         L"Found object in 4th parameter, formatRow, but couldn't resolve object contents in column 2."},
        {"another book's format, then text",
         Value::row({{L"a", fftObject}, {L"b", fftCharacter}},
                    {Value::object(foreignFormat), Value::text(L"f")}),
         notAnObject},
    };
    for (const Case& c : cases) {
        // Without a sheet index, a successful call would replace every sheet; with index 1, it
        // would write over Data. Each case is run both ways so either change would show.
        for (const bool withSheetIndex : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (withSheetIndex ? ", sheetIndex 1" : ", no sheetIndex"));
            Instance wb = workbook();
            const Instance data = host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"Data")}));
            setCell(data, 1, 1, Value::integer(7));
            host.call(wb, "$addSheet", {Value::text(L"Other")});
            // The active sheet is moved off sheet 1 so that a call that changes the active sheet
            // would be caught.
            host.set(wb, "$activeSheet", Value::integer(2));
            const qlong formats = host.get(wb, "$formatCount").asInt();
            const qlong fonts = host.get(wb, "$fontCount").asInt();
            host.clearErrors();

            std::vector<Value> params = {list, Value::integer(3), header, c.formatRow};
            if (withSheetIndex) params.push_back(Value::integer(1));
            host.call(wb, "$populateFromList", params);
            expectOneError(-102, c.detail, L"$populateFromList");
            host.clearErrors();

            EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 2);
            EXPECT_EQ(host.get(wb, "$activeSheet").asInt(), 2);
            EXPECT_EQ(host.get(wb, "$formatCount").asInt(), formats);
            EXPECT_EQ(host.get(wb, "$fontCount").asInt(), fonts);
            const Value first = extract(wb, {Value::integer(0)});
            // Data's A1 still holds 7 and no list rows appear, so neither the deletion nor the
            // write took place.
            ASSERT_EQ(first.rowCount(), 1) << "the first sheet is still Data, row 1 unwritten";
            EXPECT_EQ(first.cell(1, 1).asInt(), 7);
            expectNoError();
        }
    }
}

TEST_F(WorkbookLists, SheetIndexChoosesTheSheet) {
    Instance wb = workbook();
    host.call(wb, "$addSheet", {Value::text(L"Data")});
    host.call(wb, "$addSheet", {Value::text(L"Sheet1")});
    // A handle on the first sheet is kept to show later that it stops working once its sheet is
    // replaced.
    Instance before = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(1)}));

    // Not given: every sheet is replaced by a new "Sheet1".
    host.call(wb, "$populateFromList", {intList(1)});
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 1);
    host.clearErrors();
    // Any call on the old worksheet now fails with the dependency error, since its sheet is gone.
    host.call(before, "$cell", {Value::integer(1), Value::integer(1)});
    ASSERT_EQ(host.errors().size(), 1u) << "a worksheet of a deleted sheet answers as unbound";
    EXPECT_EQ(host.errors()[0].detail, L"Internal Error.  Object dependencies are not setup.");
    host.clearErrors();

    // A fifth parameter that is no integer counts as not given.
    host.call(wb, "$addSheet", {Value::text(L"Extra")});
    // The text "two" in the sheet-index slot is treated like a missing index, so Data, Sheet1 and
    // Extra give way to a single sheet again.
    host.call(wb, "$populateFromList",
              {intList(1), Value::integer(0), Value::empty(), Value::empty(), Value::text(L"two")});
    EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 1);

    // The sheet count writes the last sheet and makes it active.
    host.call(wb, "$addSheet", {Value::text(L"Second")});
    host.call(wb, "$addSheet", {Value::text(L"Third")});
    host.set(wb, "$activeSheet", Value::integer(1));
    // The book now has Sheet1, Second and Third. Index 3 writes the four rows into Third and makes
    // it the active sheet even though sheet 1 was active.
    host.call(wb, "$populateFromList",
              {intList(4), Value::integer(0), Value::empty(), Value::empty(), Value::integer(3)});
    EXPECT_EQ(host.get(wb, "$activeSheet").asInt(), 3);
    Instance third = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(3)}));
    const qlong thirdLastRow = host.get(third, "$lastRow").asInt();
    EXPECT_GT(thirdLastRow, 0);

    // 0: the active sheet.
    host.set(wb, "$activeSheet", Value::integer(2));
    // With 0 the list goes to the active sheet, Second, and the other sheets are left as they are.
    host.call(wb, "$populateFromList",
              {intList(6), Value::integer(0), Value::empty(), Value::empty(), Value::integer(0)});
    Instance second = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(2)}));
    // Style 0 writes no header, so six rows end two rows further down than Third's four rows.
    EXPECT_EQ(host.get(second, "$lastRow").asInt(), thirdLastRow + 2) << "6 rows against 4";
    // $extractList always reads the first sheet.
    EXPECT_EQ(extract(wb, {Value::integer(0)}).rowCount(), 1);
    expectNoError();

    // 0 on a book without sheets adds "Sheet1".
    Instance empty = workbook();
    host.call(empty, "$populateFromList",
              {intList(2), Value::integer(0), Value::empty(), Value::empty(), Value::integer(0)});
    EXPECT_EQ(host.get(empty, "$sheetCount").asInt(), 1);
    EXPECT_EQ(extract(empty, {Value::integer(0)}).rowCount(), 2);
    expectNoError();
}

// ---- $extractList
// ------------------------------------------------------------------------------------------

TEST_F(WorkbookLists, ModesOverAUsedRange) {
    Instance wb = bookWithBlock();
    // The definition names only two columns, and the second name is empty; the block has three
    // used columns, C to E.
    const Value definition = Value::list({{L"first", fftCharacter}, {L"", fftInteger}});

    struct Case {
        int mode;
        qlong rows;
        std::vector<std::wstring> names;
        qlong firstValue;  // list row 1, column 2
    };
    // Modes 1, 2 and 4 drop the first used row (7 rows); modes 0 and 3 keep it (8 rows). Mode 2
    // names come from row 3, modes 3 and 4 take non-empty definition names, and every other column
    // keeps its letter. A firstValue of 0 marks the cases where the header row comes back as data.
    const Case cases[] = {
        {0, 8, {L"C", L"D", L"E"}, 0},         {1, 7, {L"C", L"D", L"E"}, 44},
        {2, 7, {L"Name", L"D", L"Other"}, 44}, {3, 8, {L"first", L"D", L"E"}, 0},
        {4, 7, {L"first", L"D", L"E"}, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const Value back = extract(wb, {Value::integer(c.mode), definition});
        ASSERT_EQ(back.rowCount(), c.rows);
        ASSERT_EQ(back.colCount(), 3);
        for (qlong k = 1; k <= 3; ++k) EXPECT_EQ(back.colName(k), c.names[k - 1]);
        if (c.firstValue) {
            EXPECT_EQ(back.cell(1, 2).asInt(), c.firstValue);
            EXPECT_EQ(back.cell(c.rows, 3).asInt(), 105);
            // In mode 4, column 1 reads as fftInteger even though the definition declares
            // fftCharacter, so the definition gives names only in this mode.
            EXPECT_EQ(back.colType(1), fftInteger);
        } else {
            EXPECT_EQ(back.cell(1, 1).asText(), L"Name");
            EXPECT_EQ(back.cell(1, 2).asText(), L"");
            EXPECT_EQ(back.colType(1), fftCharacter) << "typed by the first data cell";
        }
    }
    expectNoError();
}

// A list cell and the cell's value property read one kit cell alike.
TEST_F(WorkbookLists, ExtractedValuesMatchTheCellsOwnReads) {
    Instance wb = workbook();
    Instance ws = host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"Kinds")}));
    // Covers the edges of the 32-bit range as Numbers, negative zero, a very large Number, text, a
    // boolean, a date, and a date-time.
    const Value written[] = {Value::integer(3),
                             Value::number(3.5),
                             Value::number(-2147483648.0),
                             Value::number(2147483648.0),
                             Value::number(-0.0),
                             Value::number(1e300),
                             Value::text(L"x"),
                             Value::boolean(true),
                             Value::date(2024, 2, 29),
                             Value::dateTime(2024, 2, 29, 13, 45, 30)};
    const qlong count = static_cast<qlong>(std::size(written));
    // Value k goes into row 1, column k, so the used range is a single row of ten cells starting
    // at A1.
    for (qlong c = 1; c <= count; ++c) setCell(ws, 1, c, written[c - 1]);
    const Value back = extract(wb, {Value::integer(0)});
    ASSERT_EQ(back.rowCount(), 1);
    ASSERT_EQ(back.colCount(), count);
    for (qlong c = 1; c <= count; ++c) {
        // The written value's text labels each failing column.
        SCOPED_TRACE(written[c - 1].asUtf8());
        Instance cell = host.instanceOf(host.call(ws, "$cell", {Value::integer(1), Value::integer(c)}));
        // The cell's own $value read is the reference the list cell must match in type, subtype
        // and text.
        const Value own = host.get(cell, "$value");
        EXPECT_EQ(back.cell(1, c).type(), own.type());
        EXPECT_EQ(back.cell(1, c).subtype(), own.subtype());
        EXPECT_EQ(back.cell(1, c).asUtf8(), own.asUtf8());
    }
    EXPECT_EQ(back.cell(1, 1).type(), fftInteger);
    EXPECT_EQ(back.cell(1, 2).type(), fftNumber);
    // -2147483648.0 fits in 32 bits and comes back as fftInteger, while 2147483648.0, one past the
    // maximum, stays fftNumber.
    EXPECT_EQ(back.cell(1, 3).type(), fftInteger);
    EXPECT_EQ(back.cell(1, 4).type(), fftNumber) << "beyond 32 bits stays a Number";
    EXPECT_EQ(back.cell(1, 9).type(), fftDate);
    expectNoError();
}

TEST_F(WorkbookLists, ModeFiveMatchesHeadersByName) {
    Instance wb = bookWithBlock();
    Instance ws = host.instanceOf(host.call(wb, "$getSheet", {Value::integer(1)}));
    // C3 and D3 now both read "Name", while E3 still reads "Other".
    setCell(ws, 3, 4, Value::text(L"Name"));  // two headers of the same text
    // The result has one column for each definition column, in definition order. "name" differs in
    // case from the headers, "Unused" and "D" match no header, and "Name" matches both C3 and D3.
    const Value definition = Value::list(
        {{L"name", fftCharacter}, {L"Name", fftNumber}, {L"Unused", fftCharacter}, {L"D", fftInteger}});
    const Value back = extract(wb, {Value::integer(5), definition});
    expectNoError();
    ASSERT_EQ(back.colCount(), 4);
    // The header row is not counted, which leaves rows 4 to 10.
    ASSERT_EQ(back.rowCount(), 7);
    EXPECT_EQ(back.colName(2), L"Name");
    EXPECT_EQ(back.colType(2), fftNumber) << "typed by the definition";
    // 44 is D4, so the match with the later header, D3, wins over C3.
    EXPECT_EQ(back.cell(1, 2).asInt(), 44) << "the right-most of two equal headers remains";
    EXPECT_TRUE(back.cell(1, 1).isEmpty()) << "case counts";
    EXPECT_TRUE(back.cell(1, 3).isEmpty());
    EXPECT_EQ(back.cell(1, 4).asInt(), 0) << "no header names column D";
}

TEST_F(WorkbookLists, ExtractFailures) {
    // A book with no sheets is refused with -105 before any parameter is looked at.
    Instance empty = workbook();
    host.call(empty, "$extractList");
    expectOneError(-105, L"Invalid sheet count.  Expected greater then 0, got 0.", L"$extractList");

    Instance wb = bookWithBlock();
    struct Case {
        std::vector<Value> params;
        std::wstring detail;
    };
    const Value row = Value::row({{L"a", fftCharacter}}, {Value::text(L"a")});
    // Modes 6 and 255 are refused with an empty detail. Modes 3, 4 and 5 need a List in the second
    // parameter, and a Row is refused.
    const Case cases[] = {
        {{Value::integer(6)}, L""},
        {{Value::integer(255)}, L""},
        {{Value::integer(3)}, L"List in 2nd parameter is not recognized."},
        {{Value::integer(4), Value::text(L"x")}, L"List in 2nd parameter is not recognized."},
        {{Value::integer(5), row}, L"List in 2nd parameter is not recognized."},
    };
    for (const Case& c : cases) {
        host.clearErrors();
        const zxltest::CallResult r = host.callFull(wb, "$extractList", c.params);
        expectOneError(-102, c.detail, L"$extractList");
        // A refused call returns an empty value, not an empty list.
        EXPECT_TRUE(r.result.isEmpty());
    }
}

TEST_F(WorkbookLists, SmallAndWideSheets) {
    Instance wb = workbook();
    host.call(wb, "$addSheet", {Value::text(L"Empty")});
    // A sheet with no used cells gives a list with no columns and no rows.
    EXPECT_EQ(extract(wb, {Value::integer(0)}).colCount(), 0);
    EXPECT_EQ(extract(wb, {Value::integer(0)}).rowCount(), 0);

    // A single data row goes onto sheet 1. Modes 1 and 2 take it as the header row and return no
    // rows, while mode 0 keeps it as data.
    host.call(wb, "$populateFromList",
              {intList(1, 3), Value::integer(0), Value::empty(), Value::empty(), Value::integer(1)});
    for (int mode : {1, 2}) EXPECT_EQ(extract(wb, {Value::integer(mode)}).rowCount(), 0) << mode;
    EXPECT_EQ(extract(wb, {Value::integer(0)}).rowCount(), 1);

    // Only the first 255 used columns are taken.
    host.call(wb, "$populateFromList", {intList(2, 256)});
    const Value back = extract(wb, {Value::integer(0)});
    EXPECT_EQ(back.colCount(), 255);
    // Column 255 is named IU, since I=9 and U=21 give 9*26+21 = 255; the 256th column is left out.
    EXPECT_EQ(back.colName(255), L"IU");
    expectNoError();
}

TEST_F(WorkbookLists, ColumnsBeyondZZGetThreeLetters) {
    // This book is created with kXlsx, unlike the default workbook() used elsewhere.
    Instance wb = workbook(kXlsx);
    Instance ws = host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"Wide")}));
    // Column 702 is ZZ (26*26+26). The used range begins there, so names follow the real column
    // numbers and not a count from A.
    setCell(ws, 1, 702, Value::integer(1));
    setCell(ws, 1, 703, Value::integer(2));
    setCell(ws, 1, 704, Value::integer(3));
    const Value back = extract(wb, {Value::integer(0)});
    ASSERT_EQ(back.colCount(), 3);
    EXPECT_EQ(back.colName(1), L"ZZ");
    EXPECT_EQ(back.colName(2), L"AAA");
    EXPECT_EQ(back.colName(3), L"AAB");
    EXPECT_EQ(back.cell(1, 3).asInt(), 3);

    Instance widest = host.instanceOf(host.call(wb, "$addSheet", {Value::text(L"Widest")}));
    // Column 16384 is XFD, since 24*676+6*26+4 = 16384.
    setCell(widest, 1, 16384, Value::integer(1));
    // Deleting "Wide" makes "Widest" the first sheet, which is the only sheet $extractList reads.
    host.call(wb, "$delSheet", {Value::integer(1)});
    const Value last = extract(wb, {Value::integer(0)});
    ASSERT_EQ(last.colCount(), 1);
    EXPECT_EQ(last.colName(1), L"XFD");
    expectNoError();
}

}  // namespace
}  // namespace wbtest
