// Shared harness of the codec benchmarks: each scenario runs in its own child
// process so that its peak memory is its own, and prints one line:
//   <label> <scenario> cells=<n> seconds=<s> min=<s> max=<s> peak_kb=<kb> bytes=<file size>
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "libxl.h"

namespace bench {

struct Result {
    double seconds = 0;
    long bytes = 0;
};

using Clock = std::chrono::steady_clock;
inline double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

inline std::wstring wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

inline long fileSize(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fclose(f);
    return n;
}

// Touches every stored cell; answers how many held something.
inline long readEverything(libxl::Book& book) {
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

// Ends the child with the book's reason.
inline Result failed(libxl::Book& book, const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, book.errorMessage());
    _exit(1);
}

// Runs fn in a child; its timing comes back through a pipe, its peak memory from wait4.
inline void runScenario(const char* label, const char* name, int cells, const std::function<Result()>& fn,
                        int repeats) {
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
            std::printf("%s %s failed\n", label, name);
            return;
        }
        times.push_back(r.seconds);
        peak = std::max(peak, usage.ru_maxrss);
        bytes = r.bytes;
    }
    std::sort(times.begin(), times.end());
    std::printf("%s %s cells=%d seconds=%.3f min=%.3f max=%.3f peak_kb=%ld bytes=%ld\n", label, name, cells,
                times[times.size() / 2], times.front(), times.back(), peak, bytes);
    std::fflush(stdout);
}

}  // namespace bench
