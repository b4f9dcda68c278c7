// Walking columns or rows by runs of one size reaches the column or row, and
// counts the pixels, that walking them one by one does: over spans, rows with
// settings, gaps at the default size, hidden or zero-size ones and the
// sheet's last column or row.
#include "model/sheet_walk.h"

#include <gtest/gtest.h>

#include <random>

#include "book_fixture.h"

namespace kit_model_test {
namespace {

using kit::model::WalkReach;

struct Axis {
    int last;  // the sheet's last column or row
    int (libxl::Sheet::*sizePx)(int) const;
    WalkReach (*walk)(const libxl::Sheet&, int, long long, int);
    long long (*sum)(const libxl::Sheet&, int, int);
};

// Random walks and sums over the axis agree with the one-by-one walk.
void expectWalksAgree(const libxl::Sheet& sheet, const Axis& axis, std::mt19937& random, long long maxPx) {
    auto pick = [&](long long low, long long high) {
        return std::uniform_int_distribution<long long>(low, high)(random);
    };
    auto sizeOf = [&](int index) { return (sheet.*axis.sizePx)(index); };
    for (int trial = 0; trial < 400; ++trial) {
        const int from = static_cast<int>(pick(0, axis.last));
        const long long px = pick(0, 3) == 0 ? pick(0, 20) : pick(0, maxPx);
        int index = from;
        long long remaining = px;
        while (index < axis.last && remaining >= sizeOf(index)) remaining -= sizeOf(index++);
        const WalkReach reach = axis.walk(sheet, from, px, axis.last);
        ASSERT_EQ(reach.index, index) << "from " << from << " over " << px;
        ASSERT_EQ(reach.remaining, remaining) << "from " << from << " over " << px;

        const int end = static_cast<int>(std::min<long long>(axis.last + 1, from + pick(0, maxPx / 20)));
        long long sum = 0;
        for (int i = from; i < end; ++i) sum += sizeOf(i);
        ASSERT_EQ(axis.sum(sheet, from, end), sum) << from << " to " << end;
    }
}

TEST(SheetWalk, ColumnsAgreeWithAWalkColumnByColumn) {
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
    expectWalksAgree(*sheet,
                     {16383, &libxl::Sheet::colWidthPx, kit::model::walkColumns, kit::model::columnsPx},
                     random, 400000);
}

TEST(SheetWalk, RowsAgreeWithAWalkRowByRow) {
    for (bool xlsx : {true, false}) {
        BookPtr book = makeBook(xlsx);
        libxl::Sheet* sheet = book->addSheet(L"S");
        std::mt19937 random(xlsx ? 716 : 717);
        const int lastRow = xlsx ? 1048575 : 65535;
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        for (int row = lastRow - 40; row <= lastRow; ++row) sheet->setRow(row, 0);  // zero up to the last row
        for (int i = 0; i < 3000; ++i) {
            const int row = pick(0, lastRow);
            const double heights[] = {-1, 0, 0.5, 15, 40, 409};
            switch (pick(0, 3)) {
                case 0:
                    sheet->setRowHidden(row, true);
                    break;
                case 1:
                    sheet->groupRows(row, std::min(lastRow, row + pick(0, 5)), pick(0, 1) == 1);
                    break;
                default:
                    sheet->setRow(row, heights[pick(0, 5)], nullptr, pick(0, 4) == 0);
            }
        }
        SCOPED_TRACE(xlsx ? "xlsx" : "xls");
        expectWalksAgree(*sheet,
                         {lastRow, &libxl::Sheet::rowHeightPx, kit::model::walkRows, kit::model::rowsPx},
                         random, 2000000);
    }
}

}  // namespace
}  // namespace kit_model_test
