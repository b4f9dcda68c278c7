// xls save and load of the million-cell workload (two sheets of 50,000 rows),
// each scenario in its own child process so that its peak memory is its own.
// One line per scenario:
//   kit_xls <scenario> cells=<n> seconds=<s> peak_kb=<kb> bytes=<file size>
// Usage: bench_kit_xls_rw [folder for the files, default /tmp] [repeats, default 3]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "libxl.h"
#include "scenario_child.h"

namespace {

constexpr const char* kLabel = "kit_xls";

using bench::Clock;
using bench::failed;
using bench::fileSize;
using bench::readEverything;
using bench::Result;
using bench::since;
using bench::wide;

constexpr int kRows = 50000, kSheets = 2, kCols = 10, kDistinct = 1000;

struct Book {
    libxl::Book* b = xlCreateBookW();
    ~Book() {
        if (b) b->release();
    }
};

std::vector<std::wstring> texts(int n) {
    std::vector<std::wstring> out;
    for (int i = 0; i < n; ++i) out.push_back(L"text " + std::to_wstring(i * 7919 % 100000));
    return out;
}

// Columns 1-5 numbers, 6-9 strings from 1,000 texts, 10 a date with a date
// format: the xlsx workload's rows, split over two sheets for the 65,536-row limit.
void fillMixed(libxl::Book& book) {
    libxl::Format* date = book.addFormat();
    date->setNumFormat(libxl::NUMFORMAT_DATE);
    std::vector<std::wstring> words = texts(kDistinct);
    double day = book.datePack(2020, 1, 1);
    for (int sheet = 0; sheet < kSheets; ++sheet) {
        libxl::Sheet* s = book.addSheet(sheet == 0 ? L"Data" : L"Data2");
        for (int i = 0; i < kRows; ++i) {
            int r = sheet * kRows + i;
            for (int c = 0; c < 5; ++c) s->writeNum(i, c, r * 10.25 + c);
            for (int c = 5; c < 9; ++c) s->writeStr(i, c, words[(r * 4 + c) % kDistinct].c_str());
            s->writeNum(i, 9, day + r % 3650, date);
        }
    }
}

void scenario(const char* name, const std::function<Result()>& fn, int repeats) {
    bench::runScenario(kLabel, name, kSheets * kRows * kCols, fn, repeats);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "/tmp";
    int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::string mixedPath = folder + "/kit_xls_bench_mixed.xls";

    scenario(
        "build_model",
        [] {
            Book book;
            auto t = Clock::now();
            fillMixed(*book.b);
            return Result{since(t), 0};
        },
        repeats);
    scenario(
        "save_memory",
        [] {
            Book book;
            fillMixed(*book.b);
            const char* data = nullptr;
            unsigned size = 0;
            auto t = Clock::now();
            if (!book.b->saveRaw(&data, &size)) return failed(*book.b, "saveRaw");
            return Result{since(t), static_cast<long>(size)};
        },
        repeats);
    scenario(
        "save_file",
        [&] {
            Book book;
            fillMixed(*book.b);
            auto t = Clock::now();
            if (!book.b->save(wide(mixedPath).c_str())) return failed(*book.b, "save");
            return Result{since(t), fileSize(mixedPath)};
        },
        repeats);
    scenario(
        "load_file",
        [&] {
            Book book;
            auto t = Clock::now();
            if (!book.b->load(wide(mixedPath).c_str())) return failed(*book.b, "load");
            return Result{since(t), fileSize(mixedPath)};
        },
        repeats);
    scenario(
        "load_and_read_cells",
        [&] {
            Book book;
            auto t = Clock::now();
            if (!book.b->load(wide(mixedPath).c_str())) return failed(*book.b, "load");
            if (readEverything(*book.b) <= 0) return failed(*book.b, "read");
            return Result{since(t), fileSize(mixedPath)};
        },
        repeats);
    scenario(
        "load_info",
        [&] {
            Book book;
            auto t = Clock::now();
            if (!book.b->loadInfo(wide(mixedPath).c_str())) return failed(*book.b, "loadInfo");
            return Result{since(t), fileSize(mixedPath)};
        },
        repeats);
    return 0;
}
