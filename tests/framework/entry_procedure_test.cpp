// Messages in, answers out: construction, destruction, listing, fixed answers.
#include "bundle_host.h"

namespace zxltest {
namespace {

// One message with the answer it must give regardless of class state.
struct FixedAnswer {
    qlong64 message;
    qlong64 answer;
};

const FixedAnswer kFixedAnswers[] = {
    {0x90000, 525}, {0x2e0000, 196698}, {0xa0000, 1}, {0x310000, 1}, {0x20000, 0}, {0x7fff0000, 0},
};

// The first pass runs before any instance exists, the second after creating a workbook, so the
// answers must not depend on objects.
TEST_F(HostTest, MessagesWithFixedAnswers) {
    for (int withObjects = 0; withObjects < 2; ++withObjects) {
        if (withObjects) host.create(1002);
        for (const FixedAnswer& c : kFixedAnswers) {
            EXPECT_EQ(c.answer, host.send(c.message, 1002, nullptr).answer) << std::hex << c.message;
        }
    }
}

// Construction by class name answers 1. A repeat construction message for an instance that already
// has an object answers 1 and keeps that object, binding included.
TEST_F(HostTest, ConstructionRegistersOnceAndKeepsTheFirstObject) {
    Instance wb = host.create("Workbook");
    EXPECT_EQ(1, host.lastConstructAnswer());
    Instance ws = sheetOf(wb);
    ASSERT_TRUE(ws);
    // A second construction message keeps the bound object: $cell still works.
    EXPECT_EQ(1, host.send(MSG_CONSTRUCT, 1003, ws.ptr).answer);
    Value cell = host.call(ws, "$cell", {Value::integer(1), Value::integer(1)});
    EXPECT_EQ(fftObject, cell.type());
    EXPECT_TRUE(host.errors().empty());
}

// $addSheet constructs its worksheet instance during the workbook's own call: the instance count
// grows by one, and the new instance is class 1003 and already bound.
TEST_F(HostTest, ChildInstanceIsConstructedInsideTheParentsCall) {
    Instance wb = host.create(1002);
    std::size_t before = host.instanceCount();
    CallResult r = host.callFull(wb, "$addSheet", {Value::text(L"Nested")});
    EXPECT_EQ(0, r.answer);
    EXPECT_EQ(before + 1, host.instanceCount());
    Instance ws = host.instanceOf(r.result);
    ASSERT_TRUE(ws);
    EXPECT_EQ(1003, ws.classId);
    EXPECT_EQ(fftObject, host.call(ws, "$cell", {Value::integer(1), Value::integer(1)}).type());
    EXPECT_TRUE(host.errors().empty());
}

// For a class id the bundle does not list, construction answers 0, and get, set, assignability and
// method calls all answer 0 without any report.
TEST_F(HostTest, ConstructionOfUnknownClassRegistersNothing) {
    Instance odd = host.create(999);
    EXPECT_EQ(0, host.lastConstructAnswer());
    EXPECT_EQ(0, host.send(MSG_GET_PROPERTY, 999, odd.ptr, 1).answer);
    EXPECT_EQ(0, host.send(MSG_SET_PROPERTY, 999, odd.ptr, 1, {Value::integer(1)}).answer);
    EXPECT_EQ(0, host.send(MSG_CAN_ASSIGN, 999, odd.ptr, 1).answer);
    EXPECT_EQ(0, host.callId(odd, 1).answer);
    EXPECT_TRUE(host.errors().empty());
}

// Destruction answers 1 for every flag, but only flag 1 deletes the object. Flags 0, 2 and -1
// leave it registered. An instance without an object also answers 1.
TEST_F(HostTest, DestructionDeletesOnlyWithFlagOne) {
    struct Case {
        qlong64 flag;
        bool deleted;
    } cases[] = {{0, false}, {2, false}, {-1, false}, {1, true}};
    for (const Case& c : cases) {
        Instance ws = unboundWorksheet();
        EXPECT_EQ(1, host.destroy(ws, c.flag));
        EXPECT_EQ(!c.deleted, hasObject(ws)) << c.flag;
    }
    Instance none = host.bare(1003);
    EXPECT_EQ(1, host.destroy(none, 1));
}

// The deletion goes by instance, not by the class id in the message: id 0 still removes the
// worksheet's object.
TEST_F(HostTest, DestructionUnderAnotherClassIdStillDeletesTheObject) {
    Instance ws = unboundWorksheet();
    EXPECT_EQ(1, host.send(MSG_DESTRUCT, 0, ws.ptr, -1, {}, 1).answer);
    EXPECT_FALSE(hasObject(ws));  // unregistered, and deleted (the leak check sees no object left)
}

// The sheet keeps working after its workbook instance is destroyed, so the book outlives the
// workbook object.
TEST_F(HostTest, DestroyingTheWorkbookKeepsItsBookForHandedOutSheets) {
    Instance wb = host.create(1002);
    Instance ws = sheetOf(wb);
    ASSERT_TRUE(ws);
    host.destroy(wb);
    Value cell = host.call(ws, "$cell", {Value::integer(3), Value::text(L"C")});
    EXPECT_EQ(fftObject, cell.type());
    EXPECT_TRUE(host.errors().empty());
}

// Workbook lists 20 methods and worksheet 27. The workbook's last method, 2019, takes one
// character parameter whose name equals the first parameter of its second method. Worksheet 3021
// and 3022 have neither parameters nor return type, and every worksheet name is non-empty.
TEST_F(HostTest, MethodListsComeFromTheClassTables) {
    std::vector<MethodInfo> workbook = host.methods(1002);
    ASSERT_EQ(20u, workbook.size());
    EXPECT_EQ(2019, workbook.back().id);
    ASSERT_EQ(1u, workbook.back().params.size());
    EXPECT_EQ(fftCharacter, workbook.back().params[0].type);
    EXPECT_EQ(workbook[1].params[0].name, workbook.back().params[0].name);  // record 2901 of $load
    std::vector<MethodInfo> worksheet = host.methods(1003);
    ASSERT_EQ(27u, worksheet.size());
    for (const MethodInfo& m : worksheet) {
        if (m.id == 3021 || m.id == 3022) {
            EXPECT_TRUE(m.params.empty());
            EXPECT_EQ(fftNone, m.returnType);
        }
        EXPECT_FALSE(m.name.empty()) << m.id;
    }
    EXPECT_EQ(6u, host.methods(1004).size());
    EXPECT_EQ(1u, host.methods(1005).size());
    EXPECT_EQ(3u, host.methods(1006).size());
}

// Format property 5103 is a constant with no enum flag or range, while 5110 through 5113 carry the
// enum flag with the range 23400 to 23413.
TEST_F(HostTest, PropertyListsCarryConstantRanges) {
    std::vector<PropertyInfo> format = host.properties(1006);
    ASSERT_EQ(23u, format.size());
    for (const PropertyInfo& p : format) {
        if (p.id == 5103) {
            EXPECT_EQ(fftConstant, p.type);
            EXPECT_EQ(0, p.flags);
            EXPECT_EQ(0, p.enumFirst);
        }
        if (p.id >= 5110 && p.id <= 5113) {
            EXPECT_EQ(EXTD_FLAG_ENUM, p.flags);
            EXPECT_EQ(23400, p.enumFirst);
            EXPECT_EQ(23413, p.enumLast);
        }
    }
    EXPECT_EQ(8u, host.properties(1002).size());
    EXPECT_EQ(24u, host.properties(1003).size());
    EXPECT_EQ(9u, host.properties(1004).size());
    EXPECT_EQ(8u, host.properties(1005).size());
}

// An unknown class answers 0 and hands over no list, while a known class answers 1.
TEST_F(HostTest, ListingForUnknownClassHandsNothingOver) {
    for (qlong64 message : {MSG_LIST_METHODS, MSG_LIST_PROPERTIES}) {
        CallResult r = host.send(message, 999, nullptr);
        EXPECT_EQ(0, r.answer);
        EXPECT_FALSE(r.hasResult);
    }
    EXPECT_EQ(1, host.send(MSG_LIST_METHODS, 1002, nullptr).answer);
}

// Without a member id the query asks about id 0 and answers 0. 6100 is assignable on a font with
// an object, but not on a bare font instance.
TEST_F(HostTest, AssignabilityQueryWithoutMemberAsksAboutIdZero) {
    Instance font = host.create(1005);
    EXPECT_EQ(0, host.send(MSG_CAN_ASSIGN, 1005, font.ptr).answer);
    EXPECT_EQ(1, host.send(MSG_CAN_ASSIGN, 1005, font.ptr, 6100).answer);
    EXPECT_EQ(0, host.send(MSG_CAN_ASSIGN, 1005, host.bare(1005).ptr, 6100).answer);
}

}  // namespace
}  // namespace zxltest
