// Small hostile files (bench/hostile_cases.h), each made at a count n and at
// 2n and loaded, then saved again in its format, in a process of its own,
// against what such a file may cost: 5 s of CPU and a peak of 600 MB, and
// at most 2.5 times the CPU when n doubles. A child past the CPU limit is
// stopped and reported as over it, one past 4 GB of address space as over
// that. Lines:
//   kit_hostile_files <case> n=<n> bytes=<b> outcome=<saved|refused|...> peak_mb=<m>
//       cpu_seconds=<s> met=<0|1> reason="<why it was refused>"
//   kit_hostile_files <case> cpu_ratio=<r> met=<0|1>
// Usage: bench_kit_hostile_files [--markdown] [--only NAME,...] [--cpu-limit S] [--write-only]
//            [FOLDER=/tmp]   (--write-only: the files at n and 2n, kept, for a profiler)
//        bench_kit_hostile_files --load FILE   (the child: loads and saves one file)
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "libxl.h"
#include "tests/support/hostile_cases.h"

namespace {

constexpr double kGoalPeakMb = 600, kGoalCpuSeconds = 5, kGoalRatio = 2.5;
constexpr long kJudgedBytes = 4L << 20;
constexpr long kMemoryLimitMb = 4096;  // of address space
// Below this the CPU of the 2n file is too small for its ratio to mean anything.
constexpr double kRatioFloorSeconds = 0.5;

bool endsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The child: loads the file, saves it again beside itself, and prints "saved",
// "refused: <reason>" or "save refused: <reason>".
int loadAndSave(const std::string& path) try {
    const bool xls = endsWith(path, ".xls");
    libxl::Book* book = xls ? xlCreateBookW() : xlCreateXMLBookW();
    const std::wstring wide(path.begin(), path.end());
    if (!book->load(wide.c_str())) {
        std::printf("refused: %s", book->errorMessage());
    } else {
        const std::string copy = path + ".saved" + (xls ? ".xls" : ".xlsx");
        const std::wstring wideCopy(copy.begin(), copy.end());
        if (book->save(wideCopy.c_str()))
            std::printf("saved");
        else
            std::printf("save refused: %s", book->errorMessage());
        std::remove(copy.c_str());
    }
    book->release();
    return 0;
} catch (const std::bad_alloc&) {
    std::printf("over_memory_limit");
    return 0;
}

struct Measure {
    long n = 0, bytes = 0;
    std::string outcome, reason;
    double peakMb = 0, cpu = 0;
    bool overLimit = false;
    bool judged() const { return bytes <= kJudgedBytes; }
    bool met() const {
        // A save the kit refuses with its reason (an xls file's limits) ends as well as a load refused.
        const bool ended = outcome == "saved" || outcome == "refused" || outcome == "save_refused";
        return !judged() || (ended && cpu < kGoalCpuSeconds && peakMb < kGoalPeakMb);
    }
};

// Runs the child started afresh (so that its peak is its own) under a CPU limit.
Measure measure(const char* self, const std::string& path, int cpuLimit) {
    Measure m;
    int fds[2];
    if (pipe(fds) != 0) return m;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const rlimit cpu{rlim_t(cpuLimit), rlim_t(cpuLimit + 1)};
        setrlimit(RLIMIT_CPU, &cpu);
        // The machine is shared: a book past a few gigabytes is stopped, not waited for.
        const rlimit memory{rlim_t(kMemoryLimitMb) << 20, rlim_t(kMemoryLimitMb) << 20};
        setrlimit(RLIMIT_AS, &memory);
        execl("/proc/self/exe", self, "--load", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        m.outcome = "failed";
        return m;
    }
    m.peakMb = usage.ru_maxrss / 1024.0;
    m.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
            usage.ru_stime.tv_usec / 1e6;
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)) {
        m.overLimit = true;
        m.outcome = "over_cpu_limit";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        m.outcome = "crashed";
        m.reason =
            WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit " + std::to_string(WEXITSTATUS(status));
    } else if (answer == "saved" || answer == "over_memory_limit") {
        m.outcome = answer;
    } else {
        const std::size_t colon = answer.find(": ");
        m.outcome = answer.compare(0, 7, "refused") == 0 ? "refused" : "save_refused";
        m.reason = colon == std::string::npos ? answer : answer.substr(colon + 2);
    }
    return m;
}

long fileBytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fclose(f);
    return n;
}

std::string pathOf(const bench::HostileCase& c, long n, const std::string& folder) {
    return folder + "/kit_hostile_" + c.name + "_" + std::to_string(n) + (c.xls ? ".xls" : ".xlsx");
}

// Makes the case's file at n; its path, or "" when it could not be written.
std::string write(const bench::HostileCase& c, long n, const std::string& folder) {
    const std::string path = pathOf(c, n, folder);
    bench::FileBytes bytes;
    std::string error;
    if (c.make(n, bytes, error) && hostile::writeBytes(path, bytes.data(), bytes.size())) return path;
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return "";
}

// Makes the case's file at n, measures it and removes it.
Measure run(const char* self, const bench::HostileCase& c, long n, const std::string& folder, int cpuLimit) {
    const std::string path = write(c, n, folder);
    if (path.empty()) {
        Measure failed;
        failed.outcome = "not_written";
        return failed;
    }
    malloc_trim(0);  // the child's peak counts what this process holds when it forks
    Measure m = measure(self, path, cpuLimit);
    m.n = n;
    m.bytes = fileBytes(path);
    std::remove(path.c_str());
    return m;
}

std::string cpuText(const Measure& m, int cpuLimit) {
    char text[64];
    if (m.overLimit)
        std::snprintf(text, sizeof text, "over %d", cpuLimit);
    else
        std::snprintf(text, sizeof text, "%.2f", m.cpu);
    return text;
}

struct Row {
    const bench::HostileCase* c = nullptr;
    Measure at, twice;
    bool hasTwice = false;
    double ratio() const { return at.cpu > 0 ? twice.cpu / at.cpu : 0; }
    bool ratioMet() const {
        if (!hasTwice) return true;
        if (at.overLimit || twice.overLimit) return !twice.judged();
        return !twice.judged() || twice.cpu < kRatioFloorSeconds || ratio() <= kGoalRatio;
    }
    bool met() const { return at.met() && (!hasTwice || twice.met()) && ratioMet(); }
};

void printLine(const bench::HostileCase& c, const Measure& m, int cpuLimit) {
    std::printf(
        "kit_hostile_files %s n=%ld bytes=%ld outcome=%s peak_mb=%.0f cpu_seconds=%s met=%d reason=\"%s\"\n",
        c.name, m.n, m.bytes, m.outcome.c_str(), m.peakMb, cpuText(m, cpuLimit).c_str(), m.met() ? 1 : 0,
        m.reason.c_str());
    std::fflush(stdout);
}

std::string outcomeText(const Measure& m) {
    if (m.outcome == "refused") return "refused: " + m.reason.substr(0, 90);
    if (m.outcome == "crashed" || m.outcome == "save_refused")
        return m.outcome + ": " + m.reason.substr(0, 90);
    return m.outcome;
}

// The table of bench/README.md: the "before" column filled, the "after" column left to fill.
void printMarkdown(const std::vector<Row>& rows, int cpuLimit) {
    std::printf(
        "\n| case | shape | n / 2n | bytes at 2n | before: CPU s n / 2n, ratio, peak MB 2n, outcome | after "
        "|\n");
    std::printf("|---|---|---|---:|---|---|\n");
    for (const Row& r : rows) {
        const Measure& last = r.hasTwice ? r.twice : r.at;
        std::string cpu = cpuText(r.at, cpuLimit);
        char ratio[32] = "–";
        if (r.hasTwice) {
            cpu += " / " + cpuText(r.twice, cpuLimit);
            if (!r.at.overLimit && !r.twice.overLimit) std::snprintf(ratio, sizeof ratio, "%.2f", r.ratio());
        }
        std::printf("| %s | %s | %ld%s | %ld | %s, %s, %.0f, %s%s | |\n", r.c->name, r.c->shape, r.at.n,
                    r.hasTwice ? (" / " + std::to_string(r.twice.n)).c_str() : "", last.bytes, cpu.c_str(),
                    ratio, last.peakMb, outcomeText(last).c_str(), r.met() ? "" : " **✗**");
    }
}

bool selected(const std::string& only, const char* name) {
    if (only.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = only.find(',', start);
        const std::string word = only.substr(start, comma - start);
        if (!word.empty() && std::string(name).find(word) != std::string::npos) return true;
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load") return loadAndSave(argv[2]);
    bool markdown = false, writeOnly = false;
    std::string only, folder = "/tmp";
    int cpuLimit = 30;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--markdown")
            markdown = true;
        else if (arg == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (arg == "--write-only")
            writeOnly = true;
        else if (arg == "--cpu-limit" && i + 1 < argc)
            cpuLimit = std::atoi(argv[++i]);
        else
            folder = arg;
    }
    const std::vector<bench::HostileCase> cases = bench::hostileCases();
    std::vector<Row> rows;
    for (const bench::HostileCase& c : cases) {
        if (!selected(only, c.name)) continue;
        if (writeOnly) {
            for (long n : {c.n, 2 * c.n}) std::printf("%s\n", write(c, n, folder).c_str());
            continue;
        }
        Row row;
        row.c = &c;
        row.at = run(argv[0], c, c.n, folder, cpuLimit);
        printLine(c, row.at, cpuLimit);
        // Past the limit at n, 2n would be too: not worth another half minute.
        if (!c.once && !row.at.overLimit) {
            row.twice = run(argv[0], c, 2 * c.n, folder, cpuLimit);
            row.hasTwice = true;
            printLine(c, row.twice, cpuLimit);
            std::printf("kit_hostile_files %s cpu_ratio=%.2f met=%d\n", c.name, row.ratio(),
                        row.met() ? 1 : 0);
        }
        rows.push_back(row);
    }
    if (markdown) printMarkdown(rows, cpuLimit);
    return 0;
}
