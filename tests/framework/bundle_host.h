// The bundle every framework test loads, and a fixture holding a host.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "TestHost.h"

namespace zxltest {

inline std::string bundlePath() {
    return ZXL_BUNDLE_PATH;
}

class HostTest : public ::testing::Test {
protected:
    TestHost host{bundlePath()};

    // An unbound worksheet: every method fails with the dependency text.
    Instance unboundWorksheet() { return host.create(1003); }
    // Whether the instance has an object: an unbound worksheet's method call
    // reports, a call for an instance without object does not.
    bool hasObject(const Instance& worksheet) {
        std::size_t before = host.errors().size();
        host.callId(worksheet, 3000);
        return host.errors().size() > before;
    }
    // A worksheet handed out by a workbook (bound, reporting to the workbook).
    Instance sheetOf(const Instance& workbook, const wchar_t* name = L"Data") {
        return host.instanceOf(host.call(workbook, "$addSheet", {Value::text(name)}));
    }
};

}  // namespace zxltest
