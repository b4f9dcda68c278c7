// The copy message: into an instance with an object, into one without, and
// between classes that do not match.
#include "bundle_host.h"

namespace zxltest {
namespace {

// The copy into a bare workbook instance builds a separate book: the fresh one has 0 sheets while
// the source keeps its 1. A bare worksheet gets an object without the source's binding, which then
// fails with code -2 reported to itself.
TEST_F(HostTest, CopyIntoInstanceWithoutObjectMakesAFreshObject) {
    Instance wb = host.create(1002);
    ASSERT_TRUE(sheetOf(wb));
    Instance fresh = host.bare(1002);
    EXPECT_EQ(1, host.copy(wb, fresh));
    // A new workbook of its own: none of the source's sheets.
    EXPECT_EQ(0, host.get(fresh, "$sheetCount").asInt());
    EXPECT_EQ(1, host.get(wb, "$sheetCount").asInt());

    Instance bound = sheetOf(wb, L"Second");
    Instance freshSheet = host.bare(1003);
    EXPECT_EQ(1, host.copy(bound, freshSheet));
    // Clears earlier reports so that exactly the one from the next call is counted.
    host.clearErrors();
    host.callId(freshSheet, 3000, {Value::integer(1), Value::integer(1)});
    ASSERT_EQ(1u, host.errors().size());  // unbound: nothing of the source came along
    EXPECT_EQ(freshSheet, host.errors()[0].target);
    EXPECT_EQ(-2, host.errors()[0].code);
}

// The copy into an existing unbound object takes over the source's binding, so calls now succeed,
// and also its error instance, so failures go to the workbook.
TEST_F(HostTest, CopyIntoExistingObjectTakesBindingsAndErrorInstance) {
    Instance wb = host.create(1002);
    Instance ws = sheetOf(wb);
    ASSERT_TRUE(ws);
    Instance dst = unboundWorksheet();
    EXPECT_EQ(1, host.copy(ws, dst));
    Value cell = host.call(dst, "$cell", {Value::integer(2), Value::text(L"B")});
    EXPECT_EQ(fftObject, cell.type());
    EXPECT_TRUE(host.errors().empty());
    host.call(dst, "$cell");
    ASSERT_EQ(1u, host.errors().size());
    EXPECT_EQ(wb, host.errors()[0].target);  // the source's error instance
}

// The copy is made before a has any sheets, yet b counts a's later sheet, so both objects use one
// book rather than a snapshot.
TEST_F(HostTest, CopyOfWorkbookSharesTheBook) {
    Instance a = host.create(1002);
    Instance b = host.create(1002);
    host.copy(a, b);
    ASSERT_TRUE(sheetOf(a));
    EXPECT_EQ(1, host.get(b, "$sheetCount").asInt());
}

// The answer is still 1, but a source without an object leaves the destination without one too.
TEST_F(HostTest, CopyFromInstanceWithoutObjectChangesNothing) {
    Instance src = host.bare(1003);
    Instance dst = host.bare(1003);
    EXPECT_EQ(1, host.copy(src, dst));
    EXPECT_FALSE(hasObject(dst));
}

// A font record sent under class 1003 is refused. A bare destination gets no object, and a bound
// sheet keeps its binding. The message still answers 1.
TEST_F(HostTest, CopyBetweenMismatchedClassesIsRefused) {
    Instance font = host.create(1005);
    Instance noObject = host.bare(1003);
    objCopyInfo info{font.ptr, noObject.ptr};
    EXPECT_EQ(1, host.send(MSG_COPY, 1003, nullptr, -1, {}, 0, reinterpret_cast<qlong64>(&info)).answer);
    EXPECT_FALSE(hasObject(noObject));

    Instance wb = host.create(1002);
    Instance ws = sheetOf(wb);
    ASSERT_TRUE(ws);
    objCopyInfo intoSheet{font.ptr, ws.ptr};
    host.send(MSG_COPY, 1003, nullptr, -1, {}, 0, reinterpret_cast<qlong64>(&intoSheet));
    host.clearErrors();
    host.call(ws, "$cell", {Value::integer(1), Value::integer(1)});
    EXPECT_TRUE(host.errors().empty());  // still bound to its sheet
}

// An unknown class id copies nothing. A copy message with no record at all answers 1.
TEST_F(HostTest, CopyWithUnknownClassOrNoRecordDoesNothing) {
    Instance a = unboundWorksheet();
    Instance b = host.bare(1003);
    objCopyInfo info{a.ptr, b.ptr};
    EXPECT_EQ(1, host.send(MSG_COPY, 999, nullptr, -1, {}, 0, reinterpret_cast<qlong64>(&info)).answer);
    EXPECT_FALSE(hasObject(b));
    EXPECT_EQ(1, host.send(MSG_COPY, 1003, nullptr).answer);
}

}  // namespace
}  // namespace zxltest
