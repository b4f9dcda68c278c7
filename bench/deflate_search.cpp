// The deflate search of the xlsx writer's pieces against zlib's own level,
// on XML parts given as files (e.g. `unzip -p book.xlsx xl/worksheets/sheet1.xml`).
//
//   bench_deflate_search PART.xml [PART.xml ...]
//
// Each part is deflated on this thread the way the writer does it (pieces of
// 256 KB, each primed with the 32 KB before it), 5 times per setting, taking
// turns; prints the median seconds and the compressed size per setting.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "kit/xlsx/parallel_deflate.h"
#include "kit/xlsx/zip_writer.h"

using kit::xlsx::DeflateSearch;
using kit::xlsx::ParallelDeflater;
using kit::xlsx::ZipWriter;

namespace {

struct Outcome {
    double seconds = 0;
    std::size_t bytes = 0;
};

Outcome deflateOnce(const std::string& xml, const std::optional<DeflateSearch>& search) {
    ParallelDeflater deflater(ZipWriter::kPieceLevel, 0, search);
    std::vector<unsigned char> out;
    out.reserve(xml.size());
    const auto start = std::chrono::steady_clock::now();
    deflater.begin(out);
    deflater.writeBorrowed(xml, ZipWriter::kPieceSize);
    if (!deflater.finish()) return {};
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {took.count(), out.size()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_deflate_search PART.xml [PART.xml ...]\n");
        return 2;
    }
    constexpr int kRuns = 5;
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file.good() && !file.eof()) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const std::optional<DeflateSearch> settings[] = {std::nullopt, ZipWriter::kPieceSearch};
        std::vector<double> times[2];
        std::size_t bytes[2] = {0, 0};
        for (int run = 0; run < kRuns; ++run) {
            for (int s = 0; s < 2; ++s) {
                const Outcome o = deflateOnce(xml, settings[s]);
                times[s].push_back(o.seconds);
                bytes[s] = o.bytes;
            }
        }
        for (int s = 0; s < 2; ++s) {
            std::sort(times[s].begin(), times[s].end());
            std::printf("deflate_search part=%s input=%zu search=%s seconds=%.4f bytes=%zu\n", argv[i],
                        xml.size(), s == 0 ? "level" : "tuned", times[s][kRuns / 2], bytes[s]);
        }
    }
    return 0;
}
