// Column settings gathered from a file and set at once leave a sheet as the
// same settings set one by one, in the file's order, would: later ones win
// column by column, whatever their spans and order, and widths and outline
// levels listed apart each keep their own last word.
#include "model/column_load.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "book_fixture.h"

namespace kit_model_test {
namespace {

std::string columns(libxl::Sheet& sheet) {
    std::string out;
    for (int i = 0; i < sheet.colInfoSize(); ++i) {
        int first = 0, last = 0, level = 0;
        double width = 0;
        libxl::Format* format = nullptr;
        bool hidden = false, collapsed = false;
        sheet.colInfo(i, &first, &last, &width, &format, &hidden, &level, &collapsed);
        out += std::to_string(first) + "-" + std::to_string(last) + " w" + std::to_string(width) +
               (format ? " f" : "") + (hidden ? " h" : "") + " l" + std::to_string(level) +
               (collapsed ? " c" : "") + "\n";
    }
    return out;
}

TEST(ColumnLoad, LeavesTheColumnsTheSettingsInTheirOrderWould) {
    BookPtr book = makeBook(true);
    libxl::Format* format = book->addFormat();
    std::mt19937 random(1215);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 50; ++round) {
        libxl::Sheet* oneByOne = book->addSheet((L"A" + std::to_wstring(round)).c_str());
        libxl::Sheet* gathered = book->addSheet((L"B" + std::to_wstring(round)).c_str());
        kit::model::ColumnLoad load;
        for (int i = 0, n = pick(1, 40); i < n; ++i) {
            // Spans over the whole sheet, reversed and nested, as a hostile file lists them.
            int first = pick(0, 3) == 0 ? 0 : pick(0, 60);
            int last = pick(0, 3) == 0 ? 16383 : pick(first, 70);
            if (pick(0, 2) > 0) {
                double width = pick(0, 4) == 0 ? -1 : pick(0, 30);
                libxl::Format* f = pick(0, 1) ? format : nullptr;
                bool hidden = pick(0, 3) == 0;
                oneByOne->setCol(first, last, width, f, hidden);
                load.setCol(first, last, width, f, hidden);
            } else {
                int level = pick(0, 7);
                bool collapsed = pick(0, 1) == 1;
                oneByOne->setColOutlineLevel(first, last, level, collapsed);
                load.setOutline(first, last, level, collapsed);
            }
        }
        load.applyTo(*gathered);
        ASSERT_EQ(columns(*gathered), columns(*oneByOne)) << "round " << round;
    }
}

}  // namespace
}  // namespace kit_model_test
