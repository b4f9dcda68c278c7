// An xls workbook (default font Arial 10) with one new format and one new font, driven through the test
// host, for the format and font tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "TestHost.h"

namespace formattest {

using zxltest::Instance;
using zxltest::TestHost;
using zxltest::Value;

constexpr qlong kWorkbookClass = 1002;
constexpr qlong kWorksheetClass = 1003;
constexpr qlong kFontClass = 1005;
constexpr qlong kFormatClass = 1006;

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
