// Walking columns by runs of one width reaches the column, and counts the
// pixels, that walking them one by one does: over spans, gaps at the
// default width, hidden (zero-width) columns and the sheet's last column.
#include "model/column_walk.h"

#include <gtest/gtest.h>

#include <random>

#include "book_fixture.h"

namespace kit_model_test {
namespace {

TEST(ColumnWalk, AgreesWithAWalkColumnByColumn) {
    BookPtr book = makeBook(true);
    libxl::Sheet* sheet = book->addSheet(L"S");
    std::mt19937 random(615);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    sheet->setCol(16000, 16383, 0);  // hidden up to the last column
    for (int i = 0; i < 300; ++i) {
        int first = pick(0, 16383), last = std::min(16383, first + pick(0, 200));
        const double widths[] = {0, 0.05, 1, 8.43, 20, 3};
        sheet->setCol(first, last, widths[pick(0, 5)]);
    }
    const int lastCol = 16383;
    for (int trial = 0; trial < 400; ++trial) {
        const int from = pick(0, lastCol);
        const long long px = pick(0, 3) == 0 ? pick(0, 20) : pick(0, 400000);
        int col = from;
        long long remaining = px;
        while (col < lastCol && remaining >= sheet->colWidthPx(col)) remaining -= sheet->colWidthPx(col++);
        kit::model::ColumnReach reach = kit::model::walkColumns(*sheet, from, px, lastCol);
        ASSERT_EQ(reach.col, col) << "from " << from << " over " << px;
        ASSERT_EQ(reach.remaining, remaining) << "from " << from << " over " << px;

        const int end = std::min(lastCol + 1, from + pick(0, 3000));
        long long sum = 0;
        for (int c = from; c < end; ++c) sum += sheet->colWidthPx(c);
        ASSERT_EQ(kit::model::columnsPx(*sheet, from, end), sum) << from << " to " << end;
    }
}

}  // namespace
}  // namespace kit_model_test
