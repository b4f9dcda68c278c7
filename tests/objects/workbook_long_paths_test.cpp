// Every method that takes a file path acts on the whole path or on none: a
// colon path too long for the host's conversion is refused, never cut to a
// path that names another file; a POSIX path of any length is used as given.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "saved_cells.h"
#include "workbook_fixture.h"

namespace wbtest {
namespace {

using objtest::savedCells;

// A folder in /tmp and a file in it whose colon path ("Macintosh HD:tmp:...")
// has 324 characters; its POSIX path has 312.
class LongPaths : public WorkbookTest {
protected:
    void SetUp() override {
        folder = "/tmp/" + padded("zxl_long_" + std::to_string(getpid()) + "_", 150);
        ASSERT_TRUE(mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST);
        fileName = padded("book_", 152) + ".xls";
        posix = folder + "/" + fileName;
        colon = wide(std::string(kBootVolumeName) + ":tmp:" + folder.substr(5) + ":" + fileName);
        ASSERT_EQ(colon.size(), 324u);
        // What converting only the first 255 characters would name.
        cutPosix = folder + "/" + fileName.substr(0, 255 - (17 + 150 + 1));
    }

    void TearDown() override {
        std::remove(posix.c_str());
        std::remove(cutPosix.c_str());
        rmdir(folder.c_str());
    }

    static std::string padded(std::string s, std::size_t length) {
        s.resize(length, 'p');
        return s;
    }

    static bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

    std::string folder;
    std::string fileName;
    std::string posix;
    std::string cutPosix;
    std::wstring colon;
};

TEST_F(LongPaths, ColonPathTooLongToConvertIsRefusedByEveryMethod) {
    const std::wstring detail = L"Unable to convert HFS Path to Posix: \"" + colon + L"\"";
    for (const char* method : {"$save", "$load", "$getTOC", "$addPicture"}) {
        SCOPED_TRACE(method);
        Instance wb = workbook();
        host.call(wb, "$populateFromList",
                  {Value::list({{L"n", fftInteger}}, {{Value::integer(41)}}), Value::integer(1)});
        host.clearErrors();
        const zxltest::CallResult r = host.callFull(wb, method, {Value::text(colon)});
        expectOneError(-102, detail, wide(method));
        host.clearErrors();
        EXPECT_FALSE(r.hasResult && !r.result.isEmpty());
        EXPECT_FALSE(exists(posix));
        EXPECT_FALSE(exists(cutPosix)) << "nothing is written under a shortened name";
        EXPECT_EQ(host.get(wb, "$sheetCount").asInt(), 1) << "the book is kept";
    }
}

TEST_F(LongPaths, LongPosixPathIsUsedWhole) {
    ZXL_REQUIRE_CELL_READER(kXls);
    Instance wb = workbook();
    host.call(wb, "$populateFromList",
              {Value::list({{L"n", fftInteger}}, {{Value::integer(41)}}), Value::integer(1)});
    ASSERT_TRUE(host.call(wb, "$save", {Value::text(wide(posix))}).asBool())
        << host.get(wb, "$errorMessage").asUtf8();
    expectNoError();
    EXPECT_FALSE(exists(cutPosix));
    EXPECT_EQ(savedCells(posix), "1 1 text 'n' General\n2 1 number 41 General\n");

    Instance loaded = workbook();
    EXPECT_TRUE(host.call(loaded, "$load", {Value::text(wide(posix))}).asBool());
    const Value toc = host.call(loaded, "$getTOC", {Value::text(wide(posix))});
    expectNoError();
    ASSERT_EQ(toc.rowCount(), 1);
    EXPECT_EQ(toc.cell(1, 1).asText(), L"Sheet1");
}

}  // namespace
}  // namespace wbtest
