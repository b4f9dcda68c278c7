// The demo host, run as a user runs it: its exit code and output, then its two
// files read by the kit and by the independent readers (openpyxl, xlrd).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GradientPng.h"
#include "SalesData.h"
#include "libxl.h"
#include "support/independent_readers.h"

namespace {

namespace fs = std::filesystem;
using namespace salesdemo;

// exitCode stays -1 when the pipe cannot be opened or the process does not exit normally, so
// either case fails an exit-code check.
struct CommandRun {
    int exitCode = -1;
    std::string output;
};

CommandRun runCommand(const std::string& command) {
    CommandRun run;
    // The command goes through the shell, and "2>&1" folds stderr into the captured output, so
    // failure messages appear in assertion text. Reading continues until end of file.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    int status = pclose(pipe);
    // A process ended by a signal has no exit status and is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Single quotes keep a path with spaces as one shell word.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, sep)) out.push_back(part);
    // getline drops a trailing empty field, so it is added back. For example, "a|b|" gives "a",
    // "b" and "". An empty input gives no fields.
    if (!s.empty() && s.back() == sep) out.push_back("");
    return out;
}

// "key=value" lines of a reader's dump.
std::map<std::string, std::string> dumpOf(const std::string& script, const std::string& file) {
    // Output lines without '=' are ignored, and a repeated key keeps its last value. Splitting at
    // the first '=' lets values hold formulas: "summary_B6==SUM(B2:B5)" yields the value
    // "=SUM(B2:B5)".
    CommandRun run =
        runCommand(std::string(ZXL_PYTHON) + " " +
                   quoted(std::string(ZXL_SOURCE_DIR) + "/tests/examples/" + script) + " " + quoted(file));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::map<std::string, std::string> facts;
    std::stringstream in(run.output);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t eq = line.find('=');
        if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return facts;
}

std::string isoDate(const Sale& s) {
    char text[16];
    // Zero-padded, so the text compares equal to a reader's ISO date; 16 bytes hold the ten
    // characters and the terminator.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", s.year, s.month, s.day);
    return text;
}

// A data row as a reader printed it ("|"-separated), against sale i.
void expectSaleRow(const std::string& dumped, int i) {
    Sale s = sale(i);
    // The seven fields are date, region, product, units, unit price, discount and revenue. The
    // four numbers are compared within 1e-9, since readers print them as text.
    std::vector<std::string> f = split(dumped, '|');
    ASSERT_EQ(f.size(), 7u) << dumped;
    EXPECT_EQ(f[0], isoDate(s));
    EXPECT_EQ(f[1], s.region);
    EXPECT_EQ(f[2], s.product);
    const double numbers[] = {double(s.units), s.unitPrice, s.discount, s.revenue};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(std::stod(f[3 + k]), numbers[k], 1e-9) << dumped;
}

const char* const kCurrency = "\"$\"#,##0.00;[Red]-\"$\"#,##0.00";
// The number formats of one data row in column order, "|"-joined as the dump scripts print them.
const std::string kRowFormats =
    std::string("d-mmm-yy|General|General|#,##0|") + kCurrency + "|0.00%|" + kCurrency;

// The demo runs once for the whole suite, and every test reads the shared sRun and output files.
// Each test begins by asserting the exit code, so a failed run is reported in each one.
class DemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp replaces the X characters in place, which is why the pattern is a writable
        // array.
        char pattern[] = "/tmp/zxl_demo_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        sFolder = pattern;
        sRun = runCommand(quoted(ZXL_DEMO_PATH) + " " + quoted(sFolder + "/out"));
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing during teardown.
        fs::remove_all(sFolder, ignored);
    }
    static std::string file(const char* extension) { return sFolder + "/out/sales_report." + extension; }

    static std::string sFolder;
    static CommandRun sRun;
};

std::string DemoTest::sFolder;
CommandRun DemoTest::sRun;

TEST_F(DemoTest, RunsToTheEndAndSummarisesBothFiles) {
    ASSERT_EQ(sRun.exitCode, 0) << sRun.output;
    // The listing of what the bundle offers, and one summary line per file.
    for (const char* text :
         {"Workbook (1002", "Worksheet (1003", "$populateFromList", "$libXLVersion: 3.8.8.0", "kPaperA4 = 10",
          "sales_report.xlsx", "sales_report.xls ", "Sales, Summary"}) {
        EXPECT_NE(sRun.output.find(text), std::string::npos) << text << "\n" << sRun.output;
    }
    EXPECT_TRUE(fs::is_regular_file(file("xlsx")));
    EXPECT_TRUE(fs::is_regular_file(file("xls")));
}

// ---- the kit
// ------------------------------------------------------------------------------------------------

struct BookRelease {
    // Books are freed through release(), so unique_ptr needs this deleter instead of delete.
    void operator()(libxl::IBookT<wchar_t>* book) const { book->release(); }
};
using Book = std::unique_ptr<libxl::IBookT<wchar_t>, BookRelease>;

std::wstring wide(const char* s) {
    // Each char becomes one wchar_t unchanged.
    return std::wstring(s, s + std::char_traits<char>::length(s));
}

std::wstring textOf(const wchar_t* s) {
    // Turns a null text from the library into an empty string so EXPECT_EQ can compare it.
    return s ? s : L"";
}

class DemoKitTest : public DemoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DemoKitTest, KitReadsTheReport) {
    ASSERT_EQ(sRun.exitCode, 0) << sRun.output;
    bool xlsx = std::string(GetParam()) == "xlsx";
    Book book(xlsx ? xlCreateXMLBookW() : xlCreateBookW());
    ASSERT_TRUE(book);
    std::string path = file(GetParam());
    ASSERT_TRUE(book->load(wide(path.c_str()).c_str())) << book->errorMessage();
    ASSERT_EQ(book->sheetCount(), 2);
    EXPECT_EQ(textOf(book->getSheetName(0)), wide(kSalesSheet));
    EXPECT_EQ(textOf(book->getSheetName(1)), wide(kSummarySheet));

    libxl::ISheetT<wchar_t>* sh = book->getSheet(0);
    // The demo's row constants are one-based and the library's indices zero-based. The title row,
    // shown as A1 by openpyxl, is index 0.
    const int title = kTitleRow - 1, header = kHeaderRow - 1, first = kFirstDataRow - 1,
              total = kTotalRow - 1;
    EXPECT_EQ(textOf(sh->readStr(title, 0)), wide(kTitle));
    int r1 = -1, r2 = -1, c1 = -1, c2 = -1;
    // Asking at column 3, inside the merge, returns the bounds of the whole merged area.
    ASSERT_TRUE(sh->getMerge(title, 3, &r1, &r2, &c1, &c2));
    EXPECT_EQ(std::vector<int>({r1, r2, c1, c2}), std::vector<int>({title, title, 0, kColumnCount - 1}));
    libxl::IFormatT<wchar_t>* titleFormat = sh->cellFormat(title, 0);
    ASSERT_NE(titleFormat, nullptr);
    EXPECT_TRUE(titleFormat->font()->bold());
    EXPECT_EQ(titleFormat->font()->size(), 16);
    EXPECT_EQ(textOf(sh->readComment(title, 0)),
              L"Sample data: 1,000 sales of the first quarter, made up by the demo.");
    EXPECT_EQ(sh->pictureSize(), 1);
    int picRow = -1, picCol = -1;
    EXPECT_GE(sh->getPicture(0, &picRow, &picCol), 0);
    EXPECT_EQ(picRow, kPictureRow - 1);
    EXPECT_EQ(picCol, kPictureCol - 1);
    ASSERT_EQ(book->pictureSize(), 1);
    const char* picture = nullptr;
    unsigned pictureBytes = 0;
    EXPECT_EQ(book->getPicture(0, &picture, &pictureBytes), libxl::PICTURETYPE_PNG);
    // The picture is compared byte for byte with a freshly drawn 32x32 gradient, which shows the
    // PNG was stored unchanged.
    std::vector<std::uint8_t> drawn = demo::gradientPng(32, 32);
    ASSERT_EQ(pictureBytes, drawn.size());
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), reinterpret_cast<const std::uint8_t*>(picture)));

    for (int c = 0; c < kColumnCount; ++c) EXPECT_EQ(textOf(sh->readStr(header, c)), wide(kHeaders[c]));
    // Checks the first, second and last sale, which covers both ends of the data block.
    for (int i : {0, 1, kSaleCount - 1}) {
        Sale s = sale(i);
        int row = first + i;
        EXPECT_TRUE(sh->isDate(row, 0));
        int y = 0, m = 0, d = 0;
        ASSERT_TRUE(book->dateUnpack(sh->readNum(row, 0), &y, &m, &d));
        EXPECT_EQ(std::vector<int>({y, m, d}), std::vector<int>({s.year, s.month, s.day}));
        EXPECT_EQ(textOf(sh->readStr(row, 1)), wide(s.region));
        EXPECT_EQ(sh->readNum(row, 3), s.units);
        EXPECT_DOUBLE_EQ(sh->readNum(row, 6), s.revenue);
    }
    libxl::IFormatT<wchar_t>* revenueFormat = sh->cellFormat(first, 6);
    ASSERT_NE(revenueFormat, nullptr);
    EXPECT_EQ(textOf(book->customNumFormat(revenueFormat->numFormat())), wide(kCurrency));

    EXPECT_EQ(textOf(sh->readStr(total, 0)), L"Total");
    const std::pair<int, const char*> formulas[] = {
        {3, kUnitsTotal}, {5, kDiscountAverage}, {6, kRevenueTotal}};
    for (const auto& f : formulas) {
        ASSERT_TRUE(sh->isFormula(total, f.first)) << f.second;
        std::wstring text = textOf(sh->readFormula(total, f.first));
        // A leading '=' is removed if present, so the check does not depend on whether readFormula
        // includes it.
        if (!text.empty() && text[0] == L'=') text.erase(0, 1);
        EXPECT_EQ(text, wide(f.second));
    }

    // Layout and page setup.
    EXPECT_DOUBLE_EQ(sh->colWidth(0), 12);
    int splitRow = -1, splitCol = -1;
    ASSERT_TRUE(sh->splitInfo(&splitRow, &splitCol));
    // The split sits at the first data row with no columns, which openpyxl reports as freeze A4.
    EXPECT_EQ(splitRow, kFirstDataRow - 1);
    EXPECT_EQ(splitCol, 0);
    EXPECT_EQ(sh->rowOutlineLevel(first), 1);
    EXPECT_EQ(sh->rowOutlineLevel(total), 0);
    ASSERT_TRUE(sh->printArea(&r1, &r2, &c1, &c2));
    EXPECT_EQ(std::vector<int>({r1, r2, c1, c2}), std::vector<int>({title, total, 0, kColumnCount - 1}));
    ASSERT_TRUE(sh->printRepeatRows(&r1, &r2));
    EXPECT_EQ(std::vector<int>({r1, r2}), std::vector<int>({header, header}));
    EXPECT_TRUE(sh->landscape());
    EXPECT_EQ(sh->paper(), libxl::PAPER_A4);
    EXPECT_DOUBLE_EQ(sh->marginLeft(), 0.5);
    EXPECT_DOUBLE_EQ(sh->marginBottom(), 0.75);
    EXPECT_EQ(textOf(sh->header()), L"&C" + wide(kTitle));
    EXPECT_EQ(textOf(sh->footer()), L"&LPrinted by zxl_demo&RPage &P of &N");

    libxl::ISheetT<wchar_t>* summary = book->getSheet(1);
    for (int r = 0; r < kRegionCount; ++r) {
        EXPECT_EQ(textOf(summary->readStr(1 + r, 0)), wide(kRegions[r]));
        EXPECT_NEAR(summary->readNum(1 + r, 1), revenueOfRegion(r), 1e-6);
    }
    // With four regions in rows 1-4, index 5 is B6 (=SUM(B2:B5)) and index 7 is B8 (=Sales!G1004),
    // matching the openpyxl dump below.
    EXPECT_TRUE(summary->isFormula(1 + kRegionCount, 1));
    EXPECT_TRUE(summary->isFormula(3 + kRegionCount, 1));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, DemoKitTest, ::testing::Values("xlsx", "xls"));

// ---- the independent readers
// -------------------------------------------------------------------------------

TEST_F(DemoTest, OpenpyxlReadsTheXlsxReport) {
    ZXL_REQUIRE_READER(zxl_test::Reader::OpenpyxlPictures);
    ASSERT_EQ(sRun.exitCode, 0) << sRun.output;
    std::map<std::string, std::string> x = dumpOf("dump_demo_xlsx.py", file("xlsx"));
    EXPECT_EQ(x["sheets"], "Sales,Summary");
    EXPECT_EQ(x["merges"], "A1:G1");
    EXPECT_EQ(x["freeze"], "A4");
    // Rows 1-1004 are the title through the total: 1000 sales in rows 4-1003, then the total row.
    EXPECT_EQ(x["print_area"], "$A$1:$G$1004");
    EXPECT_EQ(x["print_title_rows"], "$3:$3");
    EXPECT_EQ(x["orientation"], "landscape");
    EXPECT_EQ(x["paper"], "9");  // A4
    EXPECT_EQ(x["margin_left"], "0.5");
    EXPECT_EQ(x["header_center"], kTitle);
    EXPECT_EQ(x["footer_right"], "Page &P of &N");
    EXPECT_EQ(x["max_row"], std::to_string(kTotalRow));
    EXPECT_EQ(x["title"], kTitle);
    EXPECT_EQ(x["title_bold"], "True");
    EXPECT_EQ(x["title_size"], "16.0");
    EXPECT_EQ(x["title_comment_author"], "zxl_demo");
    EXPECT_EQ(x["images"], "1");
    EXPECT_EQ(x["media"], "png 32x32");  // the picture the demo drew, intact
    EXPECT_EQ(x["header"], "Date|Region|Product|Units|Unit price|Discount|Revenue");
    // row4 is the first sale and row1003 the last (4 + 1000 - 1).
    expectSaleRow(x["row4"], 0);
    expectSaleRow(x["row1003"], kSaleCount - 1);
    EXPECT_EQ(x["row4_formats"], kRowFormats);
    EXPECT_EQ(x["totals"], std::string("Total|None|None|=") + kUnitsTotal + "|None|=" + kDiscountAverage +
                               "|=" + kRevenueTotal);
    EXPECT_EQ(x["outline_row4"], "1");
    EXPECT_EQ(x["width_A"], "12.0");
    EXPECT_NEAR(std::stod(x["summary_B2"]), revenueOfRegion(0), 1e-6);
    EXPECT_EQ(x["summary_B6"], "=SUM(B2:B5)");
    EXPECT_EQ(x["summary_B8"], "=Sales!G1004");
}

TEST_F(DemoTest, XlrdReadsTheXlsReport) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    ASSERT_EQ(sRun.exitCode, 0) << sRun.output;
    std::map<std::string, std::string> x = dumpOf("dump_demo_xls.py", file("xls"));
    EXPECT_EQ(x["sheets"], "Sales,Summary");
    // xlrd gives merges as half-open ranges, so "0,1,0,7" is row 0 alone and columns 0-6, the same
    // A1:G1 openpyxl reports.
    EXPECT_EQ(x["merges"], "0,1,0,7");
    EXPECT_EQ(x["nrows"], std::to_string(kTotalRow));
    // Freezing at row index 3 leaves three frozen rows, which equals kHeaderRow because the header
    // is row 3.
    EXPECT_EQ(x["frozen_rows"], std::to_string(kHeaderRow));
    EXPECT_EQ(x["title"], kTitle);
    EXPECT_EQ(x["title_bold"], "True");
    EXPECT_EQ(x["header"], "Date|Region|Product|Units|Unit price|Discount|Revenue");
    expectSaleRow(x["row4"], 0);
    expectSaleRow(x["row1003"], kSaleCount - 1);
    EXPECT_EQ(x["row4_formats"], kRowFormats);
    EXPECT_EQ(x["total_label"], "Total");
    // In the xls file the print area and repeated rows appear to xlrd as these defined names.
    EXPECT_EQ(x["names"], "Print_Area,Print_Titles");
    EXPECT_NEAR(std::stod(x["summary_B2"]), revenueOfRegion(0), 1e-6);
}

}  // namespace
