// The hostile shapes the benchmark measures (tests/support/hostile_cases.h),
// made tiny: an independent reader (openpyxl, xlrd) opens every one, so the
// benchmark times the structure it names and not a malformed file; the kit
// loads it or refuses it with a reason; and what it loaded and saved again
// the independent reader opens too.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "interop_support.h"
#include "support/independent_readers.h"
#include "tests/support/hostile_cases.h"

namespace {

constexpr long kTinyCount = 3;

// Each path's verdict from the reader of its type, one line each: "ok" or the error.
std::vector<std::string> independentVerdicts(const std::vector<std::string>& paths) {
    std::string script =
        "import sys, openpyxl, xlrd\n"
        "from openpyxl.worksheet import _reader\n"
        "from openpyxl.worksheet.cell_range import CellRange\n"
        // Merged ranges parsed, not spread over their cells: a whole column would be a million objects.
        "def ranges_only(self):\n"
        "    for cr in (self.parser.merged_cells.mergeCell if self.parser.merged_cells else []):\n"
        "        CellRange(cr.ref)\n"
        "_reader.WorksheetReader.bind_merged_cells = ranges_only\n"
        "for p in sys.argv[1:]:\n"
        "    try:\n"
        "        if p.endswith('.xls'):\n"
        "            b = xlrd.open_workbook(p)\n"
        "            [s.nrows for s in b.sheets()]\n"
        "        else:\n"
        "            b = openpyxl.load_workbook(p)\n"
        "            [s.max_row for s in b.worksheets]\n"
        "        print('ok')\n"
        "    except Exception as e:\n"
        "        print(repr(e).replace('\\n', ' '))\n";
    const std::string dir = interop_test::freshDir("hostile_verdicts");
    interop_test::writeFile(dir + "/verdicts.py", script);
    std::string command = std::string(ZXL_PYTHON) + " " + dir + "/verdicts.py";
    for (const std::string& p : paths) command += " " + p;
    int status = 0;
    std::vector<std::string> lines = zxl_test::outputLines(command, status);
    EXPECT_EQ(status, 0);
    return lines;
}

TEST(HostileShapes, IndependentReadersOpenEachAndWhatTheKitSavesAgain) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    const std::string dir = interop_test::freshDir("hostile_shapes");
    std::vector<std::string> made, saved, names;
    for (const bench::HostileCase& c : bench::hostileCases()) {
        if (c.once) continue;
        const std::string ext = c.xls ? ".xls" : ".xlsx";
        const std::string path = dir + "/" + c.name + ext;
        bench::FileBytes bytes;
        std::string error;
        ASSERT_TRUE(c.make(kTinyCount, bytes, error)) << c.name << ": " << error;
        ASSERT_TRUE(hostile::writeBytes(path, bytes.data(), bytes.size())) << path;
        made.push_back(path);
        names.push_back(c.name);
        std::string why;
        interop_test::BookPtr book = interop_test::loadBook(path, !c.xls, why);
        if (!book) {
            EXPECT_FALSE(why.empty()) << c.name << " refused without a reason";
            continue;
        }
        const std::string copy = dir + "/saved_" + c.name + ext;
        const std::wstring wide(copy.begin(), copy.end());
        EXPECT_TRUE(book->save(wide.c_str())) << c.name << ": " << book->errorMessage();
        saved.push_back(copy);
    }
    const std::vector<std::string> madeVerdicts = independentVerdicts(made);
    ASSERT_EQ(madeVerdicts.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(madeVerdicts[i], "ok") << names[i];
    const std::vector<std::string> savedVerdicts = independentVerdicts(saved);
    ASSERT_EQ(savedVerdicts.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(savedVerdicts[i], "ok") << saved[i];
}

}  // namespace
