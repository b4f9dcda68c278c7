// The base object alone: which codes reach "$error", with which texts and to
// which instance; and the lookups from instances and values to objects of a
// class. Compiled here against the host side's copy of the library, with a
// recording host in place of a script.
#include <gtest/gtest.h>

#include "framework/NVObjBase.cpp"
#include "framework/ObjectLookup.h"

// The factory is not part of this test: dup makes nothing.
NVObjBase* createObject(qlong, objinst*, ZuvanTools::tThreadData*) {
    // Answers nullptr for every class id, so any object copy made through the factory yields no
    // object.
    return nullptr;
}

namespace {

// Everything that one call of the host's doMethod service carried: the instance it was aimed at,
// the method name and a copy of each parameter value.
struct Report {
    objinst* target;
    std::u32string name;
    std::vector<fldvalData> values;
};
// Filled by recordMethod. Cleared in SetUp and again before each case of a loop, so every test
// counts only its own reports.
std::vector<Report> gReports;

// Bound as services.doMethod in SetUp, so each report the base object sends lands here. It
// converts the name from its chars into a u32string, copies each of the count parameters, and
// answers 1.
qlong recordMethod(objinst* inst, const strxxx& name, EXTfldval* params, qshort count, qbool, EXTfldval*) {
    Report r{inst, std::u32string(name.chars(), name.chars() + name.length()), {}};
    for (qshort i = 0; i < count; ++i) r.values.push_back(*params[i].getFldVal());
    gReports.push_back(r);
    return 1;
}

// Minimal concrete subclass whose class message is whatever `own` holds. With `own` empty, the
// shared message for the code is expected instead (see CodesAndTheirMessages); with text in it,
// that text wins.
class Recorded : public NVObjBase {
public:
    using NVObjBase::NVObjBase;
    std::string own;
    std::string translateObjectError(qlong) override { return own; }
};

// Distinct non-null pointer values, one per n; for example, instance(2) is 0x1020. The tests use
// them only as identities and keys.
objinst* instance(int n) {
    return reinterpret_cast<objinst*>(0x1000 + 0x10 * n);
}

// Routes the host's doMethod to the recorder for each test, then unbinds the services so no later
// test reports into this fixture.
class ErrorMethodTest : public ::testing::Test {
protected:
    ECOhostServices services{};
    void SetUp() override {
        gReports.clear();
        services.doMethod = recordMethod;
        ECObindServices(&services);
    }
    void TearDown() override { ECObindServices(nullptr); }
};

// Only codes below -1 or above 1 are reported. Codes 2, 1, 0 and -1 send nothing, while -3 and 3
// are reported with an empty message. Each report is "$error" with four values: integer code,
// character message, and two empty values when the thread data holds no detail or method name.
TEST_F(ErrorMethodTest, CodesAndTheirMessages) {
    struct Case {
        qlong code;
        bool reported;
        const char32_t* message;
    } cases[] = {
        {2, false, U""},
        {1, false, U""},
        {0, false, U""},
        {-1, false, U""},
        {-2, true, U"Method failed."},
        {-101, true, U"Invalid method called. Internal method index error."},
        {-102, true, U"Invalid parameters"},
        {-103, true, U"Out of memory."},
        {-104, true, U"The feature is not supported"},
        {-105, true, U"Calculation is invalid"},
        {-999, true, U"Feature not implemented."},
        {-3, true, U""},
        {3, true, U""},
    };
    // A fresh object and fresh thread data per case, so no detail, method name or error instance
    // carries over from the previous code.
    for (const Case& c : cases) {
        gReports.clear();
        Recorded object(instance(1));
        ZuvanTools::tThreadData td(nullptr);
        object.callErrorMethod(&td, c.code);
        ASSERT_EQ(c.reported ? 1u : 0u, gReports.size()) << c.code;
        if (!c.reported) continue;
        const Report& r = gReports[0];
        EXPECT_EQ(U"$error", r.name);
        ASSERT_EQ(4u, r.values.size());
        EXPECT_EQ(fftInteger, r.values[0].type);
        EXPECT_EQ(c.code, r.values[0].integer);
        EXPECT_EQ(fftCharacter, r.values[1].type);
        EXPECT_EQ(std::u32string(c.message), r.values[1].text);
        EXPECT_EQ(fftEmpty, r.values[2].type);
        EXPECT_EQ(fftEmpty, r.values[3].type);
    }
}

// The detail goes out as the third value and the method name as the fourth, both turned from
// narrow strings into character texts.
TEST_F(ErrorMethodTest, DetailAndMethodNameTravelAsTexts) {
    Recorded object(instance(1));
    ZuvanTools::tThreadData td(nullptr);
    td.errorDetail = "First parameter, row, is required.";
    td.methodName = "$cell";
    object.callErrorMethod(&td, -102);
    ASSERT_EQ(1u, gReports.size());
    EXPECT_EQ(U"First parameter, row, is required.", gReports[0].values[2].text);
    EXPECT_EQ(U"$cell", gReports[0].values[3].text);
}

// The class text is read as UTF-8: the bytes C3 A9 arrive as the single code point U+00E9.
TEST_F(ErrorMethodTest, ClassMessageWinsOverTheSharedOne) {
    Recorded object(instance(1));
    object.own = "Own text \xc3\xa9";
    ZuvanTools::tThreadData td(nullptr);
    object.callErrorMethod(&td, -2);
    ASSERT_EQ(1u, gReports.size());
    EXPECT_EQ(U"Own text \u00e9", gReports[0].values[1].text);
}

// Until setErrorInstance is called, reports go to the object's own instance; afterwards they go to
// the set one.
TEST_F(ErrorMethodTest, TargetIsTheErrorInstanceOnceSet) {
    Recorded object(instance(1));
    ZuvanTools::tThreadData td(nullptr);
    object.callErrorMethod(&td, -2);
    object.setErrorInstance(instance(2));
    object.callErrorMethod(&td, -2);
    ASSERT_EQ(2u, gReports.size());
    EXPECT_EQ(instance(1), gReports[0].target);
    EXPECT_EQ(instance(2), gReports[1].target);
}

// copy takes over the source's error instance but leaves the destination's own instance alone, so
// the destination's later failures report to instance(9).
TEST_F(ErrorMethodTest, CopyTakesTheErrorInstanceAndKeepsTheOwnInstance) {
    Recorded source(instance(1));
    source.setErrorInstance(instance(9));
    Recorded destination(instance(2));
    destination.copy(&source);
    EXPECT_EQ(instance(9), destination.getErrorInstance());
    EXPECT_EQ(instance(2), destination.getObjInstance());
    ZuvanTools::tThreadData td(nullptr);
    destination.callErrorMethod(&td, -2);
    ASSERT_EQ(1u, gReports.size());
    EXPECT_EQ(instance(9), gReports[0].target);
}

// Base defaults: 1 for method call, get and set; 0 for canAssign; empty text for any code. dup is
// expected to give nullptr. None of them sends a report.
TEST_F(ErrorMethodTest, BaseOperationsAnswerTheirDefaults) {
    Recorded object(nullptr);
    ZuvanTools::tThreadData td(nullptr);
    EXPECT_EQ(1, object.NVObjBase::methodCall(&td));
    EXPECT_EQ(1, object.NVObjBase::getProperty(&td));
    EXPECT_EQ(1, object.NVObjBase::setProperty(&td));
    EXPECT_EQ(0, object.NVObjBase::canAssignProperty(&td, 5));
    EXPECT_EQ("", object.NVObjBase::translateObjectError(-2));
    EXPECT_EQ(nullptr, object.dup(1002, instance(3), &td));
    EXPECT_TRUE(gReports.empty());
}

// ---- object lookup ------------------------------------------------------------------------------

class OtherClass : public NVObjBase {
public:
    using NVObjBase::NVObjBase;
};

// The lookup sees this function's result as the instance's key. instance(7) gets a key under which
// no object is inserted; every other instance uses its own address.
qlong64 keyOf(objinst* inst) {
    return inst == instance(7) ? 0 : reinterpret_cast<qlong64>(inst);
}

// Both objects are inserted under the key of their own instance, for the owner that td's eci
// points at. They are removed in TearDown, before the fixture's members are destroyed, so the
// owner's table holds no destroyed objects.
class ObjectLookupTest : public ::testing::Test {
protected:
    ECOhostServices services{};
    HINSTANCEstruct owner;
    EXTCompInfo eci;
    ZuvanTools::tThreadData td{&eci};
    Recorded wanted{instance(1)};
    OtherClass other{instance(2)};

    void SetUp() override {
        services.instanceKey = keyOf;
        ECObindServices(&services);
        eci.mOwner = &owner;
        ECOinsertNVObject(&owner, keyOf(instance(1)), &wanted);
        ECOinsertNVObject(&owner, keyOf(instance(2)), &other);
    }
    void TearDown() override {
        ECOremoveNVObject(&owner, keyOf(instance(1)));
        ECOremoveNVObject(&owner, keyOf(instance(2)));
        ECObindServices(nullptr);
    }
};

// A hit needs all three at once: an object inserted under the instance's key, the owner td
// currently names, and a class matching the template argument.
TEST_F(ObjectLookupTest, InstancesLeadToObjectsOfTheAskedClassOnly) {
    using ZuvanTools::getObjForInstance;
    EXPECT_EQ(&wanted, getObjForInstance<Recorded>(&td, instance(1)));
    EXPECT_EQ(nullptr, getObjForInstance<Recorded>(&td, instance(2)));  // another class
    EXPECT_EQ(&other, getObjForInstance<OtherClass>(&td, instance(2)));
    EXPECT_EQ(nullptr, getObjForInstance<Recorded>(&td, nullptr));
    EXPECT_EQ(nullptr, getObjForInstance<Recorded>(&td, instance(3)));  // nothing registered
    EXPECT_EQ(nullptr, getObjForInstance<Recorded>(&td, instance(7)));  // no key
    HINSTANCEstruct stranger;
    eci.mOwner = &stranger;
    EXPECT_EQ(nullptr, getObjForInstance<Recorded>(&td, instance(1)));  // another owner
}

// Empty, character and integer values never resolve, even when the integer holds the instance's
// address bits. For example, 0x1010 & 0x7fffffff stays 0x1010, or 4112. Both object instances and
// object references resolve, but only to an object of the asked class.
TEST_F(ObjectLookupTest, ValuesLeadToObjectsOnlyAsObjectsOrReferences) {
    using ZuvanTools::getObjForEXTfldval;
    EXTfldval v;
    EXPECT_EQ(nullptr, getObjForEXTfldval<Recorded>(&td, v));
    v.setChar(U"x");
    EXPECT_EQ(nullptr, getObjForEXTfldval<Recorded>(&td, v));
    v.setLong(reinterpret_cast<qlong64>(instance(1)) & 0x7fffffff);
    EXPECT_EQ(nullptr, getObjForEXTfldval<Recorded>(&td, v));
    v.setObjInst(instance(1));
    EXPECT_EQ(&wanted, getObjForEXTfldval<Recorded>(&td, v));
    v.setObjRef(instance(1));
    EXPECT_EQ(&wanted, getObjForEXTfldval<Recorded>(&td, v));
    v.setObjInst(instance(2));
    EXPECT_EQ(nullptr, getObjForEXTfldval<Recorded>(&td, v));
}

// With the third argument 1 the value becomes an object reference that resolves back to the
// object. With 0 it becomes an object value carrying the object's instance. A null object leaves
// the value as the integer it was.
TEST_F(ObjectLookupTest, ObjectsBecomeValuesAndBack) {
    using ZuvanTools::getEXTFldValForObj;
    EXTfldval v;
    getEXTFldValForObj<Recorded>(v, &wanted, 1);
    EXPECT_EQ(fftObjref, v.getType());
    EXPECT_EQ(&wanted, ZuvanTools::getObjForEXTfldval<Recorded>(&td, v));
    getEXTFldValForObj<Recorded>(v, &wanted, 0);
    EXPECT_EQ(fftObject, v.getType());
    EXPECT_EQ(instance(1), v.getObjInst());
    v.setLong(4);
    getEXTFldValForObj<Recorded>(v, nullptr, 1);
    EXPECT_EQ(fftInteger, v.getType());
}

}  // namespace
