// A book of many distinct custom number formats, each used by one cell:
// times adding them, saving the book as xlsx and loading it again.
//
//   bench_kit_custom_formats [COUNT=100000] [FILE=/tmp/kit_custom_formats.xlsx]
//
// Prints `kit_custom_formats count=… build_seconds=… save_seconds=…
// load_seconds=… formats_loaded=…` and exits non-zero when a step fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "libxl.h"

namespace {

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string file = argc > 2 ? argv[2] : "/tmp/kit_custom_formats.xlsx";
    const std::wstring path(file.begin(), file.end());

    libxl::Book* book = xlCreateXMLBookW();
    libxl::Sheet* sheet = book->addSheet(L"Formats");
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        // Distinct codes of some 210 characters, as long as real ones get.
        const std::wstring code = L"0.00\"" + std::to_wstring(i) + std::wstring(200, L'x') + L"\"";
        libxl::Format* format = book->addFormat();
        format->setNumFormat(book->addCustomNumFormat(code.c_str()));
        sheet->writeNum(i, 0, i, format);
    }
    const double build = since(start);
    start = std::chrono::steady_clock::now();
    const bool saved = book->save(path.c_str());
    const double save = since(start);
    book->release();
    if (!saved) return std::fprintf(stderr, "save failed\n"), 1;

    libxl::Book* loaded = xlCreateXMLBookW();
    start = std::chrono::steady_clock::now();
    const bool ok = loaded->load(path.c_str());
    const double load = since(start);
    const int formats = ok ? loaded->customNumFormatSize() : 0;
    if (!ok) std::fprintf(stderr, "load failed: %s\n", loaded->errorMessage());
    loaded->release();
    std::printf(
        "kit_custom_formats count=%d build_seconds=%.3f save_seconds=%.3f load_seconds=%.3f "
        "formats_loaded=%d\n",
        count, build, save, load, formats);
    return ok && formats == count ? 0 : 1;
}
