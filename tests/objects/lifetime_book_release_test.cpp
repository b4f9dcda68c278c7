// Objects handed out from a workbook keep its book alive after the workbook
// instance is gone or has replaced its book, in whatever order instances
// are destroyed; the book goes with the last handle and nothing is touched
// after that.
#include "lifetime_fixture.h"

namespace lifetimetest {
namespace {

// Fonts of every origin outlive the workbook, the worksheet and the cell
// that they came from.
TEST_F(LifetimeTest, FontsOutliveEveryParent) {
    const Instance c = cellOf(sheet, 1, 1);
    const Instance format = child(book, "$addFormat");
    host.call(c, "$setValue", {Value::integer(1), Value::object(format)});
    const Instance fonts[] = {
        child(book, "$addFont"),
        host.instanceOf(host.get(format, "$formatFont")),
        host.instanceOf(host.get(c, "$cellFont")),
        host.instanceOf(host.call(child(book, "$addFont"), "$self", {Value::boolean(false)})),
    };
    for (const Instance& font : fonts) ASSERT_TRUE(font);
    host.destroy(book);
    host.destroy(c);
    host.destroy(sheet);
    host.destroy(format);
    for (const Instance& font : fonts) {
        expectBound(font, "font");
        EXPECT_EQ(host.set(font, "$name", Value::text(L"Georgia")), 1);
        EXPECT_EQ(host.get(font, "$name").asUtf8(), "Georgia");
    }
    // The last one releases the book.
    for (const Instance& font : fonts) host.destroy(font);
    EXPECT_TRUE(host.errors().empty());
}

// Dates written without a format take one from the book's number-format
// manager, which lives on with the worksheet after the workbook is gone or
// has moved to a new book.
TEST_F(LifetimeTest, DatesWrittenAfterTheWorkbookLeftStillGetTheirFormat) {
    const char* departures[] = {"destroy", "$initialize", "$loadraw"};
    for (const char* how : departures) {
        SCOPED_TRACE(how);
        book = host.create(kWorkbookClass);
        sheet = addSheet(book, L"Data");
        const Instance c = cellOf(sheet, 1, 1);
        const std::string h = how;
        if (h == "destroy") host.destroy(book);
        if (h == "$initialize") host.call(book, "$initialize", {Value::integer(kXlsx)});
        if (h == "$loadraw") host.call(book, "$loadraw", {Value::binary({1, 2, 3, 4})});
        host.clearErrors();
        host.set(c, "$value", Value::date(2024, 2, 29));
        EXPECT_TRUE(host.get(c, "$isDate").asBool());
        EXPECT_EQ(host.get(c, "$value").asDate().day, 29);
        EXPECT_TRUE(host.errors().empty());
        host.destroy(sheet);
        EXPECT_EQ(host.get(c, "$value").asDate().month, 2) << "the cell alone keeps the book";
        host.destroy(c);
    }
}

// A format and font of a book that two workbook instances share, after the
// first instance is destroyed and the second has emptied the book.
TEST_F(LifetimeTest, FormatsOfASharedBookAfterItsFirstWorkbookIsGoneAndTheBookEmptied) {
    const Instance format = child(book, "$addFormat");
    const Instance font = child(book, "$addFont");
    const Instance second = host.create(kWorkbookClass);
    host.copy(book, second);
    host.destroy(book);
    expectBound(format, "format");
    expectBound(font, "font");
    host.call(second, "$getTOC", {Value::text(L"/nonexistent/zxl.xls")});
    host.clearErrors();
    expectUnbound(format, "format");
    expectUnbound(font, "font");
    expectUnbound(sheet, "worksheet");
    // Their reports still go to the first workbook's instance, which has no
    // object any more; nothing of the component is reached through it.
    host.destroy(second);
    expectUnbound(format, "format after the last workbook");
}

}  // namespace
}  // namespace lifetimetest
