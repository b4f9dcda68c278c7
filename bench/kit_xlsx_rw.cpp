// xlsx save and load of the million-cell workload, each scenario in its own
// child process so that its peak memory is its own; also loading from memory,
// and saving and loading 1,000,000 distinct strings. One line per scenario:
//   kit_xlsx <scenario> cells=<n> seconds=<s> min=<s> max=<s> peak_kb=<kb> bytes=<file size>
// Usage: bench_kit_xlsx_rw [folder for the files, default /tmp] [repeats, default 3]
#include "bench/codec_scenarios.h"
#include "libxl.h"

int main(int argc, char** argv) {
    const bench::Codec xlsx{"kit_xlsx", ".xlsx", xlCreateXMLBookW, 1, true, true};
    return bench::runCodecBench(xlsx, argc, argv);
}
