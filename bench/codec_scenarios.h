// Save and load scenarios of one codec over the mixed workload of workload.h,
// shared by bench_kit_xlsx_rw and bench_kit_xls_rw: the codec names its
// label, its book and which of the optional scenarios it has. One line per
// scenario (scenario_child.h):
//   <label> <scenario> cells=<n> seconds=<s> min=<s> max=<s> peak_kb=<kb> bytes=<file size>
// Usage of both programs: <program> [folder for the files, default /tmp] [repeats, default 3]
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/scenario_child.h"
#include "bench/workload.h"
#include "libxl.h"

namespace bench {

struct Codec {
    const char* label;           // first word of every line
    const char* extension;       // of the files written, with the dot
    libxl::Book* (*create)();    // a new empty book of the format
    int sheets;                  // the workload's rows go over this many sheets
    bool loadsFromMemory;        // adds load_memory (loadRaw of the file's bytes)
    bool writesDistinctStrings;  // adds the distinct-strings save and load
};

// Touches every stored cell; answers how many held something.
inline long readEverything(libxl::Book& book) {
    long seen = 0;
    for (int i = 0; i < book.sheetCount(); ++i) {
        libxl::Sheet* s = book.getSheet(i);
        for (int r = s->nextRow(-1); r >= 0; r = s->nextRow(r))
            for (int c = s->nextCol(r, -1); c >= 0; c = s->nextCol(r, c)) {
                if (s->cellType(r, c) == libxl::CELLTYPE_STRING)
                    seen += s->readStr(r, c) != nullptr;
                else
                    seen += s->readNum(r, c) != 0;
            }
    }
    return seen;
}

// Ends the child with the book's reason.
[[noreturn]] inline void failed(libxl::Book& book, const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, book.errorMessage());
    _exit(1);
}

class CodecScenarios {
public:
    CodecScenarios(const Codec& codec, const std::string& folder)
        : codec_(codec),
          mixedPath_(folder + "/" + codec.label + "_bench_mixed" + codec.extension),
          distinctPath_(folder + "/" + codec.label + "_bench_distinct" + codec.extension) {}

    void run(int repeats) const {
        const Book::Factory create = codec_.create;
        const int sheets = codec_.sheets;
        const Fill mixed = [sheets](libxl::Book& book) { fillMixed(book, kRows, sheets); };
        const std::string& mixedPath = mixedPath_;
        scenario("build_model", repeats, [=] {
            Book book(create);
            const auto t = Clock::now();
            mixed(*book);
            return Result{since(t), 0};
        });
        scenario("save_memory", repeats, [=] {
            Book book(create);
            mixed(*book);
            const char* data = nullptr;
            unsigned size = 0;
            const auto t = Clock::now();
            if (!book->saveRaw(&data, &size)) failed(*book, "saveRaw");
            return Result{since(t), static_cast<long>(size)};
        });
        scenario("save_file", repeats, savingFile(mixed, mixedPath_));
        scenario("load_file", repeats, loadingFile(mixedPath_, false));
        if (codec_.loadsFromMemory) {
            scenario("load_memory", repeats, [=] {
                const std::vector<char> bytes = readFile(mixedPath);
                Book book(create);
                const auto t = Clock::now();
                if (!book->loadRaw(bytes.data(), static_cast<unsigned>(bytes.size())))
                    failed(*book, "loadRaw");
                return Result{since(t), static_cast<long>(bytes.size())};
            });
        }
        scenario("load_and_read_cells", repeats, loadingFile(mixedPath_, true));
        scenario("load_info", repeats, [=] {
            Book book(create);
            const auto t = Clock::now();
            if (!book->loadInfo(wide(mixedPath).c_str())) failed(*book, "loadInfo");
            return Result{since(t), fileSize(mixedPath)};
        });
        if (!codec_.writesDistinctStrings) return;
        const Fill distinct = [](libxl::Book& book) { fillDistinct(book, kRows); };
        scenario("distinct_strings_save_file", repeats, savingFile(distinct, distinctPath_));
        scenario("distinct_strings_load_file", repeats, loadingFile(distinctPath_, false));
    }

private:
    // A book of the codec's format, released with the scope.
    class Book {
    public:
        using Factory = libxl::Book* (*)();
        explicit Book(Factory create) : book_(create()) {
            if (!book_) _exit(1);
        }
        ~Book() { book_->release(); }
        Book(const Book&) = delete;
        Book& operator=(const Book&) = delete;
        libxl::Book& operator*() const { return *book_; }
        libxl::Book* operator->() const { return book_; }

    private:
        libxl::Book* book_;
    };

    using Fill = std::function<void(libxl::Book&)>;

    // The step timed is the save alone; filling the book comes first.
    std::function<Result()> savingFile(const Fill& fill, const std::string& path) const {
        const Book::Factory create = codec_.create;
        return [=] {
            Book book(create);
            fill(*book);
            const auto t = Clock::now();
            if (!book->save(wide(path).c_str())) failed(*book, "save");
            return Result{since(t), fileSize(path)};
        };
    }

    std::function<Result()> loadingFile(const std::string& path, bool readCells) const {
        const Book::Factory create = codec_.create;
        return [=] {
            Book book(create);
            const auto t = Clock::now();
            if (!book->load(wide(path).c_str())) failed(*book, "load");
            if (readCells && readEverything(*book) <= 0) failed(*book, "read");
            return Result{since(t), fileSize(path)};
        };
    }

    static std::vector<char> readFile(const std::string& path) {
        std::vector<char> bytes(static_cast<std::size_t>(std::max(0L, fileSize(path))));
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) _exit(1);
        const bool complete = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        std::fclose(f);
        if (!complete) _exit(1);
        return bytes;
    }

    void scenario(const char* name, int repeats, const std::function<Result()>& fn) const {
        runScenario(codec_.label, name, kRows * kCols, fn, repeats);
    }

    const Codec& codec_;
    std::string mixedPath_;
    std::string distinctPath_;
};

// The whole program of one codec's benchmark.
inline int runCodecBench(const Codec& codec, int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    CodecScenarios(codec, folder).run(repeats);
    return 0;
}

}  // namespace bench
