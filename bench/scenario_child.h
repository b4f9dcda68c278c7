// Runs a benchmark scenario in child processes of its own, so that its peak
// memory is its own, and prints one line:
//   <label> <scenario> cells=<n> seconds=<s> min=<s> max=<s> peak_kb=<kb> bytes=<file size>
// and, for a step timed with StepTimer, step_minflt=<median minor page faults of the step alone>.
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

namespace bench {

struct Result {
    double seconds = 0;
    long bytes = 0;
    long minflt = -1;  // the step's minor page faults; -1 when not counted
};

using Clock = std::chrono::steady_clock;
inline double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

inline long minorFaults() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Times a step and counts the minor page faults it makes.
class StepTimer {
public:
    StepTimer() : faults_(minorFaults()), start_(Clock::now()) {}
    Result result(long bytes) const {
        const double seconds = since(start_);
        return Result{seconds, bytes, minorFaults() - faults_};
    }

private:
    long faults_;
    Clock::time_point start_;
};

template <class T>
T medianOf(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    // An even count has two middle values: their mean, not the larger one.
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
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

// Runs fn in a child; its timing comes back through a pipe, its peak memory from wait4.
inline void runScenario(const char* label, const char* name, int cells, const std::function<Result()>& fn,
                        int repeats) {
    std::vector<double> times;
    std::vector<long> faults;
    long peak = 0, bytes = 0;
    for (int i = 0; i < repeats; ++i) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            std::printf("%s %s failed\n", label, name);
            return;
        }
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
        if (r.minflt >= 0) faults.push_back(r.minflt);
        peak = std::max(peak, usage.ru_maxrss);
        bytes = r.bytes;
    }
    const double median = medianOf(times);
    const auto [fastest, slowest] = std::minmax_element(times.begin(), times.end());
    std::printf("%s %s cells=%d seconds=%.3f min=%.3f max=%.3f peak_kb=%ld bytes=%ld", label, name, cells,
                median, *fastest, *slowest, peak, bytes);
    if (!faults.empty()) std::printf(" step_minflt=%ld", medianOf(faults));
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace bench
