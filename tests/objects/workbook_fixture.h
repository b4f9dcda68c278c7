// Shared set-up of the workbook tests: a test host with the bundle loaded,
// workbook instances, lists, temporary files and "$error" checks.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "objects_common.h"

namespace wbtest {

using objtest::kFontClass;
using objtest::kFormatClass;
using objtest::kNoDependencies;
using objtest::kWorkbookClass;
using objtest::kXls;
using objtest::kXlsx;
using objtest::runPython;
using zxltest::Column;
using zxltest::ErrorCall;
using zxltest::Instance;
using zxltest::TestHost;
using zxltest::Value;

class WorkbookTest : public ::testing::Test {
protected:
    WorkbookTest() : host(ZXL_BUNDLE_PATH) {}

    Instance workbook(qshort bookType = kXls) {
        Instance wb = host.create(kWorkbookClass);
        if (bookType != kXls) host.call(wb, "$initialize", {Value::integer(bookType)});
        return wb;
    }

    // A path in the temporary folder, removed when the test ends.
    std::string tempFile(const std::string& name) { return files.path(name); }

    static std::wstring wide(const std::string& s) { return objtest::wide(s); }

    // Exactly one "$error" call since the last clear, carrying these texts.
    void expectOneError(qlong code, const std::wstring& detail, const std::wstring& method) {
        ASSERT_EQ(host.errors().size(), 1u);
        const ErrorCall& e = host.errors()[0];
        EXPECT_EQ(e.code, code);
        EXPECT_EQ(e.detail, detail);
        EXPECT_EQ(e.method, method);
        EXPECT_FALSE(e.message.empty());
    }

    void expectNoError() { EXPECT_TRUE(host.errors().empty()) << wideToUtf8(host.errors()[0].detail); }

    static std::string wideToUtf8(const std::wstring& w) { return objtest::narrow(w); }

    // True when the kit has no codec yet for the book's format.
    bool codecMissing(const Instance& wb) {
        return host.get(wb, "$errorMessage").asUtf8().find("not supported yet") != std::string::npos;
    }

    TestHost host;
    objtest::TempFiles files{"zxl_wb_"};
};

}  // namespace wbtest
