// xlsx save and load of the million-cell workload, each scenario in its own
// child process so that its peak memory is its own. One line per scenario:
//   kit_xlsx <scenario> cells=<n> seconds=<s> peak_kb=<kb> bytes=<file size>
// Usage: bench_kit_xlsx_rw [folder for the files, default /tmp] [repeats, default 3]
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

namespace {

constexpr int kRows = 100000, kCols = 10, kDistinct = 1000;

struct Book {
    libxl::Book* b = xlCreateXMLBookW();
    ~Book() {
        if (b) b->release();
    }
};

std::vector<std::wstring> texts(int n) {
    std::vector<std::wstring> out;
    for (int i = 0; i < n; ++i) out.push_back(L"text " + std::to_wstring(i * 7919 % 100000));
    return out;
}

// Columns 1-5 numbers, 6-9 strings from 1,000 texts, 10 a date with a date format.
void fillMixed(libxl::Book& book) {
    libxl::Sheet* s = book.addSheet(L"Data");
    libxl::Format* date = book.addFormat();
    date->setNumFormat(libxl::NUMFORMAT_DATE);
    std::vector<std::wstring> words = texts(kDistinct);
    double day = book.datePack(2020, 1, 1);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < 5; ++c) s->writeNum(r, c, r * 10.25 + c);
        for (int c = 5; c < 9; ++c) s->writeStr(r, c, words[(r * 4 + c) % kDistinct].c_str());
        s->writeNum(r, 9, day + r % 3650, date);
    }
}

void fillDistinct(libxl::Book& book) {
    libxl::Sheet* s = book.addSheet(L"Strings");
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            s->writeStr(r, c, (L"distinct " + std::to_wstring(r * kCols + c)).c_str());
}

long readEverything(libxl::Book& book) {
    long seen = 0;
    for (int i = 0; i < book.sheetCount(); ++i) {
        libxl::Sheet* s = book.getSheet(i);
        for (int r = s->nextRow(-1); r >= 0; r = s->nextRow(r))
            for (int c = s->nextCol(r, -1); c >= 0; c = s->nextCol(r, c)) {
                if (s->cellType(r, c) == libxl::CELLTYPE_STRING)
                    seen += s->readStr(r, c) != nullptr;
                else
                    seen += s->readNum(r, c) != 0;
            }
    }
    return seen;
}

struct Result {
    double seconds = 0;
    long bytes = 0;
};

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

std::wstring wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

long fileSize(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fclose(f);
    return n;
}

// Runs fn in a child; its timing comes back through a pipe, its peak memory from wait4.
void runScenario(const char* name, const std::function<Result()>& fn, int repeats) {
    std::vector<double> times;
    long peak = 0, bytes = 0;
    for (int i = 0; i < repeats; ++i) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            Result r = fn();
            if (write(fds[1], &r, sizeof r) != sizeof r) _exit(2);
            _exit(0);
        }
        close(fds[1]);
        Result r;
        bool got = read(fds[0], &r, sizeof r) == sizeof r;
        close(fds[0]);
        int status = 0;
        struct rusage usage {};
        wait4(pid, &status, 0, &usage);
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("kit_xlsx %s failed\n", name);
            return;
        }
        times.push_back(r.seconds);
        peak = std::max(peak, usage.ru_maxrss);
        bytes = r.bytes;
    }
    std::sort(times.begin(), times.end());
    std::printf("kit_xlsx %s cells=%d seconds=%.3f min=%.3f max=%.3f peak_kb=%ld bytes=%ld\n", name,
                kRows * kCols, times[times.size() / 2], times.front(), times.back(), peak, bytes);
    std::fflush(stdout);
}

Result failed(libxl::Book& book, const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, book.errorMessage());
    _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "/tmp";
    int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::string mixedPath = folder + "/kit_xlsx_bench_mixed.xlsx";
    std::string distinctPath = folder + "/kit_xlsx_bench_distinct.xlsx";

    runScenario(
        "build_model",
        [] {
            Book book;
            auto t = Clock::now();
            fillMixed(*book.b);
            return Result{since(t), 0};
        },
        repeats);
    runScenario(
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
    runScenario(
        "save_file",
        [&] {
            Book book;
            fillMixed(*book.b);
            auto t = Clock::now();
            if (!book.b->save(wide(mixedPath).c_str())) return failed(*book.b, "save");
            return Result{since(t), fileSize(mixedPath)};
        },
        repeats);
    runScenario(
        "load_file",
        [&] {
            Book book;
            auto t = Clock::now();
            if (!book.b->load(wide(mixedPath).c_str())) return failed(*book.b, "load");
            return Result{since(t), fileSize(mixedPath)};
        },
        repeats);
    runScenario(
        "load_memory",
        [&] {
            FILE* f = std::fopen(mixedPath.c_str(), "rb");
            std::vector<char> bytes(static_cast<std::size_t>(std::max(0L, fileSize(mixedPath))));
            if (!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) _exit(1);
            std::fclose(f);
            Book book;
            auto t = Clock::now();
            if (!book.b->loadRaw(bytes.data(), static_cast<unsigned>(bytes.size())))
                return failed(*book.b, "loadRaw");
            return Result{since(t), static_cast<long>(bytes.size())};
        },
        repeats);
    runScenario(
        "load_and_read_cells",
        [&] {
            Book book;
            auto t = Clock::now();
            if (!book.b->load(wide(mixedPath).c_str())) return failed(*book.b, "load");
            if (readEverything(*book.b) <= 0) return failed(*book.b, "read");
            return Result{since(t), fileSize(mixedPath)};
        },
        repeats);
    runScenario(
        "load_info",
        [&] {
            Book book;
            auto t = Clock::now();
            if (!book.b->loadInfo(wide(mixedPath).c_str())) return failed(*book.b, "loadInfo");
            return Result{since(t), fileSize(mixedPath)};
        },
        repeats);
    runScenario(
        "distinct_strings_save_file",
        [&] {
            Book book;
            fillDistinct(*book.b);
            auto t = Clock::now();
            if (!book.b->save(wide(distinctPath).c_str())) return failed(*book.b, "save");
            return Result{since(t), fileSize(distinctPath)};
        },
        repeats);
    runScenario(
        "distinct_strings_load_file",
        [&] {
            Book book;
            auto t = Clock::now();
            if (!book.b->load(wide(distinctPath).c_str())) return failed(*book.b, "load");
            return Result{since(t), fileSize(distinctPath)};
        },
        repeats);
    return 0;
}
