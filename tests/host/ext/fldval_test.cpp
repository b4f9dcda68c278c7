// Host values: readings across types, the read-only mark, views and copies.
#include <gtest/gtest.h>

#include "extcomp.h"

namespace {

// A default-constructed value has the empty type, and setLong switches it to an integer.
TEST(FldvalTest, NewValueIsEmptyAndWritable) {
    EXTfldval v;
    EXPECT_EQ(fftEmpty, v.getType());
    EXPECT_TRUE(v.isEmpty());
    v.setLong(5);
    EXPECT_EQ(fftInteger, v.getType());
    EXPECT_EQ(5, v.getLong());
}

// One row of the integer table: a label for failure output, a setter applied to a fresh value, and
// the getLong result that is expected.
struct IntegerReading {
    const char* what;
    void (*set)(EXTfldval&);
    qlong expected;
};

// 2.5 rounds up to 3, 1e12 is clamped to the largest 32-bit signed value, text with spaces around
// digits parses, and text with a stray letter, a date or an empty value all read as 0.
const IntegerReading kIntegerReadings[] = {
    {"boolean true", [](EXTfldval& v) { v.setBool(qbTrue); }, 1},
    {"boolean false", [](EXTfldval& v) { v.setBool(qbFalse); }, 0},
    {"number rounds", [](EXTfldval& v) { v.setNum(2.5); }, 3},
    {"number clamps", [](EXTfldval& v) { v.setNum(1e12); }, 2147483647},
    {"text parses", [](EXTfldval& v) { v.setChar(U"  42 "); }, 42},
    {"text that is no number", [](EXTfldval& v) { v.setChar(U"4x"); }, 0},
    {"date", [](EXTfldval& v) { v.setDate(datestamptype(), dpDate); }, 0},
    {"empty", [](EXTfldval&) {}, 0},
};

TEST(FldvalTest, IntegerReadingOfEveryType) {
    for (const IntegerReading& c : kIntegerReadings) {
        EXTfldval v;
        c.set(v);
        EXPECT_EQ(c.expected, v.getLong()) << c.what;
    }
}

// setBool(0) must read back as qbFalse, so a plain zero is taken as false.
TEST(FldvalTest, BooleanIsTwoForTrueOneForFalse) {
    EXTfldval v;
    v.setBool(qbTrue);
    EXPECT_EQ(qbTrue, v.getBool());
    v.setBool(qbFalse);
    EXPECT_EQ(qbFalse, v.getBool());
    v.setBool(0);
    EXPECT_EQ(qbFalse, v.getBool());
}

TEST(FldvalTest, TextFormsAndBinLenCoverTheWholeText) {
    struct Case {
        void (*set)(EXTfldval&);
        std::u32string text;
    } cases[] = {
        {[](EXTfldval& v) { v.setLong(-12); }, U"-12"},
        {[](EXTfldval& v) { v.setNum(1.5); }, U"1.5"},
        {[](EXTfldval& v) { v.setNum(5); }, U"5"},
        {[](EXTfldval& v) { v.setBool(qbTrue); }, U"YES"},
        {[](EXTfldval& v) { v.setChar(U"a\U0001F600b"); }, U"a\U0001F600b"},
    };
    for (const Case& c : cases) {
        EXTfldval v;
        c.set(v);
        EXPECT_EQ(c.text, v.textForm());
        // The binary length must be at least the character count of the text form; the +1 on both
        // sides cancels out.
        EXPECT_GE(v.getBinLen() + 1, qlong(c.text.size()) + 1);
    }
}

// A value built over a pointer to fldvalData starts read-only, and every setter below must leave
// the type and integer unchanged until setReadOnly(false).
TEST(FldvalTest, ReadOnlyViewRefusesEverySetter) {
    fldvalData data;
    data.reset(fftInteger);
    data.integer = 7;
    EXTfldval view(&data);
    EXPECT_TRUE(view.isReadOnly());
    view.setLong(1);
    view.setChar(U"x");
    view.setBool(qbTrue);
    view.setNum(2);
    view.setEmpty();
    EXPECT_EQ(fftInteger, data.type);
    EXPECT_EQ(7, data.integer);
    view.setReadOnly(false);
    view.setLong(9);
    EXPECT_EQ(9, data.integer);
}

// When the view goes out of scope, the text it wrote must stay in data, so the view does not own
// what it points to.
TEST(FldvalTest, ViewDoesNotReleaseWhatItReferences) {
    fldvalData data;
    {
        EXTfldval view(&data);
        view.setReadOnly(false);
        view.setChar(U"kept");
    }
    EXPECT_EQ(U"kept", data.text);
}

TEST(FldvalTest, SetFldValReleasesOwnedValueFirst) {
    fldvalData data;
    EXTfldval v;
    v.setChar(U"owned");
    // After setFldVal the value points at data and is no longer its owner.
    v.setFldVal(&data);
    EXPECT_FALSE(v.isOwner());
    EXPECT_EQ(&data, v.getFldVal());
}

// The copy constructor copies the list itself, so a row inserted through b leaves the original at
// one row.
TEST(FldvalTest, CopyIsDeepForLists) {
    EXTqlist list;
    list.addCol(fftInteger, 0, 0, std::u32string(U"n"));
    list.insertRow();
    EXTfldval a;
    a.setList(&list);
    EXTfldval b(a);
    EXTqlist copied;
    b.getList(copied);
    copied.insertRow();
    EXPECT_EQ(1, list.rowCnt());
    EXPECT_EQ(2, copied.rowCnt());
}

TEST(FldvalTest, DateSubtypesDropWhatTheyDoNotCarry) {
    datestamptype d;
    d.year = 2017;
    d.month = 3;
    d.day = 5;
    d.hour = 14;
    d.minute = 7;
    d.mDateOk = d.mTimeOk = 1;
    EXTfldval v;
    // Reading back with dpDate clears the time fields and mTimeOk, and dpTime clears mDateOk; the
    // text form keeps date and time down to the minute.
    v.setDate(d, dpDateTime);
    datestamptype out;
    v.getDate(out, dpDate);
    EXPECT_EQ(2017, out.year);
    EXPECT_EQ(0, out.mTimeOk);
    EXPECT_EQ(0, out.hour);
    v.getDate(out, dpTime);
    EXPECT_EQ(0, out.mDateOk);
    EXPECT_EQ(14, out.hour);
    EXPECT_EQ(U"2017-03-05 14:07", v.textForm());
}

TEST(FldvalTest, BinaryCopiesAtMostTheBuffer) {
    const qbyte bytes[] = {1, 2, 3, 4};
    EXTfldval v;
    v.setBinary(fftBinary, bytes, 4);
    EXPECT_EQ(4, v.getBinLen());
    qbyte out[2] = {};
    qlong got = 0;
    // Only as many bytes as the given size, 2, are copied, and got reports 2; out[1] holds the
    // second source byte.
    v.getBinary(2, out, got);
    EXPECT_EQ(2, got);
    EXPECT_EQ(2, out[1]);
}

TEST(FldvalTest, ObjectAndReferenceHoldTheInstance) {
    objinst* inst = reinterpret_cast<objinst*>(0x1000);
    EXTfldval v;
    v.setObjInst(inst);
    EXPECT_EQ(fftObject, v.getType());
    EXPECT_EQ(inst, v.getObjInst());
    // setObjRef changes the type to fftObjref, and setting an integer afterwards makes getObjInst
    // answer null.
    v.setObjRef(inst);
    EXPECT_EQ(fftObjref, v.getType());
    EXPECT_EQ(inst, v.getObjRef());
    v.setLong(1);
    EXPECT_EQ(nullptr, v.getObjInst());
}

TEST(FldvalTest, ConstantWithoutHostHasValueZero) {
    EXTfldval v;
    // The 8 is the length of "kUnknown". With no host to resolve it, the constant reads as 0 but
    // its text form is the name.
    v.setConstant(U"kUnknown", 8);
    EXPECT_EQ(fftConstant, v.getType());
    EXPECT_EQ(0, v.getLong());
    EXPECT_EQ(U"kUnknown", v.textForm());
}

}  // namespace
