// A good file outlives every failed "$save" aimed at it or near it: the
// method answers false, reports nothing through "$error", "$errorMessage"
// names the reason, and the file keeps its bytes.
#include <fstream>
#include <sstream>

#include "lifetime_fixture.h"

namespace lifetimetest {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(LifetimeTest, FailedSavesKeepTheGoodFile) {
    for (qshort type : {kXls, kXlsx}) {
        SCOPED_TRACE(type);
        const Instance wb = host.create(kWorkbookClass);
        host.call(wb, "$initialize", {Value::integer(type)});
        const Instance ws = addSheet(wb, L"Good");
        host.set(cellOf(ws, 1, 1), "$value", Value::text(L"keep me"));
        const std::string good = tempFile(type == kXls ? "good.xls" : "good.xlsx");
        ASSERT_TRUE(host.call(wb, "$save", {Value::text(wide(good))}).asBool()) << bookError(wb);
        const std::string bytes = readAll(good);

        struct Case {
            std::wstring path;
            const char* reason;
        };
        const Case cases[] = {
            {wide(good + "/inside.xls"), "is not a folder"},
            {wide("/tmp/zxl_no_such_folder_" + std::to_string(getpid()) + "/x.xls"), "does not exist"},
            {L"Macintosh HD:zxl_no_such_folder:x.xls", "the folder /zxl_no_such_folder does not exist"},
        };
        for (const Case& c : cases) {
            host.clearErrors();
            EXPECT_FALSE(host.call(wb, "$save", {Value::text(c.path)}).asBool());
            EXPECT_TRUE(host.errors().empty());
            EXPECT_NE(bookError(wb).find(c.reason), std::string::npos) << bookError(wb);
            EXPECT_EQ(readAll(good), bytes);
        }

        // A book the codec cannot write (no sheets) saved over the good file.
        const Instance empty = host.create(kWorkbookClass);
        host.call(empty, "$initialize", {Value::integer(type)});
        EXPECT_FALSE(host.call(empty, "$save", {Value::text(wide(good))}).asBool());
        EXPECT_NE(bookError(empty), "ok");
        EXPECT_EQ(readAll(good), bytes);
    }
}

}  // namespace
}  // namespace lifetimetest
