// xls save and load of the million-cell workload (two sheets of 50,000 rows),
// each scenario in its own child process so that its peak memory is its own.
// One line per scenario:
//   kit_xls <scenario> cells=<n> seconds=<s> min=<s> max=<s> peak_kb=<kb> bytes=<file size>
// Usage: bench_kit_xls_rw [folder for the files, default /tmp] [repeats, default 3]
#include "bench/codec_scenarios.h"
#include "libxl.h"

int main(int argc, char** argv) {
    const bench::Codec xls{"kit_xls", ".xls", xlCreateBookW, bench::kXlsSheets, false, false};
    return bench::runCodecBench(xls, argc, argv);
}
