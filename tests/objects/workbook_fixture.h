// Shared set-up of the workbook tests: a test host with the bundle loaded,
// workbook instances, lists, temporary files and "$error" checks.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestHost.h"

namespace wbtest {

using zxltest::Column;
using zxltest::ErrorCall;
using zxltest::Instance;
using zxltest::TestHost;
using zxltest::Value;

const qlong kWorkbookClass = 1002;
const qshort kXls = 10;
const qshort kXlsx = 11;

class WorkbookTest : public ::testing::Test {
protected:
    WorkbookTest() : host(ZXL_BUNDLE_PATH) {}

    ~WorkbookTest() override {
        for (const std::string& path : files) std::remove(path.c_str());
    }

    Instance workbook(qshort bookType = kXls) {
        Instance wb = host.create(kWorkbookClass);
        if (bookType != kXls) host.call(wb, "$initialize", {Value::integer(bookType)});
        return wb;
    }

    // A path in the temporary folder, removed when the test ends.
    std::string tempFile(const std::string& name) {
        std::string path = "/tmp/zxl_wb_" + std::to_string(getpid()) + "_" + name;
        std::remove(path.c_str());
        files.push_back(path);
        return path;
    }

    static std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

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

    static std::string wideToUtf8(const std::wstring& w) {
        std::string s;
        for (wchar_t c : w) s += c < 128 ? char(c) : '?';
        return s;
    }

    // True when the kit has no codec yet for the book's format.
    bool codecMissing(const Instance& wb) {
        return host.get(wb, "$errorMessage").asUtf8().find("not supported yet") != std::string::npos;
    }

    TestHost host;
    std::vector<std::string> files;
};

// Runs a python snippet with the file path as sys.argv[1]; its stdout.
inline std::string runPython(const std::string& script, const std::string& path) {
    std::string scriptPath = path + ".py";
    FILE* f = std::fopen(scriptPath.c_str(), "w");
    if (!f) return "";
    std::fputs(script.c_str(), f);
    std::fclose(f);
    std::string command = std::string(ZXL_PYTHON) + " " + scriptPath + " " + path + " 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    std::remove(scriptPath.c_str());
    return out;
}

}  // namespace wbtest
