// $populateFromList never loses a value without saying so: columns formatted
// by another workbook's format are written, and values the sheet cannot hold
// are reported once every other value is in. Saved files are read back by
// independent readers.
#include <cmath>
#include <limits>

#include "saved_cells.h"
#include "workbook_fixture.h"

namespace wbtest {
namespace {

using objtest::savedCells;

// Runs every test once per file format given by the parameter, kXls or kXlsx. The saved file's
// extension follows that parameter.
class ListsUnwritten : public WorkbookTest, public ::testing::WithParamInterface<qshort> {
protected:
    // Saves wb to a temporary file whose extension matches the format parameter and returns the
    // path. A failed save is recorded as a test failure together with the book's $errorMessage,
    // and the path is still returned, so the caller's cell comparison then fails as well.
    std::string save(const Instance& wb, const std::string& name) {
        const std::string path = tempFile(name + (GetParam() == kXlsx ? ".xlsx" : ".xls"));
        EXPECT_TRUE(host.call(wb, "$save", {Value::text(wide(path))}).asBool())
            << host.get(wb, "$errorMessage").asUtf8();
        return path;
    }

    // Tests read this before and after a call, and the difference is the number of formats the
    // call added.
    qlong formatCount(const Instance& wb) { return host.get(wb, "$formatCount").asInt(); }
};

// Builds a format in a second book, gives it a custom number format, and then uses it as the
// format for every column of a list written into a new book.
TEST_P(ListsUnwritten, ColumnsFormattedByAnotherBooksFormatAreWritten) {
    ZXL_REQUIRE_CELL_READER(GetParam());
    Instance other = workbook(GetParam());
    // foreign belongs to other, not to wb, and its number format comes from other's
    // $addCustomNumFormat.
    Instance foreign = host.instanceOf(host.call(other, "$addFormat"));
    const Value custom = host.call(other, "$addCustomNumFormat", {Value::text(L"0.000")});
    host.set(foreign, "$numFormat", custom);
    // Recorded here so the test can show that populating wb adds nothing to other.
    const qlong otherFormats = formatCount(other);

    Instance wb = workbook(GetParam());
    host.call(wb, "$addSheet", {Value::text(L"S")});
    // Counted after $addSheet, so the comparison measures only the formats that $populateFromList
    // adds.
    const qlong formatsBefore = formatCount(wb);
    const std::vector<Column> cols = {{L"n", fftNumber}, {L"i", fftInteger}, {L"d", fftDate, dpDate}};
    const Value list =
        Value::list(cols, {{Value::number(1.5), Value::integer(7), Value::date(2024, 1, 2)},
                           {Value::number(-2.25), Value::integer(8), Value::date(2024, 1, 3)}});
    const Value header = Value::row({{L"n", fftCharacter}, {L"i", fftCharacter}, {L"d", fftCharacter}},
                                    {Value::text(L"N"), Value::text(L"I"), Value::text(L"D")});
    // The same format is passed both as an object and as an object reference. Every data cell ends
    // with 0.000, so both forms are accepted.
    const Value formatRow =
        Value::row({{L"n", fftObject}, {L"i", fftObject}, {L"d", fftObject}},
                   {Value::object(foreign), Value::objref(foreign), Value::object(foreign)});
    // The parameters are the list, style 3, the header row and the format row. The expected cells
    // show the header in row 1 and the two list rows in rows 2 and 3.
    host.call(wb, "$populateFromList", {list, Value::integer(3), header, formatRow});
    expectNoError();
    // The header format and one copy, shared by the three columns; the other
    // book is left as it was.
    EXPECT_EQ(formatCount(wb), formatsBefore + 2);
    EXPECT_EQ(formatCount(other), otherFormats);

    // 2024-01-02 is serial 45293 (1900 system); the copy keeps "0.000".
    EXPECT_EQ(savedCells(save(wb, "foreign_format")),
              "1 1 text 'N' General\n1 2 text 'I' General\n1 3 text 'D' General\n"
              "2 1 number 1.5 0.000\n2 2 number 7 0.000\n2 3 number 45293 0.000\n"
              "3 1 number -2.25 0.000\n3 2 number 8 0.000\n3 3 number 45294 0.000\n");
}

// Five values cannot be stored: text one character over 32767, NaN, text holding a NUL, infinity
// and minus infinity. The 32767-character text in list row 4 is kept, and list row 5 shows that
// writing goes on past the refusals.
TEST_P(ListsUnwritten, RefusedValuesAreReportedAfterTheOthersLand) {
    ZXL_REQUIRE_CELL_READER(GetParam());
    const double inf = std::numeric_limits<double>::infinity();
    // The test expects this text to be written whole, while the same text with one more character
    // is refused.
    const std::wstring longest(32767, L'x');
    const std::vector<Column> cols = {{L"t", fftCharacter}, {L"n", fftNumber}};
    const Value list = Value::list(
        cols, {{Value::text(L"first"), Value::number(1.5)},
               {Value::text(longest + L"y"), Value::number(std::numeric_limits<double>::quiet_NaN())},
               {Value::text(std::wstring(L"cut\0here", 8)), Value::number(inf)},
               {Value::text(longest), Value::number(-inf)},
               {Value::text(L"last"), Value::number(2)}});
    Instance wb = workbook(GetParam());
    // Style 1 puts the column names in row 1: list row r is sheet row r + 1.
    host.call(wb, "$populateFromList", {list, Value::integer(1)});
    // All five refusals come back as one error for the whole call, not one error per cell.
    ASSERT_EQ(host.errors().size(), 1u);
    const ErrorCall& e = host.errors()[0];
    EXPECT_EQ(e.code, -2);
    EXPECT_EQ(e.method, L"$populateFromList");
    // The 5 counts the refused cells. Row 3, column 1 is the sheet position of the first refusal:
    // list row 2 plus the header row.
    const std::wstring lead = L"Unable to write 5 values, the first at row 3, column 1.  Error: ";
    EXPECT_EQ(e.detail.substr(0, lead.size()), lead);
    // The detail carries the first refusal's reason, which for the over-long text names the 32767
    // limit.
    EXPECT_NE(e.detail.find(L"32767"), std::wstring::npos) << wideToUtf8(e.detail);

    // Refused cells stay empty, so sheet rows 3 and 4 hold nothing. Row 5 has only its
    // 32767-character text, and row 6 is written whole.
    EXPECT_EQ(savedCells(save(wb, "refused")),
              "1 1 text 't' General\n1 2 text 'n' General\n"
              "2 1 text 'first' General\n2 2 number 1.5 General\n"
              "5 1 text len=32767 General\n"
              "6 1 text 'last' General\n6 2 number 2 General\n");
}

// When only one value is refused, the message names that cell instead of giving a count.
TEST_P(ListsUnwritten, TextWithANulCharacterIsRefusedNotCut) {
    Instance wb = workbook(GetParam());
    const Value list = Value::list({{L"a", fftInteger}, {L"t", fftCharacter}},
                                   {{Value::integer(1), Value::text(std::wstring(L"a\0b", 3))}});
    // With only the list passed, no column names are written, so list row 1 is sheet row 1,
    // matching "row 1, column 2" in the message.
    host.call(wb, "$populateFromList", {list});
    expectOneError(-2, L"Unable to write the value at row 1, column 2.  Error: text holds a NUL character",
                   L"$populateFromList");
    // Reading back shows a single column, so the refused text left no cell at all rather than a
    // cut-off "a".
    const Value back = host.call(wb, "$extractList", {Value::integer(0)});
    ASSERT_EQ(back.rowCount(), 1);
    EXPECT_EQ(back.colCount(), 1) << "column B stays empty";
    EXPECT_EQ(back.cell(1, 1).asInt(), 1);
}

// A NaN in the header row is reported by its sheet position, just like a data value. The rest of
// the header and the data are still written.
TEST_P(ListsUnwritten, HeaderCellsAreReportedToo) {
    Instance wb = workbook(GetParam());
    const Value header = Value::row({{L"a", fftNumber}, {L"b", fftCharacter}},
                                    {Value::number(std::nan("")), Value::text(L"B")});
    // Style 2 with a header puts the header in sheet row 1 and the single list row in row 2.
    host.call(
        wb, "$populateFromList",
        {Value::list({{L"a", fftInteger}, {L"b", fftInteger}}, {{Value::integer(1), Value::integer(2)}}),
         Value::integer(2), header});
    ASSERT_EQ(host.errors().size(), 1u);
    // Only the 46-character lead is compared, which pins down the single-value form of the message
    // but not the reason that follows it.
    EXPECT_EQ(host.errors()[0].detail.substr(0, 46), L"Unable to write the value at row 1, column 1. ");
    const Value back = host.call(wb, "$extractList", {Value::integer(0)});
    // The two rows are the header, whose first cell is left empty, and the data row.
    ASSERT_EQ(back.rowCount(), 2);
    EXPECT_EQ(back.cell(1, 2).asText(), L"B");
    EXPECT_EQ(back.cell(2, 1).asInt(), 1);
    EXPECT_EQ(back.cell(2, 2).asInt(), 2);
}

// Names the two runs xls and xlsx so that each failure shows which format it came from.
INSTANTIATE_TEST_SUITE_P(BothFormats, ListsUnwritten, ::testing::Values(kXls, kXlsx),
                         [](const ::testing::TestParamInfo<qshort>& info) {
                             return std::string(info.param == kXls ? "xls" : "xlsx");
                         });

}  // namespace
}  // namespace wbtest
