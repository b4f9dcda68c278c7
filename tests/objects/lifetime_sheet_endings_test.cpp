// Worksheet and cell objects whose sheet left the book answer as unbound
// objects do, whichever way the sheet went; formats and fonts belong to the
// book and outlive its sheets. Run under AddressSanitizer, none of this may
// touch freed memory.
#include "lifetime_fixture.h"

namespace lifetimetest {
namespace {

struct Ending {
    const char* label;
    void (*end)(TestHost& host, const Instance& book);
    bool formatsSurvive;  // the book's formats and fonts stay live
};

const Ending kEndings[] = {
    {"$delSheet", [](TestHost& h, const Instance& b) { h.call(b, "$delSheet", {Value::integer(1)}); }, true},
    {"$populateFromList without sheetIndex",
     [](TestHost& h, const Instance& b) {
         h.call(b, "$populateFromList", {Value::list({{L"n", fftInteger}}, {{Value::integer(5)}})});
     },
     true},
    {"$getTOC of a readable file",
     [](TestHost& h, const Instance& b) {
         const std::string path = "/tmp/zxl_life_toc_" + std::to_string(getpid()) + ".xls";
         const Instance other = h.create(kWorkbookClass);
         h.call(other, "$addSheet", {Value::text(L"Elsewhere")});
         h.call(other, "$save", {Value::text(wide(path))});
         h.destroy(other);
         h.call(b, "$getTOC", {Value::text(wide(path))});
         std::remove(path.c_str());
     },
     false},
};

TEST_F(LifetimeTest, ObjectsOfAnEndedSheetAnswerAsUnboundAndTheBooksFormatsLiveOn) {
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.label);
        host.call(book, "$initialize");
        sheet = addSheet(book, L"Data");
        const Instance second = addSheet(book, L"Second");
        ASSERT_TRUE(sheet && second);
        const Instance c = cellOf(sheet, 2, 2);
        host.set(c, "$value", Value::integer(7));
        const Instance format = child(book, "$addFormat");
        const Instance font = child(book, "$addFont");
        ASSERT_EQ(host.set(c, "$cellFormat", Value::object(format)), 1);
        const Instance cellFormat = host.instanceOf(host.get(c, "$cellFormat"));
        const Instance cellFont = host.instanceOf(host.get(c, "$cellFont"));
        ASSERT_TRUE(format && font && cellFormat && cellFont);
        host.clearErrors();

        ending.end(host, book);
        host.clearErrors();

        expectUnbound(sheet, "worksheet");
        expectUnbound(c, "cell");
        for (const Instance& obj : {format, font, cellFormat, cellFont}) {
            if (ending.formatsSurvive) {
                expectBound(obj, "class " + std::to_string(obj.classId));
            } else {
                expectUnbound(obj, "class " + std::to_string(obj.classId));
            }
        }
    }
}

// The kit never hands a new sheet the address of a removed one, so an old
// object cannot come back to life on a sheet that merely took its place.
TEST_F(LifetimeTest, ANewSheetOfTheSameNameDoesNotRevive) {
    const Instance c = cellOf(sheet, 1, 1);
    for (int round = 0; round < 20; ++round) {
        host.call(book, "$delSheet", {Value::integer(1)});
        ASSERT_TRUE(addSheet(book, L"Data")) << round;
    }
    host.clearErrors();
    expectUnbound(sheet, "worksheet");
    expectUnbound(c, "cell");
}

// An object of an ended sheet given to a live object counts as unbound.
TEST_F(LifetimeTest, EndedObjectsGivenAsParametersChangeNothing) {
    const Instance gone = addSheet(book, L"Gone");
    const Instance goneCell = cellOf(gone, 1, 1);
    host.call(book, "$delSheet", {Value::integer(2)});
    host.clearErrors();

    // $addSheet copies nothing from it: the new sheet is empty.
    const qlong emptyLastRow = host.get(addSheet(book, L"Empty"), "$lastRow").asInt();
    const Instance added =
        host.instanceOf(host.call(book, "$addSheet", {Value::text(L"New"), Value::object(gone)}));
    ASSERT_TRUE(added);
    EXPECT_TRUE(host.errors().empty());
    EXPECT_EQ(host.get(added, "$lastRow").asInt(), emptyLastRow);

    // A copy of an ended worksheet or cell is just as ended.
    const Instance wsCopy = host.create(kWorksheetClass);
    host.copy(gone, wsCopy);
    expectUnbound(wsCopy, "copied worksheet");
    const Instance cellCopy = host.create(kCellClass);
    host.copy(goneCell, cellCopy);
    expectUnbound(cellCopy, "copied cell");
}

// Formats and fonts of a book emptied by $getTOC, given to objects of
// another, live book, are treated as unbound ones: a value is still written,
// without a format, and nothing else changes.
TEST_F(LifetimeTest, FormatsOfAnEmptiedBookCountAsUnboundParameters) {
    const Instance other = host.create(kWorkbookClass);
    const Instance staleFormat = child(other, "$addFormat");
    const Instance staleFont = child(other, "$addFont");
    ASSERT_TRUE(staleFormat && staleFont);
    host.set(staleFormat, "$wrap", Value::boolean(true));
    host.call(other, "$getTOC", {Value::text(L"/nonexistent/zxl_none.xls")});
    host.clearErrors();

    const Instance c = cellOf(sheet, 1, 1);
    host.call(c, "$setValue", {Value::integer(42), Value::object(staleFormat)});
    EXPECT_TRUE(host.errors().empty()) << narrow(host.errors().empty() ? L"" : host.errors()[0].detail);
    EXPECT_EQ(host.get(c, "$value").asInt(), 42) << "written without a format";

    const Instance formatted = cellOf(sheet, 2, 1);
    const Instance live = child(book, "$addFormat");
    host.set(live, "$wrap", Value::boolean(true));
    host.call(formatted, "$setValue", {Value::integer(1), Value::object(live)});
    EXPECT_EQ(host.set(formatted, "$cellFormat", Value::object(staleFormat)), 1);
    EXPECT_EQ(host.set(formatted, "$cellFont", Value::object(staleFont)), 1);
    const Instance kept = host.instanceOf(host.get(formatted, "$cellFormat"));
    EXPECT_TRUE(host.get(kept, "$wrap").asBool()) << "the cell keeps its own format";
    EXPECT_EQ(host.set(live, "$formatFont", Value::object(staleFont)), 1);

    // Rows and columns are set as with no format.
    EXPECT_TRUE(
        host.call(sheet, "$setCol",
                  {Value::integer(1), Value::integer(1), Value::number(12), Value::object(staleFormat)})
            .asBool());
    EXPECT_TRUE(
        host.call(sheet, "$setRow", {Value::integer(1), Value::number(20), Value::object(staleFormat)})
            .asBool());
    EXPECT_EQ(host.call(sheet, "$rowHeight", {Value::integer(1)}).asNumber(), 20);

    // $addFormat and $addFont copy nothing from them: defaults.
    const Instance fromStale = host.instanceOf(host.call(book, "$addFormat", {Value::object(staleFormat)}));
    ASSERT_TRUE(fromStale);
    EXPECT_FALSE(host.get(fromStale, "$wrap").asBool());
    EXPECT_TRUE(host.instanceOf(host.call(book, "$addFont", {Value::object(staleFont)})));

    // A format row naming it cannot be resolved.
    host.clearErrors();
    const Value list = Value::list({{L"a", fftInteger}}, {{Value::integer(1)}});
    const Value header = Value::row({{L"a", fftCharacter}}, {Value::text(L"A")});
    const Value formatRow = Value::row({{L"a", fftObject}}, {Value::object(staleFormat)});
    host.call(book, "$populateFromList", {list, Value::integer(3), header, formatRow, Value::integer(1)});
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].code, -102);
    EXPECT_EQ(narrow(host.errors()[0].detail),
              "Found object in 4th parameter, formatRow, but couldn't resolve object contents in column 1.");
}

}  // namespace
}  // namespace lifetimetest
