// The writer's large books load again: one sheet of ROWS x COLS numbers
// (default every row of a sheet by 40 columns, 42 million cells, whose sheet
// XML is some 1.5 GB, past what a part read whole may hold) is saved to a
// file, loaded back and checked cell by cell. One line:
//   kit_xlsx_largest rows=<n> cols=<n> sheet_xml_bytes=<n> file_bytes=<n> save_seconds=<s>
//   load_seconds=<s> ok=<0|1>
// Usage: bench_kit_xlsx_largest [file, default /tmp/kit_xlsx_largest.xlsx] [rows] [cols]
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "libxl.h"

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double valueAt(int row, int col, int cols) {
    return static_cast<double>(row) * cols + col + 0.25;
}

long long sheetXmlBytes(const std::string& file) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (!archive) return -1;
    zip_stat_t st;
    const long long size = zip_stat(archive, "xl/worksheets/sheet1.xml", 0, &st) == 0 ? st.size : -1;
    zip_discard(archive);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : "/tmp/kit_xlsx_largest.xlsx";
    const int rows = argc > 2 ? std::atoi(argv[2]) : 1048576;
    const int cols = argc > 3 ? std::atoi(argv[3]) : 40;
    const std::wstring path(file.begin(), file.end());

    auto start = std::chrono::steady_clock::now();
    libxl::Book* book = xlCreateXMLBookW();
    libxl::Sheet* sheet = book->addSheet(L"Large");
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) sheet->writeNum(r, c, valueAt(r, c, cols));
    const bool saved = book->save(path.c_str());
    const double saveSeconds = secondsSince(start);
    if (!saved) std::fprintf(stderr, "save: %s\n", book->errorMessage());
    book->release();

    start = std::chrono::steady_clock::now();
    libxl::Book* back = xlCreateXMLBookW();
    bool ok = saved && back->load(path.c_str());
    const double loadSeconds = secondsSince(start);
    if (saved && !ok) std::fprintf(stderr, "load: %s\n", back->errorMessage());
    if (ok) {
        libxl::Sheet* s = back->getSheet(0);
        ok = s && s->lastRow() == rows && s->lastCol() == cols;
        for (int r = 0; ok && r < rows; ++r)
            for (int c = 0; ok && c < cols; ++c) ok = s->readNum(r, c) == valueAt(r, c, cols);
        if (!ok) std::fprintf(stderr, "the loaded sheet differs from the saved one\n");
    }
    back->release();

    std::FILE* f = std::fopen(file.c_str(), "rb");
    long long fileBytes = -1;
    if (f) {
        std::fseek(f, 0, SEEK_END);
        fileBytes = std::ftell(f);
        std::fclose(f);
    }
    std::printf(
        "kit_xlsx_largest rows=%d cols=%d sheet_xml_bytes=%lld file_bytes=%lld save_seconds=%.2f "
        "load_seconds=%.2f ok=%d\n",
        rows, cols, sheetXmlBytes(file), fileBytes, saveSeconds, loadSeconds, ok ? 1 : 0);
    return ok ? 0 : 1;
}
