// A host program that uses the kit itself and also loads the bundle holds two
// copies of the kit in one process: both must save xls files.
#include <memory>

#include "libxl.h"
#include "workbook_fixture.h"

namespace {

using wbtest::WorkbookTest;
using zxltest::Instance;
using zxltest::Value;

bool saveWithOwnKit(const std::string& path) {
    std::unique_ptr<libxl::IBookT<wchar_t>, void (*)(libxl::IBookT<wchar_t>*)> book(
        xlCreateBookW(), [](libxl::IBookT<wchar_t>* b) { b->release(); });
    if (!book || !book->addSheet(L"Own")) return false;
    return book->save(std::wstring(path.begin(), path.end()).c_str());
}

TEST_F(WorkbookTest, HostsOwnKitAndTheBundleBothSaveXls) {
    ASSERT_TRUE(saveWithOwnKit(tempFile("own_kit.xls")));

    Instance wb = workbook(objtest::kXls);
    host.call(wb, "$addSheet", {Value::text(L"Bundle")});
    const std::string path = tempFile("bundle.xls");
    const Value saved = host.call(wb, "$save", {Value::text(wide(path))});
    EXPECT_TRUE(saved.asBool()) << host.get(wb, "$errorMessage").asUtf8();

    ASSERT_TRUE(saveWithOwnKit(tempFile("own_kit_again.xls")));
}

}  // namespace
