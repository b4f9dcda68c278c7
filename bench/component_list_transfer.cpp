// List transfer through the component, driven as the host drives it
// (TestHost -> NVObjWndProc): $populateFromList of 100,000 rows x 10 columns
// with dates and the header style, $save as xlsx, then $load and
// $extractList mode 2 of that file. The same workload written and read on
// the kit directly gives the component's overhead. Each scenario runs in its
// own child process so that its peak memory is its own. One line each:
//   component_list <scenario> cells=<n> seconds=<s> us_per_cell=<u> peak_kb=<kb>
// Usage: bench_component_list_transfer [folder for the files, default /tmp]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "TestHost.h"
#include "libxl.h"

namespace {

using zxltest::Column;
using zxltest::Instance;
using zxltest::TestHost;
using zxltest::Value;

constexpr int kRows = 100000, kCols = 10;
constexpr long kCells = long(kRows) * kCols;

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void report(const char* scenario, double s) {
    std::printf("component_list %s cells=%ld seconds=%.3f us_per_cell=%.3f peak_kb=%ld\n", scenario, kCells,
                s, s * 1e6 / kCells, peakKb());
    std::fflush(stdout);
}

// Columns: two texts, three integers, two numbers, a date, a date-time, a flag.
Value bigList() {
    const std::vector<Column> columns = {
        {L"name", fftCharacter}, {L"code", fftCharacter},   {L"qty", fftInteger},
        {L"year", fftInteger},   {L"rank", fftInteger},     {L"price", fftNumber},
        {L"ratio", fftNumber},   {L"day", fftDate, dpDate}, {L"stamp", fftDate, dpDateTime},
        {L"ok", fftBoolean},
    };
    std::vector<std::wstring> words;
    for (int i = 0; i < 1000; ++i) words.push_back(L"word " + std::to_wstring(i * 7919 % 100000));
    std::vector<std::vector<Value>> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        rows.push_back({Value::text(words[r % 1000]), Value::text(L"C" + std::to_wstring(r)),
                        Value::integer(r), Value::integer(2000 + r % 25), Value::integer(-r),
                        Value::number(r * 1.25), Value::number(r / 7.0),
                        Value::date(2000 + r % 25, 1 + r % 12, 1 + r % 28),
                        Value::dateTime(2020, 1 + r % 12, 1 + r % 28, r % 24, r % 60, r % 60, r % 100),
                        Value::boolean(r % 2 == 0)});
    }
    return Value::list(columns, rows);
}

void componentWrite(const std::string& path) {
    TestHost host(ZXL_BUNDLE_PATH);
    Instance wb = host.create(1002);
    host.call(wb, "$initialize", {Value::integer(11)});
    auto start = std::chrono::steady_clock::now();
    const Value list = bigList();
    report("host_list_build", seconds(start));

    // The host's own cost of passing the list: a call refused right after
    // the parameters are read (style 5 is not valid).
    start = std::chrono::steady_clock::now();
    host.call(wb, "$populateFromList", {list, Value::integer(5)});
    report("host_call_with_list", seconds(start));

    start = std::chrono::steady_clock::now();
    host.call(wb, "$populateFromList", {list, Value::integer(1)});
    report("populateFromList", seconds(start));

    start = std::chrono::steady_clock::now();
    if (!host.call(wb, "$save", {Value::text(std::wstring(path.begin(), path.end()))}).asBool())
        std::fprintf(stderr, "save failed: %s\n", host.get(wb, "$errorMessage").asUtf8().c_str());
    report("save_xlsx", seconds(start));
}

void componentRead(const std::string& path) {
    TestHost host(ZXL_BUNDLE_PATH);
    Instance wb = host.create(1002);
    host.call(wb, "$initialize", {Value::integer(11)});
    auto start = std::chrono::steady_clock::now();
    if (!host.call(wb, "$load", {Value::text(std::wstring(path.begin(), path.end()))}).asBool())
        std::fprintf(stderr, "load failed: %s\n", host.get(wb, "$errorMessage").asUtf8().c_str());
    report("load_xlsx", seconds(start));

    start = std::chrono::steady_clock::now();
    const Value list = host.call(wb, "$extractList", {Value::integer(2)});
    report("extractList_mode2", seconds(start));
    if (list.rowCount() != kRows || list.colCount() != kCols)
        std::fprintf(stderr, "extracted %ld x %ld\n", long(list.rowCount()), long(list.colCount()));
}

// The same cells written and read on the kit alone.
void kitWrite(const std::string& path) {
    libxl::Book* book = xlCreateXMLBookW();
    auto start = std::chrono::steady_clock::now();
    libxl::Sheet* s = book->addSheet(L"Sheet1");
    libxl::Format* date = book->addFormat();
    date->setNumFormat(libxl::NUMFORMAT_DATE);
    libxl::Format* stamp = book->addFormat();
    stamp->setNumFormat(libxl::NUMFORMAT_CUSTOM_MDYYYY_HMM);
    std::vector<std::wstring> words;
    for (int i = 0; i < 1000; ++i) words.push_back(L"word " + std::to_wstring(i * 7919 % 100000));
    for (int c = 0; c < kCols; ++c) s->writeStr(0, c, L"header");
    for (int r = 0; r < kRows; ++r) {
        const int row = r + 1;
        s->writeStr(row, 0, words[r % 1000].c_str());
        s->writeStr(row, 1, (L"C" + std::to_wstring(r)).c_str());
        s->writeNum(row, 2, r);
        s->writeNum(row, 3, 2000 + r % 25);
        s->writeNum(row, 4, -r);
        s->writeNum(row, 5, r * 1.25);
        s->writeNum(row, 6, r / 7.0);
        s->writeNum(row, 7, book->datePack(2000 + r % 25, 1 + r % 12, 1 + r % 28), date);
        s->writeNum(row, 8,
                    book->datePack(2020, 1 + r % 12, 1 + r % 28, r % 24, r % 60, r % 60, r % 100 * 10),
                    stamp);
        s->writeBool(row, 9, r % 2 == 0);
    }
    report("kit_write_cells", seconds(start));
    start = std::chrono::steady_clock::now();
    book->save(std::wstring(path.begin(), path.end()).c_str());
    report("kit_save_xlsx", seconds(start));
    book->release();
}

void kitRead(const std::string& path) {
    libxl::Book* book = xlCreateXMLBookW();
    auto start = std::chrono::steady_clock::now();
    book->load(std::wstring(path.begin(), path.end()).c_str());
    report("kit_load_xlsx", seconds(start));
    start = std::chrono::steady_clock::now();
    double sum = 0;
    int y = 0, m = 0, d = 0;
    libxl::Sheet* s = book->getSheet(0);
    for (int r = 1; s && r <= kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (s->isDate(r, c)) {
                book->dateUnpack(s->readNum(r, c), &y, &m, &d);
                sum += d;
                continue;
            }
            switch (s->cellType(r, c)) {
                case libxl::CELLTYPE_NUMBER:
                    sum += s->readNum(r, c);
                    break;
                case libxl::CELLTYPE_STRING:
                    sum += std::wstring(s->readStr(r, c)).size();
                    break;
                default:
                    sum += s->readBool(r, c);
            }
        }
    }
    report("kit_read_cells", seconds(start));
    if (sum == 0) std::fprintf(stderr, "nothing read\n");
    book->release();
}

// Runs the scenario in a child so that peak memory is the scenario's own.
void inChild(const std::function<void()>& scenario) {
    const pid_t pid = fork();
    if (pid == 0) {
        scenario();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const std::string componentFile = folder + "/component_list_transfer.xlsx";
    const std::string kitFile = folder + "/component_list_transfer_kit.xlsx";
    inChild([&] { componentWrite(componentFile); });
    inChild([&] { componentRead(componentFile); });
    inChild([&] { kitWrite(kitFile); });
    inChild([&] { kitRead(kitFile); });
    std::remove(componentFile.c_str());
    std::remove(kitFile.c_str());
    return 0;
}
