// Filling and reading 1,000,000 cells of the kit's in-memory model: numbers,
// dates and short shared strings, 50,000 rows of 20 columns (both book types
// hold that many rows). Reports the
// heap bytes per cell (mallinfo2 delta) next to the times.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "libxl.h"

namespace {

// 50,000 rows of 20 columns make the 1,000,000 cells that the per-cell counters divide by.
constexpr int kRows = 50000;
constexpr int kCols = 20;
constexpr int kDistinctStrings = 1000;

// Deleter for BookPtr, so a book is given back through release() rather than delete.
struct Release {
    void operator()(libxl::Book* book) const { book->release(); }
};
using BookPtr = std::unique_ptr<libxl::Book, Release>;

// Small chunks in use plus chunks glibc serves by mmap.
std::size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Built on the first call and kept. The first iteration of BM_FillCells builds it inside its
// measured window, so only that iteration's heap delta includes these 1,000 strings.
const std::vector<std::wstring>& strings() {
    static const std::vector<std::wstring> texts = [] {
        std::vector<std::wstring> t;
        for (int i = 0; i < kDistinctStrings; ++i) t.push_back(L"item " + std::to_wstring(i));
        return t;
    }();
    return texts;
}

void fill(libxl::Book& book, libxl::Sheet& sheet) {
    libxl::Format* date = book.addFormat();
    date->setNumFormat(libxl::NUMFORMAT_DATE);
    const auto& texts = strings();
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            // Of the 20 columns, seven (col % 3 == 0) hold numbers, seven hold shared strings and
            // six hold dates.
            switch (col % 3) {
                case 0:
                    sheet.writeNum(row, col, row * 0.5 + col);
                    break;
                case 1:
                    // Texts cycle through the 1,000: row 999, column 1 takes item 0.
                    sheet.writeStr(row, col, texts[(row + col) % kDistinctStrings].c_str());
                    break;
                default:
                    // Date serials run from 40000 to 42999 and repeat every 3,000 rows.
                    sheet.writeNum(row, col, 40000 + row % 3000, date);
                    break;
            }
        }
    }
}

void BM_FillCells(benchmark::State& state) {
    bool xlsx = state.range(0) != 0;
    double bytesPerCell = 0;
    for (auto _ : state) {
        std::size_t before = heapInUse();
        BookPtr book(xlsx ? xlCreateXMLBookW() : xlCreateBookW());
        libxl::Sheet* sheet = book->addSheet(L"Cells");
        fill(*book, *sheet);
        // Measured before the book is freed. The free runs with timing paused, and the counter
        // keeps the last iteration's value.
        bytesPerCell = static_cast<double>(heapInUse() - before) / (kRows * kCols);
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_cell"] = bytesPerCell;
    // An iteration-invariant rate multiplies the cells by the iterations and divides by the time,
    // giving cells per second.
    state.counters["cells_per_s"] =
        benchmark::Counter(static_cast<double>(kRows) * kCols, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReadCells(benchmark::State& state) {
    bool xlsx = state.range(0) != 0;
    // Filled once, outside the loop, so only reading is timed.
    BookPtr book(xlsx ? xlCreateXMLBookW() : xlCreateBookW());
    libxl::Sheet* sheet = book->addSheet(L"Cells");
    fill(*book, *sheet);
    for (auto _ : state) {
        double sum = 0;
        std::size_t chars = 0;
        // Visits only the cells the sheet holds: each walk starts at -1 and stops at a negative
        // result.
        for (int row = sheet->nextRow(-1); row >= 0; row = sheet->nextRow(row)) {
            for (int col = sheet->nextCol(row, -1); col >= 0; col = sheet->nextCol(row, col)) {
                if (sheet->cellType(row, col) == libxl::CELLTYPE_STRING) {
                    chars += wcslen(sheet->readStr(row, col));
                } else {
                    sum += sheet->readNum(row, col);
                    // Dates are counted into chars so that the isDate call has a used result.
                    if (sheet->isDate(row, col)) ++chars;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.counters["cells_per_s"] =
        benchmark::Counter(static_cast<double>(kRows) * kCols, benchmark::Counter::kIsIterationInvariantRate);
}

// Arg 0 makes an xls book and 1 makes an xlsx book.
BENCHMARK(BM_FillCells)->Arg(0)->Arg(1)->ArgName("xlsx")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCells)->Arg(0)->Arg(1)->ArgName("xlsx")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
