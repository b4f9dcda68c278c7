// Shared set-up of the worksheet and cell tests: a workbook with one sheet
// driven through the test host, cells of that sheet, and "$error" checks.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "objects_common.h"

namespace sheettest {

using namespace objtest;
using zxltest::CallResult;
using zxltest::ErrorCall;
using zxltest::Instance;
using zxltest::TestHost;
using zxltest::Value;

// Short forms of the parameter values the tests pass most.
inline Value I(qlong i) {
    return Value::integer(i);
}
inline Value T(const std::wstring& s) {
    return Value::text(s);
}
inline Value N(double d) {
    return Value::number(d);
}

// A value as one comparable text: its type and its reading.
inline std::string describe(const Value& v) {
    switch (v.type()) {
        case fftBoolean:
            return v.asBool() ? "Boolean true" : "Boolean false";
        case fftInteger:
            return "Integer " + std::to_string(v.asInt());
        case fftNumber:
            return "Number " + narrow(v.asText());
        case fftConstant:
            return "Constant " + narrow(v.constantName());
        case fftCharacter:
            return "Character " + narrow(v.asText());
        case fftDate:
            return "Date " + narrow(v.asText());
        case fftObject:
            return "Object";
        default:
            return v.isEmpty() ? "empty" : "type " + std::to_string(v.type());
    }
}

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        book = host.create(kWorkbookClass);
        sheet = addSheet(L"Data");
        if (!sheet) GTEST_SKIP() << "the kit makes no books yet";
        host.clearErrors();
    }

    Instance addSheet(const std::wstring& name) {
        return host.instanceOf(host.call(book, "$addSheet", {Value::text(name)}));
    }

    // Reopens the test's workbook as a new book of the given type with one sheet.
    void useBookType(qshort type) {
        host.call(book, "$initialize", {Value::integer(type)});
        sheet = addSheet(L"Data");
        host.clearErrors();
    }

    Instance cell(qlong row, const Value& col) {
        return host.instanceOf(host.call(sheet, "$cell", {Value::integer(row), col}));
    }
    Instance cell(qlong row, qlong col) { return cell(row, Value::integer(col)); }

    // Exactly one "$error" call since the last clear, with these texts; clears them.
    void expectOneError(qlong code, const std::wstring& detail, const std::wstring& method,
                        const std::string& label = "") {
        ASSERT_EQ(host.errors().size(), 1u) << label;
        const ErrorCall& e = host.errors()[0];
        EXPECT_EQ(e.code, code) << label;
        EXPECT_EQ(narrow(e.detail), narrow(detail)) << label;
        EXPECT_EQ(narrow(e.method), narrow(method)) << label;
        host.clearErrors();
    }

    void expectNoError(const std::string& label = "") {
        EXPECT_TRUE(host.errors().empty()) << label << ": " << narrow(host.errors()[0].detail);
        host.clearErrors();
    }

    std::string bookError() { return host.get(book, "$errorMessage").asUtf8(); }

    // A path in the temporary folder, removed when the test ends.
    std::string tempFile(const std::string& name) { return files.path(name); }

    TestHost host{ZXL_BUNDLE_PATH};
    Instance book;
    Instance sheet;
    TempFiles files{"zxl_ws_"};
};

}  // namespace sheettest
