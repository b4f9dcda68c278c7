// Shared set-up of the lifetime tests: a workbook with one sheet, objects
// handed out from it, and the checks that an object answers as an unbound
// one does (methods -2 with the dependency text and no method name, empty
// reads, assignments 0).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects_common.h"

namespace lifetimetest {

using namespace objtest;
using zxltest::ErrorCall;
using zxltest::Instance;
using zxltest::TestHost;
using zxltest::Value;

// One method and one property of a class that every bound object can serve.
struct Probe {
    const char* method;
    std::vector<Value> params;
    const char* property;
    Value assigned;
};

inline Probe probeFor(qlong classId) {
    switch (classId) {
        case kWorkbookClass:
            return {"$getSheet", {Value::integer(1)}, "$sheetCount", Value::integer(1)};
        case kWorksheetClass:
            return {"$setMerge",
                    {Value::integer(1), Value::integer(2), Value::integer(1), Value::integer(2)},
                    "$zoom",
                    Value::integer(80)};
        case kCellClass:
            return {"$setValue", {Value::integer(3)}, "$value", Value::integer(4)};
        case kFontClass:
            return {"$self", {}, "$italic", Value::boolean(true)};
        default:
            return {"$self", {}, "$wrap", Value::boolean(true)};
    }
}

class LifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        book = host.create(kWorkbookClass);
        sheet = addSheet(book, L"Data");
        if (!sheet) GTEST_SKIP() << "the kit makes no books yet";
        host.clearErrors();
    }

    Instance addSheet(const Instance& wb, const std::wstring& name) {
        return host.instanceOf(host.call(wb, "$addSheet", {Value::text(name)}));
    }
    Instance cellOf(const Instance& ws, qlong row, qlong col) {
        return host.instanceOf(host.call(ws, "$cell", {Value::integer(row), Value::integer(col)}));
    }
    Instance child(const Instance& parent, const char* method) {
        return host.instanceOf(host.call(parent, method));
    }

    // A path in the temporary folder, removed when the test ends.
    std::string tempFile(const std::string& name) { return files.path(name); }

    std::string bookError(const Instance& wb) { return host.get(wb, "$errorMessage").asUtf8(); }

    // The object answers as an unbound one: its probe method reports -2 with
    // the dependency text and no method name, reads are empty, assignments 0.
    void expectUnbound(const Instance& obj, const std::string& label) {
        const Probe p = probeFor(obj.classId);
        host.clearErrors();
        const zxltest::CallResult r = host.callFull(obj, p.method, p.params);
        ASSERT_EQ(host.errors().size(), 1u) << label << " " << p.method;
        const ErrorCall& e = host.errors()[0];
        EXPECT_EQ(e.code, -2) << label;
        EXPECT_EQ(narrow(e.detail), narrow(kNoDependencies)) << label;
        EXPECT_TRUE(e.method.empty()) << label;
        EXPECT_TRUE(r.result.isEmpty()) << label;
        host.clearErrors();
        EXPECT_TRUE(host.get(obj, p.property).isEmpty()) << label << " " << p.property;
        EXPECT_EQ(host.set(obj, p.property, p.assigned), 0) << label << " " << p.property;
        EXPECT_TRUE(host.errors().empty()) << label;
    }

    // The object still works: its probe method reports nothing and the
    // property reads back what was assigned.
    void expectBound(const Instance& obj, const std::string& label) {
        const Probe p = probeFor(obj.classId);
        host.clearErrors();
        host.call(obj, p.method, p.params);
        EXPECT_TRUE(host.errors().empty()) << label << " " << p.method << ": "
                                           << (host.errors().empty() ? "" : narrow(host.errors()[0].detail));
        EXPECT_EQ(host.set(obj, p.property, p.assigned), 1) << label << " " << p.property;
        EXPECT_EQ(host.get(obj, p.property).asInt(), p.assigned.asInt()) << label << " " << p.property;
        host.clearErrors();
    }

    TestHost host{ZXL_BUNDLE_PATH};
    Instance book;
    Instance sheet;
    TempFiles files{"zxl_life_"};
};

}  // namespace lifetimetest
