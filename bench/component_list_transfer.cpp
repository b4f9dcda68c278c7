// The mixed workload of workload.h through the component, driven as the host
// drives it (TestHost -> NVObjWndProc): $populateFromList then $save, $load
// then $extractList, as xlsx and as xls. bench_engine_ours times the same
// steps on the kit alone (xlsx-build, xlsx-save-file, xlsx-load,
// xlsx-load-read-all; xls alike); the difference is the component's cost.
// Every run is a child process of its own (scenario_child.h). One line per
// scenario, times the median of the runs:
//   component_list <format>-<step> cells=<n> seconds=<s> min=<s> max=<s> peak_kb=<kb> bytes=<b>
//   step_minflt=<f>
// Steps:
//   host-copy      one copy of the host list, made and released: what a
//                  host that copied lists into and out of a call would pay.
//                  The test host moves them instead.
//   call-refused   $populateFromList refused right after it has read its list
//                  (style 5): passing the list and releasing it afterwards,
//                  without writing a cell. Not the component's cost.
//   build          $populateFromList, style 0 (no header row).
//   save-file      $save of the built book.
//   load           $load of that file.
//   extract        $extractList mode 0 after an untimed $load.
//   load-read-all  $load and $extractList mode 0.
// xls holds the rows on two sheets of rows/2 each, written by two calls (the
// second after $addSheet, with sheetIndex 2); $extractList reads the first
// sheet only, so its cells are half the workload. The files stay in the
// folder (component_list_transfer.xlsx, .xls) for a look with other readers.
// Usage: bench_component_list_transfer [folder, default /tmp] [repeats, default 5]
//                                      [rows, default 100000] [scenario names to run...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TestHost.h"
#include "bench/host_list_workload.h"
#include "bench/scenario_child.h"
#include "bench/workload.h"

namespace {

using bench::Clock;
using bench::Result;
using bench::since;
using zxltest::Instance;
using zxltest::TestHost;
using zxltest::Value;

constexpr const char* kLabel = "component_list";
constexpr int kXlsType = 10, kXlsxType = 11;
constexpr int kStylePlain = 0, kStyleRefused = 5;

struct Format {
    const char* name;
    int bookType;
    int sheets;
    const char* extension;
};
constexpr Format kFormats[] = {{"xlsx", kXlsxType, 1, ".xlsx"}, {"xls", kXlsType, bench::kXlsSheets, ".xls"}};

[[noreturn]] void fail(TestHost& host, const Instance& wb, const std::string& what) {
    std::string reason = host.get(wb, "$errorMessage").asUtf8();
    if (!host.errors().empty())
        reason += " / $error: " +
                  std::string(host.errors().back().detail.begin(), host.errors().back().detail.end());
    std::fprintf(stderr, "%s failed: %s\n", what.c_str(), reason.c_str());
    _exit(1);
}

Instance newWorkbook(TestHost& host, const Format& format) {
    Instance wb = host.create(1002);
    host.call(wb, "$initialize", {Value::integer(format.bookType)});
    return wb;
}

// The list moves into the call: an initializer list would copy it once more.
void populate(TestHost& host, const Instance& wb, Value list, int style, int sheetIndex) {
    std::vector<Value> params;
    params.push_back(std::move(list));
    params.push_back(Value::integer(style));
    if (sheetIndex > 0) {
        params.push_back(Value::empty());
        params.push_back(Value::empty());
        params.push_back(Value::integer(sheetIndex));
    }
    host.call(wb, "$populateFromList", std::move(params));
}

struct Lists {
    std::vector<Value> perSheet;
};

Lists workloadLists(const Format& format, int rows) {
    Lists out;
    const int perSheet = rows / format.sheets;
    for (int s = 0; s < format.sheets; ++s)
        out.perSheet.push_back(bench::mixedHostList(s * perSheet, perSheet));
    return out;
}

// $populateFromList of every sheet's list; the first call replaces the book's
// sheets by one new sheet, later ones go to a sheet added for them.
void build(TestHost& host, const Instance& wb, Lists lists) {
    for (std::size_t s = 0; s < lists.perSheet.size(); ++s) {
        if (s > 0) host.call(wb, "$addSheet", {Value::text(L"Data" + std::to_wstring(s + 1))});
        populate(host, wb, std::move(lists.perSheet[s]), kStylePlain, s == 0 ? 0 : static_cast<int>(s + 1));
    }
    if (!host.errors().empty()) fail(host, wb, "$populateFromList");
}

void save(TestHost& host, const Instance& wb, const std::string& path) {
    if (!host.call(wb, "$save", {Value::text(bench::wide(path))}).asBool()) fail(host, wb, "$save");
}

void load(TestHost& host, const Instance& wb, const std::string& path) {
    if (!host.call(wb, "$load", {Value::text(bench::wide(path))}).asBool()) fail(host, wb, "$load");
}

// Mode 0 names the columns by their letters and takes every used row as data.
Value extract(TestHost& host, const Instance& wb, int expectedRows) {
    Value list = host.call(wb, "$extractList", {Value::integer(0)});
    if (list.rowCount() != expectedRows || list.colCount() != bench::kCols) {
        std::fprintf(stderr, "$extractList gave %ld x %ld\n", static_cast<long>(list.rowCount()),
                     static_cast<long>(list.colCount()));
        _exit(1);
    }
    // The last row's first number and first text must come back as written.
    const int last = expectedRows - 1;
    const std::vector<std::wstring> words = bench::texts();
    if (list.cell(expectedRows, 1).asNumber() != bench::number(last, 0) ||
        list.cell(expectedRows, bench::kNumberCols + 1).asText() !=
            words[bench::textIndex(last, bench::kNumberCols)]) {
        std::fprintf(stderr, "$extractList read the wrong values\n");
        _exit(1);
    }
    return list;
}

struct Run {
    const Format& format;
    int rows;
    std::string path;

    int cells() const { return rows * bench::kCols; }
    int firstSheetRows() const { return rows / format.sheets; }
};

using Scenario = std::pair<const char*, Result (*)(const Run&)>;

const Scenario kScenarios[] = {
    {"host-copy",
     [](const Run& run) {
         const Value list = bench::mixedHostList(0, run.rows);
         const auto t = Clock::now();
         long rows = 0;
         {
             const Value copy = list;
             rows = copy.rowCount();
         }
         const double s = since(t);
         if (rows != run.rows) _exit(1);
         return Result{s, 0};
     }},
    {"call-refused",
     [](const Run& run) {
         TestHost host(ZXL_BUNDLE_PATH);
         const Instance wb = newWorkbook(host, run.format);
         Value list = bench::mixedHostList(0, run.rows);
         const auto t = Clock::now();
         populate(host, wb, std::move(list), kStyleRefused, 0);
         const double s = since(t);
         if (host.errors().size() != 1) fail(host, wb, "the refused call");
         return Result{s, 0};
     }},
    {"build",
     [](const Run& run) {
         TestHost host(ZXL_BUNDLE_PATH);
         const Instance wb = newWorkbook(host, run.format);
         Lists lists = workloadLists(run.format, run.rows);
         const bench::StepTimer step;
         build(host, wb, std::move(lists));
         return step.result(0);
     }},
    {"save-file",
     [](const Run& run) {
         TestHost host(ZXL_BUNDLE_PATH);
         const Instance wb = newWorkbook(host, run.format);
         build(host, wb, workloadLists(run.format, run.rows));
         const bench::StepTimer step;
         save(host, wb, run.path);
         return step.result(bench::fileSize(run.path));
     }},
    {"load",
     [](const Run& run) {
         TestHost host(ZXL_BUNDLE_PATH);
         const Instance wb = newWorkbook(host, run.format);
         const bench::StepTimer step;
         load(host, wb, run.path);
         return step.result(bench::fileSize(run.path));
     }},
    {"extract",
     [](const Run& run) {
         TestHost host(ZXL_BUNDLE_PATH);
         const Instance wb = newWorkbook(host, run.format);
         load(host, wb, run.path);
         const bench::StepTimer step;
         const Value list = extract(host, wb, run.firstSheetRows());
         return step.result(bench::fileSize(run.path));
     }},
    {"load-read-all",
     [](const Run& run) {
         TestHost host(ZXL_BUNDLE_PATH);
         const Instance wb = newWorkbook(host, run.format);
         const bench::StepTimer step;
         load(host, wb, run.path);
         const Value list = extract(host, wb, run.firstSheetRows());
         return step.result(bench::fileSize(run.path));
     }},
};

Result (*scenarioNamed(const std::string& step))(const Run&) {
    for (const Scenario& s : kScenarios)
        if (step == s.first) return s.second;
    return nullptr;
}

// Cells a step handles: the extraction reads the first sheet only.
int cellsOf(const Run& run, const std::string& step) {
    return step == "extract" || step == "load-read-all" ? run.firstSheetRows() * bench::kCols : run.cells();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int rows = argc > 3 ? std::atoi(argv[3]) : bench::kRows;
    if (rows < 2 || rows > 1000000) {
        std::fprintf(stderr, "bench_component_list_transfer: rows must be 2-1000000\n");
        return 2;
    }
    const std::set<std::string> only(argv + std::min(argc, 4), argv + argc);
    for (const Format& format : kFormats) {
        if (format.bookType == kXlsType && rows / format.sheets > 65536) continue;
        const Run run{format, rows, folder + "/component_list_transfer" + format.extension};
        bool saved = false;
        for (const Scenario& scenario : kScenarios) {
            const std::string name = std::string(format.name) + "-" + scenario.first;
            const bool reads =
                name.find("load") != std::string::npos || name.find("extract") != std::string::npos;
            if (!only.empty() && !only.count(name) && !only.count(scenario.first)) continue;
            // Reading needs the file the component wrote.
            if (reads && !saved) {
                bench::runScenario(
                    kLabel, (std::string(format.name) + "-save-file").c_str(), run.cells(),
                    [&] { return scenarioNamed("save-file")(run); }, 1);
                saved = true;
            }
            bench::runScenario(
                kLabel, name.c_str(), cellsOf(run, scenario.first), [&] { return scenario.second(run); },
                repeats);
            saved |= std::string(scenario.first) == "save-file";
        }
    }
    return 0;
}
