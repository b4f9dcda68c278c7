// The hostile shapes the benchmark measures (tests/support/hostile_cases.h),
// made tiny: an independent reader (openpyxl, xlrd) opens every one, so the
// benchmark times the structure it names and not a malformed file; the kit
// loads it or refuses it with a reason; and in what it loaded and saved
// again the independent reader finds as many cells with a value.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "interop_support.h"
#include "support/independent_readers.h"
#include "tests/support/hostile_cases.h"

namespace {

constexpr long kTinyCount = 3;

// Each path's verdict from the reader of its type, one line each: "ok <cells with a value>" or the error.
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
        "            n = sum(1 for s in b.sheets() for r in range(s.nrows) for c in s.row(r) if c.value != "
        "'')\n"
        "        else:\n"
        "            b = openpyxl.load_workbook(p)\n"
        "            n = sum(1 for s in b.worksheets for row in s.iter_rows() for c in row if c.value is not "
        "None)\n"
        "        print('ok %d' % n)\n"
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

TEST(HostileShapes, IndependentReadersOpenEachAndFindTheSameCellsInWhatTheKitSaves) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    const std::string dir = interop_test::freshDir("hostile_shapes");
    std::vector<std::string> made, saved, names, savedNames;
    std::vector<std::size_t> madeOfSaved;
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
        if (!book->save(wide.c_str())) {
            EXPECT_STRNE(book->errorMessage(), "") << c.name << " not saved, without a reason";
            continue;
        }
        saved.push_back(copy);
        madeOfSaved.push_back(made.size() - 1);
    }
    const std::vector<std::string> madeVerdicts = independentVerdicts(made);
    ASSERT_EQ(madeVerdicts.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(madeVerdicts[i].substr(0, 3), "ok ") << names[i] << ": " << madeVerdicts[i];
    // What the kit saved holds the cells the file held: "ok <count of cells with a value>".
    const std::vector<std::string> savedVerdicts = independentVerdicts(saved);
    ASSERT_EQ(savedVerdicts.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(savedVerdicts[i], madeVerdicts[madeOfSaved[i]]) << names[madeOfSaved[i]];
}

}  // namespace
