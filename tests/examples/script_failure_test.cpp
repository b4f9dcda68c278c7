// How the demo's script layer ends on a failure: the "$error" report is
// printed with code, message, method and detail, and the script stops.
#include <gtest/gtest.h>

#include <sstream>

#include "Script.h"

namespace {

using demo::Instance;
using demo::ScriptFailure;
using demo::Value;

class ScriptFailureTest : public ::testing::Test {
protected:
    zxltest::TestHost host{ZXL_BUNDLE_PATH};
    std::ostringstream report;
    demo::Script script{host, report};
};

TEST_F(ScriptFailureTest, ReportedFailurePrintsTheErrorReportAndStops) {
    Instance wb = script.newWorkbook(11);
    Instance sheet = script.object(wb, "$addSheet", {Value::text(L"Data")});
    EXPECT_THROW(script.call(sheet, "$cell", {}), ScriptFailure);
    std::string text = report.str();
    for (const char* part : {"$error: code -102 (Invalid parameters)", "method: $cell",
                             "detail: First parameter, row, is required."}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

TEST_F(ScriptFailureTest, FailureOfAnUnboundObjectIsPrintedToo) {
    // A cell without a format hands out an unbound format object, which
    // reports to its own instance: no script method prints that report.
    Instance wb = script.newWorkbook(10);
    Instance sheet = script.object(wb, "$addSheet", {Value::text(L"Data")});
    Instance cell = script.object(sheet, "$cell", {Value::integer(1), Value::integer(1)});
    Instance format = script.getObject(cell, "$cellFormat");
    EXPECT_THROW(script.call(format, "$setBorder", {Value::integer(2)}), ScriptFailure);
    EXPECT_NE(
        report.str().find("code -2 (Method failed.), Internal Error.  Object dependencies are not setup."),
        std::string::npos)
        << report.str();
}

TEST_F(ScriptFailureTest, FalseAnswerStopsWithTheKitsReason) {
    Instance wb = script.newWorkbook(10);
    try {
        script.require(wb, "$load", {Value::text(L"/nonexistent/zxl_demo_missing.xls")});
        FAIL() << "$load of a missing file answered true";
    } catch (const ScriptFailure& e) {
        std::string what = e.what();
        EXPECT_EQ(what.rfind("$load answered false: ", 0), 0u) << what;
        EXPECT_GT(what.size(), std::string("$load answered false: ").size());
    }
    // A false answer is no "$error" report.
    EXPECT_TRUE(report.str().empty()) << report.str();
}

TEST_F(ScriptFailureTest, UnknownConstantStops) {
    EXPECT_THROW(script.constant("kNoSuchConstant"), ScriptFailure);
    EXPECT_NO_THROW(script.constant("kPaperA4"));
}

}  // namespace
