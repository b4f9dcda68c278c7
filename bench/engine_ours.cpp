// Times one task of the shared workload in this process, so that the peak
// memory reported is the task's own. compare.sh runs it next to the peers.
//
//   bench_engine_ours TASK FILE [ROWS]
//
// TASK is <workload>-<step>: workload xlsx, xls (mixed cells), strings
// (distinct strings, xlsx), formulas or numbers (formula_workload.h: 2 x ROWS
// rows of 5 cells, as many cells as the others; formulas_xls and numbers_xls
// the same as xls, over four sheets), shared or repeated (the
// hostile formula files of hostile_formula_files.h, whose save-file writes
// the file raw); step build, save-mem, save-file, load, load-read-all or
// load-info. load-read-all of the formula workloads reads formula texts. Build steps fill the model first
// (untimed in "seconds", included in "total"); load steps read FILE. Prints one line:
//   engine=ours task=T seconds=S total=S cpu=S peak_kb=K minflt=F bytes=B cells=N [extra]
// seconds covers the named step only; total everything after start-up; cpu
// the process's user and system time;
// minflt counts the process's minor page faults, start-up included.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/formula_workload.h"
#include "bench/hostile_formula_files.h"
#include "bench/workload.h"
#include "libxl.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

struct rusage selfUsage() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

std::size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

long fileSize(const char* path) {
    struct stat st {};
    return stat(path, &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::wstring wide(const char* s) {
    std::wstring out;
    for (; *s; ++s) out.push_back(static_cast<unsigned char>(*s));
    return out;
}

struct Task {
    std::string workload;  // xlsx, xls, strings
    std::string step;      // build, save-mem, ...
};

bool parseTask(const char* text, Task& task) {
    const char* dash = std::strchr(text, '-');
    if (!dash) return false;
    task.workload.assign(text, dash);
    task.step = dash + 1;
    static const char* const kWorkloads[] = {"xlsx",         "xls",         "strings", "formulas", "numbers",
                                             "formulas_xls", "numbers_xls", "shared",  "repeated"};
    static const char* const kSteps[] = {"build", "save-mem",      "save-file",
                                         "load",  "load-read-all", "load-info"};
    bool workloadKnown = false, stepKnown = false;
    for (const char* w : kWorkloads) workloadKnown |= task.workload == w;
    for (const char* s : kSteps) stepKnown |= task.step == s;
    return workloadKnown && stepKnown;
}

int fail(libxl::Book* book, const char* what) {
    std::fprintf(stderr, "bench_engine_ours: %s failed: %s\n", what, book->errorMessage());
    book->release();
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Task task;
    if (argc < 3 || !parseTask(argv[1], task)) {
        std::fprintf(
            stderr,
            "usage: bench_engine_ours {xlsx|xls|strings|formulas|numbers|formulas_xls|numbers_xls|shared|"
            "repeated}-{build|"
            "save-mem|save-file|load|load-read-all|load-info} FILE [ROWS]\n");
        return 2;
    }
    const char* path = argv[2];
    const int rows = argc > 3 ? std::atoi(argv[3]) : bench::kRows;
    if (rows <= 0 || rows > 1000000) {
        std::fprintf(stderr, "bench_engine_ours: ROWS must be 1-1000000\n");
        return 2;
    }

    const bool hostile = task.workload == "shared" || task.workload == "repeated";
    if (hostile && task.step == "save-file") {
        const bool ok = bench::writeOneSheetPackage(
            path, task.workload == "shared" ? bench::sharedFormulaSheet() : bench::repeatedFormulaSheet());
        if (!ok) return 1;
        std::printf("engine=ours task=%s bytes=%ld cells=%d\n", argv[1], fileSize(path),
                    bench::kHostileCells);
        return 0;
    }
    const bool formulas =
        task.workload.compare(0, 8, "formulas") == 0 || task.workload.compare(0, 7, "numbers") == 0;
    const bool xls = task.workload == "xls" || task.workload.find("_xls") != std::string::npos;

    const auto start = Clock::now();
    libxl::Book* book = xls ? xlCreateBookW() : xlCreateXMLBookW();
    if (!book) return 1;

    double seconds = 0;
    long bytes = 0, cells = 0;
    char extra[128] = "";
    const bool building = task.step == "build" || task.step.compare(0, 4, "save") == 0;
    if (building) {
        const std::size_t heapBefore = heapInUse();
        const auto t = Clock::now();
        if (task.workload == "strings")
            bench::fillDistinct(*book, rows);
        else if (formulas)
            bench::fillFormulas(*book, rows * 2, task.workload.compare(0, 7, "numbers") == 0,
                                xls ? bench::kFormulaXlsSheets : 1);
        else
            bench::fillMixed(*book, rows, task.workload == "xls" ? bench::kXlsSheets : 1);
        seconds = since(t);
        cells = formulas ? static_cast<long>(rows) * 2 * bench::kFormulaCols
                         : static_cast<long>(rows) * bench::kCols;
        std::snprintf(extra, sizeof extra, " model_bytes_per_cell=%.1f",
                      static_cast<double>(heapInUse() - heapBefore) / cells);
    }
    if (task.step == "save-mem") {
        const char* data = nullptr;
        unsigned size = 0;
        const auto t = Clock::now();
        if (!book->saveRaw(&data, &size)) return fail(book, "saveRaw");
        seconds = since(t);
        bytes = size;
    } else if (task.step == "save-file") {
        const auto t = Clock::now();
        if (!book->save(wide(path).c_str())) return fail(book, "save");
        seconds = since(t);
        bytes = fileSize(path);
    } else if (task.step == "load" || task.step == "load-read-all") {
        const auto t = Clock::now();
        if (!book->load(wide(path).c_str())) return fail(book, "load");
        if (task.step == "load-read-all" && (formulas || hostile)) {
            const bench::FormulaTotals totals = bench::formulasRead(*book);
            cells = totals.cells;
            std::snprintf(extra, sizeof extra, " sum=%.17g chars=%ld", totals.numbers, totals.characters);
        } else if (task.step == "load-read-all") {
            const bench::ReadTotals totals = bench::readAll(*book);
            cells = totals.cells;
            std::snprintf(extra, sizeof extra, " sum=%.17g chars=%ld", totals.numbers, totals.characters);
        } else {
            cells = 0;
            for (int i = 0; i < book->sheetCount(); ++i) {
                libxl::Sheet* s = book->getSheet(i);
                cells += static_cast<long>(s->lastRow() - s->firstRow()) * (s->lastCol() - s->firstCol());
            }
        }
        seconds = since(t);
        bytes = fileSize(path);
    } else if (task.step == "load-info") {
        const auto t = Clock::now();
        if (!book->loadInfo(wide(path).c_str())) return fail(book, "loadInfo");
        seconds = since(t);
        bytes = fileSize(path);
        std::snprintf(extra, sizeof extra, " sheets=%d", book->sheetCount());
    }
    book->release();
    const struct rusage usage = selfUsage();
    const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf(
        "engine=ours task=%s seconds=%.4f total=%.4f cpu=%.3f peak_kb=%ld minflt=%ld bytes=%ld cells=%ld%s\n",
        argv[1], seconds, since(start), cpu, usage.ru_maxrss, usage.ru_minflt, bytes, cells, extra);
    return 0;
}
