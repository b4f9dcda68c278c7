// A worksheet listing a flood of column settings, each over every column,
// with overlapping spans and spans listed right to left, loads with each
// column as the last setting over it says; the columns survive saving in
// both formats, and openpyxl and xlrd read the widths the kit wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "support/independent_readers.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

// How many whole-sheet settings come before the ones that decide the columns. Their widths cycle
// through 10 to 59, and every one of them is overridden by the 11.5 setting that follows.
constexpr int kFlood = 3000;

struct Expected {
    double width;
    bool hidden;
    int level;
};

// Columns counted from 1, as the file counts them.
Expected expectedAt(int col) {
    Expected e{11.5, false, 0};  // the last of the settings over every column
    if (col >= 3 && col <= 8) e.width = 20;
    if (col >= 6 && col <= 12) e = {30, true, 0};
    // Spans are listed from c=300 down to c=200, each covering c..c+10, so the last one over a
    // column is the one with the smallest c that still covers it, which is max(200, col-10). For
    // column 250 that is c=240, giving width 240%7+1 = 3. For column 205 it is c=200, giving
    // 200%7+1 = 5.
    if (col >= 200 && col <= 310) e.width = std::max(200, col - 10) % 7 + 1;
    // The outline setting carries no width, so it changes only the level and keeps whatever width
    // and hidden state came before. It does not overlap the hidden span, so the reset on the line
    // above cannot undo it.
    if (col >= 50 && col <= 60) e.level = 2;
    return e;
}

std::string floodSheet() {
    std::string cols = "<cols>";
    auto col = [&](int first, int last, const std::string& rest) {
        cols +=
            "<col min=\"" + std::to_string(first) + "\" max=\"" + std::to_string(last) + "\" " + rest + "/>";
    };
    for (int i = 0; i < kFlood; ++i)
        col(1, 16384, "width=\"" + std::to_string(10 + i % 50) + "\" customWidth=\"1\"");
    col(1, 16384, "width=\"11.5\" customWidth=\"1\"");
    col(3, 8, "width=\"20\" customWidth=\"1\"");
    col(6, 12, "width=\"30\" hidden=\"1\" customWidth=\"1\"");
    // Counting down lists the overlapping spans right to left, so a later span always starts
    // further left than the ones before it.
    for (int c = 300; c >= 200; --c)
        col(c, c + 10, "width=\"" + std::to_string(c % 7 + 1) + "\" customWidth=\"1\"");
    // A setting with no width attribute: the loader must keep the width already set for columns 50
    // to 60 rather than clear it.
    col(50, 60, "outlineLevel=\"2\"");
    cols += "</cols>";
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + cols +
           "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>";
}

// Compares zero-based sheet columns against one-based expectedAt, using exact equality on widths.
// `where` names the round trip being checked.
void expectColumns(libxl::Sheet& sheet, int columns, const char* where) {
    int wrong = 0;
    // Stops after the fifth mismatch so that one broken span does not produce thousands of
    // failures.
    for (int col = 1; col <= columns && wrong < 5; ++col) {
        Expected e = expectedAt(col);
        bool same = sheet.colWidth(col - 1) == e.width && sheet.colHidden(col - 1) == e.hidden &&
                    sheet.colOutlineLevel(col - 1) == e.level;
        if (!same) ++wrong;
        EXPECT_TRUE(same) << where << ": column " << col << " width " << sheet.colWidth(col - 1) << " hidden "
                          << sheet.colHidden(col - 1) << " level " << sheet.colOutlineLevel(col - 1);
    }
}

BookPtr loadFlood() {
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(floodSheet())), &error);
    EXPECT_TRUE(book) << error;
    return book;
}

TEST(ColumnFlood, LoadsWithTheLastSettingOverEachColumn) {
    BookPtr book = loadFlood();
    ASSERT_TRUE(book);
    libxl::Sheet* sheet = book->getSheet(0);
    expectColumns(*sheet, 16384, "loaded");
    // Runs, not columns: the settings over every column are a handful of spans.
    EXPECT_LT(sheet->colInfoSize(), 200);

    // An xlsx round trip must give the same columns and the same number of runs, so saving must
    // not split runs into single columns.
    BookPtr again = load(save(*book));
    ASSERT_TRUE(again);
    expectColumns(*again->getSheet(0), 16384, "saved as xlsx and loaded");
    EXPECT_EQ(again->getSheet(0)->colInfoSize(), sheet->colInfoSize());
}

TEST(ColumnFlood, SurvivesAnXlsSave) {
    BookPtr book = loadFlood();
    ASSERT_TRUE(book);
    // Copies the loaded sheet into a new xls book, saves it to memory and loads it again.
    BookPtr xls(xlCreateBookW());
    ASSERT_TRUE(xls->addSheet(L"S", book->getSheet(0))) << xls->errorMessage();
    const char* data = nullptr;
    unsigned size = 0;
    ASSERT_TRUE(xls->saveRaw(&data, &size)) << xls->errorMessage();
    BookPtr again(xlCreateBookW());
    ASSERT_TRUE(again->loadRaw(data, size)) << again->errorMessage();
    // Only the first 256 columns are checked, the most an xls sheet holds.
    expectColumns(*again->getSheet(0), 256, "saved as xls and loaded");
}

const char* kOpenpyxlWidths = R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for d in sorted(ws.column_dimensions.values(), key=lambda d: d.min):
    print("%d-%d %.2f %d %d" % (d.min, d.max, d.width, d.hidden, d.outline_level))
)PY";

const char* kXlrdWidths = R"PY(
import sys, xlrd
sh = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)
for c in sorted(sh.colinfo_map):
    ci = sh.colinfo_map[c]
    print("%d %d %d %d" % (c + 1, ci.width, ci.hidden, ci.outline_level))
)PY";

TEST(ColumnFlood, IndependentReadersReadTheWidths) {
    BookPtr book = loadFlood();
    ASSERT_TRUE(book);
    {
        ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
        std::string path = tempPath("column_flood.xlsx");
        writeFile(path, save(*book));
        std::string output;
        ASSERT_EQ(runPython(kOpenpyxlWidths, {path}, output), 0) << output;
        std::string expected;
        libxl::Sheet* sheet = book->getSheet(0);
        // The expected openpyxl output is built from the kit's own runs, shifting zero-based first
        // and last to one-based and formatting them as the script prints them.
        for (int i = 0; i < sheet->colInfoSize(); ++i) {
            int first = 0, last = 0, level = 0;
            double width = 0;
            bool hidden = false;
            sheet->colInfo(i, &first, &last, &width, nullptr, &hidden, &level, nullptr);
            char line[96];
            std::snprintf(line, sizeof line, "%d-%d %.2f %d %d\n", first + 1, last + 1, width, hidden, level);
            expected += line;
        }
        EXPECT_EQ(output, expected);
    }
    {
        ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
        BookPtr xls(xlCreateBookW());
        ASSERT_TRUE(xls->addSheet(L"S", book->getSheet(0))) << xls->errorMessage();
        std::string path = tempPath("column_flood.xls");
        ASSERT_TRUE(xls->save(std::wstring(path.begin(), path.end()).c_str())) << xls->errorMessage();
        std::string output;
        ASSERT_EQ(runPython(kXlrdWidths, {path}, output), 0) << output;
        std::string expected;
        // The xlrd script prints one line per column key. Its widths are in 1/256 of a character,
        // so width 11.5 is expected as 2944, and column 7 as width 30 → 7680 with hidden set to 1.
        for (int col = 1; col <= 256; ++col) {
            Expected e = expectedAt(col);
            expected += std::to_string(col) + " " + std::to_string(std::lround(e.width * 256)) + " " +
                        std::to_string(e.hidden) + " " + std::to_string(e.level) + "\n";
        }
        EXPECT_EQ(output, expected);
    }
}

}  // namespace
