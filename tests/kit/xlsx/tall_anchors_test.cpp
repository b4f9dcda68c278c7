// Pictures many rows tall keep their corners through a save and a load: the
// row each one ends in, and the offset into it, are those a walk row by row
// over the sheet's heights finds, read back by openpyxl and by the kit.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "support/independent_readers.h"
#include "tests/support/hostile_archive.h"
#include "tests/support/hostile_xlsx_shapes.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

// The script prints one line per picture, in the order openpyxl lists the sheet's images. Each
// line is the start row, start row offset, end row and end row offset, separated by spaces, which
// is the format both tests build in expected.
const char* kAnchorRows = R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for image in ws._images:
    a = image.anchor
    print(a._from.row, a._from.rowOff, a.to.row, a.to.rowOff)
)PY";

// A picture's bottom corner: a zero-based row, and the offset down into that row in the units of
// the saved anchor.
struct Corner {
    int row;
    long long rowOffEmu;
};

// The row a box of heightPx starting at row's top ends in, walked row by row.
Corner bottomByRows(const libxl::Sheet& sheet, int row, long long heightPx) {
    while (row < 1048575 && heightPx >= sheet.rowHeightPx(row)) heightPx -= sheet.rowHeightPx(row++);
    // The walk subtracts each row that still fits whole, and whatever height is left becomes the
    // offset, multiplied by 9525. For example, starting at row 0 with rows of 20 px and heightPx
    // 45, rows 0 and 1 take 40 px, which gives row 2 and an offset of 5 * 9525 = 47625. A row the
    // sheet reports as 0 px high always passes the test, so it is stepped over. The walk stops at
    // row 1048575 even if height is still left over.
    return {row, heightPx * 9525};
}

// A nonzero exit fails the test and reports the script's output. The output is returned either
// way, so the caller's comparison still shows what openpyxl read.
std::string anchorsSeenByOpenpyxl(const std::string& path) {
    std::string output;
    EXPECT_EQ(runPython(kAnchorRows, {path}, output), 0) << output;
    return output;
}

TEST(TallAnchors, CornersOverRowsWithAndWithoutSettingsAsAWalkRowByRow) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    BookPtr book = newBook();
    libxl::Sheet* sheet = book->addSheet(L"S");
    // The fixed seed gives the same rows and pictures on every run, so a failure can be
    // reproduced. A row drawn twice keeps what the later call set.
    std::mt19937 random(4242);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int i = 0; i < 400; ++i) {
        const double heights[] = {0, 3, 15, 40, 409};
        const int row = pick(0, 400000);
        if (pick(0, 3) == 0)
            sheet->setRowHidden(row, true);
        else
            sheet->setRow(row, heights[pick(0, 4)], nullptr, pick(0, 5) == 0);
    }
    const std::string png = tinyPng();
    const int picture = book->addPicture2(png.data(), static_cast<unsigned>(png.size()));
    ASSERT_GE(picture, 0);
    std::ostringstream expected;
    std::vector<Corner> bottoms;
    // Each picture starts in column 0 of a random row, 10 px wide and up to 4,000,000 px tall, so
    // it crosses many of the rows set above. Its expected corner is walked on this sheet before
    // the save.
    for (int i = 0; i < 60; ++i) {
        const int row = pick(0, 300000), height = pick(1, 4000000);
        sheet->setPicture2(row, 0, picture, 10, height);
        bottoms.push_back(bottomByRows(*sheet, row, height));
        // The start offset is expected to be 0 because the picture is placed at the top of its
        // row.
        expected << row << " 0 " << bottoms.back().row << " " << bottoms.back().rowOffEmu << "\n";
    }
    const std::string path = tempPath("tall_anchors.xlsx");
    writeFile(path, save(*book));
    EXPECT_EQ(anchorsSeenByOpenpyxl(path), expected.str());

    std::string error;
    BookPtr again = load(readFile(path), &error);
    ASSERT_TRUE(again) << error;
    libxl::Sheet* read = again->getSheet(0);
    ASSERT_EQ(read->pictureSize(), 60);
    // After the reload, only the end row and the height are compared. The end offset was already
    // checked through openpyxl above.
    for (int i = 0; i < 60; ++i) {
        int rowBottom = -1, height = -1, expectedHeight = -1;
        read->getPicture(i, nullptr, nullptr, &rowBottom, nullptr, nullptr, &height);
        sheet->getPicture(i, nullptr, nullptr, nullptr, nullptr, nullptr, &expectedHeight);
        EXPECT_EQ(rowBottom, bottoms[static_cast<std::size_t>(i)].row) << "picture " << i;
        EXPECT_EQ(height, expectedHeight) << "picture " << i;
    }
}

TEST(TallAnchors, PicturesSizedOverAHundredThousandRowsKeepTheirCorners) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(hostile::zipPackage(hostile::tallPictureAnchors(5), bytes, error)) << error;
    BookPtr book = load(std::string(bytes.begin(), bytes.end()), &error);
    ASSERT_TRUE(book) << error;
    std::ostringstream expected;
    for (int i = 0; i < 5; ++i) {
        int rowBottom = -1, height = -1;
        book->getSheet(0)->getPicture(i, nullptr, nullptr, &rowBottom, nullptr, nullptr, &height);
        EXPECT_EQ(height, 2000000);
        EXPECT_EQ(rowBottom, i + 100000);  // 100,000 rows of 20 pixels down from row i
        // Each picture should start at row i with offset 0 and end exactly at the top of row i +
        // 100000, so its end offset is also 0.
        expected << i << " 0 " << i + 100000 << " 0\n";
    }
    const std::string path = tempPath("tall_anchors_loaded.xlsx");
    writeFile(path, save(*book));
    EXPECT_EQ(anchorsSeenByOpenpyxl(path), expected.str());
}

}  // namespace
