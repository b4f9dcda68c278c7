// Objects handed out from a workbook report their failures to its instance.
// Once the host has destroyed that instance (in a real host its memory is
// gone), they report to their own instance instead and never call it.
#include "lifetime_fixture.h"

namespace lifetimetest {
namespace {

struct Failing {
    const char* label;
    Instance target;
    const char* method;
    std::vector<Value> params;
};

class DestroyedWorkbook : public LifetimeTest {
protected:
    // One object of every way of handing out, each with a call that fails.
    std::vector<Failing> family() {
        const Instance c = cellOf(sheet, 1, 1);
        const Instance format = child(book, "$addFormat");
        const Instance font = child(book, "$addFont");
        host.set(c, "$cellFormat", Value::object(format));
        const Instance copiedSheet = host.create(kWorksheetClass);
        host.copy(sheet, copiedSheet);
        return {
            {"worksheet", sheet, "$cell", {}},
            {"copied worksheet", copiedSheet, "$cell", {}},
            {"cell", c, "$setValue", {}},
            {"format", format, "$setBorder", {}},
            {"font", font, "$self", {Value::text(L"not a boolean")}},
            {"font of a format",
             host.instanceOf(host.get(format, "$formatFont")),
             "$self",
             {Value::text(L"not a boolean")}},
            {"format of a cell", host.instanceOf(host.get(c, "$cellFormat")), "$setBorder", {}},
            {"font of a cell",
             host.instanceOf(host.get(c, "$cellFont")),
             "$self",
             {Value::text(L"not a boolean")}},
            {"self of a font",
             host.instanceOf(host.call(font, "$self", {Value::boolean(false)})),
             "$self",
             {Value::text(L"not a boolean")}},
        };
    }

    void expectReportTo(const Failing& f, const Instance& receiver) {
        host.clearErrors();
        host.call(f.target, f.method, f.params);
        ASSERT_EQ(host.errors().size(), 1u) << f.label;
        EXPECT_EQ(host.errors()[0].target, receiver) << f.label;
        EXPECT_EQ(host.errors()[0].code, -102) << f.label;
        EXPECT_EQ(narrow(host.errors()[0].method), f.method) << f.label;
    }
};

TEST_F(DestroyedWorkbook, ObjectsReportToThemselvesOnceTheirWorkbookIsGone) {
    const std::vector<Failing> objects = family();
    for (const Failing& f : objects) {
        ASSERT_TRUE(f.target) << f.label;
        expectReportTo(f, book);
    }
    host.destroy(book);
    for (const Failing& f : objects) expectReportTo(f, f.target);
    EXPECT_TRUE(host.callsIntoDestroyed().empty())
        << host.callsIntoDestroyed().size() << " calls, the first with "
        << narrow(host.callsIntoDestroyed()[0].detail);
}

// Objects handed out after the workbook's instance was copied report to the
// copy's instance, which outlives the source's.
TEST_F(DestroyedWorkbook, ACopyOfTheWorkbookKeepsReceivingForItsOwnObjects) {
    const Instance copy = host.create(kWorkbookClass);
    host.copy(book, copy);
    const Instance fromCopy = host.instanceOf(host.call(copy, "$getSheet", {Value::integer(1)}));
    ASSERT_TRUE(fromCopy);
    host.destroy(book);
    expectReportTo({"worksheet of the copy", fromCopy, "$cell", {}}, copy);
    expectReportTo({"worksheet of the source", sheet, "$cell", {}}, sheet);
    EXPECT_TRUE(host.callsIntoDestroyed().empty());
}

}  // namespace
}  // namespace lifetimetest
