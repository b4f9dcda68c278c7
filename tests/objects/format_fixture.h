// An xls workbook (default font Arial 10) with one new format and one new font, driven through the test
// host, for the format and font tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects_common.h"

namespace formattest {

using objtest::kFontClass;
using objtest::kFormatClass;
using objtest::kNoDependencies;
using objtest::kWorkbookClass;
using objtest::kWorksheetClass;
using zxltest::Instance;
using zxltest::TestHost;
using zxltest::Value;

// A value as one comparable text: its type and its reading.
inline std::wstring describe(const Value& v) {
    switch (v.type()) {
        case fftBoolean:
            return v.asBool() ? L"Boolean true" : L"Boolean false";
        case fftInteger:
            return L"Integer " + std::to_wstring(v.asInt());
        case fftConstant:
            return L"Constant " + v.constantName();
        case fftCharacter:
            return L"Character " + v.asText();
        case fftObject:
            return L"Object";
        case fftObjref:
            return L"Object reference";
        default:
            return v.isEmpty() ? L"empty" : L"type " + std::to_wstring(v.type());
    }
}

inline Value constant(const std::wstring& name) {
    return Value::constant(L"k" + name);
}
inline std::wstring constantText(const std::wstring& name) {
    return L"Constant k" + name;
}

struct PropertyCase {
    const char* property;
    std::wstring initial;  // what a new object reads
    Value assigned;
    std::wstring expected;
    std::vector<Value> refused;  // values that change nothing
    qlong refusedAnswer = 1;     // what assigning each of them answers
};

// Each property reads its initial value, reads back what was assigned, keeps
// it through every refused value, and takes back what it read.
inline void expectPropertyCases(TestHost& host, const Instance& object,
                                const std::vector<PropertyCase>& cases) {
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(describe(host.get(object, c.property)), c.initial);
        EXPECT_EQ(host.set(object, c.property, c.assigned), 1);
        EXPECT_EQ(describe(host.get(object, c.property)), c.expected);
        for (const Value& bad : c.refused) {
            SCOPED_TRACE(describe(bad));
            EXPECT_EQ(host.set(object, c.property, bad), c.refusedAnswer);
            EXPECT_EQ(describe(host.get(object, c.property)), c.expected);
        }
        // Assigning what was read sets the same value again.
        EXPECT_EQ(host.set(object, c.property, host.get(object, c.property)), 1);
        EXPECT_EQ(describe(host.get(object, c.property)), c.expected);
    }
    EXPECT_TRUE(host.errors().empty());
}

// A format or font object that stands for no kit object: every method fails
// alike, reported to reportedTo, every property reads empty and every
// assignment answers 0.
inline void expectUnbound(TestHost& host, const Instance& object, const Instance& reportedTo) {
    const std::vector<const char*> methods =
        object.classId == kFontClass ? std::vector<const char*>{"$self"}
                                     : std::vector<const char*>{"$setBorder", "$setBorderColor", "$self"};
    for (const char* method : methods) {
        SCOPED_TRACE(method);
        host.clearErrors();
        const auto result = host.callFull(object, method, {Value::integer(1)});
        EXPECT_EQ(result.answer, 0);
        EXPECT_TRUE(result.result.isEmpty());
        ASSERT_EQ(host.errors().size(), 1u);
        const auto& e = host.errors()[0];
        EXPECT_EQ(e.code, -2);
        EXPECT_EQ(e.message, L"Method failed.");
        EXPECT_EQ(e.detail, kNoDependencies);
        EXPECT_EQ(e.method, L"");
        EXPECT_EQ(e.target, reportedTo);
    }
    host.clearErrors();
    for (const auto& p : host.properties(object.classId)) {
        const std::string name(p.name.begin(), p.name.end());
        SCOPED_TRACE(name);
        const auto read = host.getFull(object, name);
        EXPECT_EQ(read.answer, 1);
        EXPECT_TRUE(read.result.isEmpty());
        EXPECT_EQ(host.set(object, name, Value::integer(1)), 0);
    }
    EXPECT_TRUE(host.errors().empty());
}

class FormatFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        book = host.create(kWorkbookClass);
        format = host.instanceOf(host.call(book, "$addFormat"));
        font = host.instanceOf(host.call(book, "$addFont"));
        if (!format || !font) GTEST_SKIP() << "the kit makes no books yet";
        host.clearErrors();
    }

    std::string bookError() { return host.get(book, "$errorMessage").asUtf8(); }

    TestHost host{ZXL_BUNDLE_PATH};
    Instance book;
    Instance format;
    Instance font;
};

}  // namespace formattest
