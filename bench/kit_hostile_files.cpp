// Small hostile xlsx files, each loaded in a process of its own, against
// what such a file may cost: a peak of 600 MB and 5 seconds of CPU. The files
// are made by the generators the tests use (tests/support/hostile_packages.h),
// at the sizes that once cost gigabytes and minutes. One line a file:
//   kit_hostile_files <file> bytes=<n> loaded=<0|1> peak_mb=<n> cpu_seconds=<s>
//   goal_peak_mb=600 goal_cpu_seconds=5 met=<0|1> reason="<why it was refused>"
// Usage: bench_kit_hostile_files [folder, default /tmp]
//        bench_kit_hostile_files --load FILE   (the child: loads one file)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/xlsx/zip_writer.h"
#include "libxl.h"
#include "tests/support/hostile_packages.h"

namespace {

constexpr double kGoalPeakMb = 600, kGoalCpuSeconds = 5;

struct HostileFile {
    const char* name;
    hostile::Package package;
};

bool writeArchive(const hostile::Package& package, const std::string& path) {
    std::vector<unsigned char> bytes;
    kit::xlsx::ZipWriter zip(bytes, 9);
    std::string error;
    for (const hostile::Part& part : package) {
        if (!zip.begin(part.name, error)) break;
        std::string piece;
        part.write([&](const std::string& more) {
            piece += more;
            if (piece.size() >= kit::xlsx::ZipWriter::kPieceSize) zip.write(piece);
        });
        if (!zip.end(piece, error)) break;
    }
    if (!error.empty() || !zip.finish(error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

// The child: prints "loaded" or the reason of the refusal.
int loadOne(const std::string& path) {
    libxl::Book* book = xlCreateXMLBookW();
    const std::wstring wide(path.begin(), path.end());
    const bool ok = book->load(wide.c_str());
    std::printf("%s", ok ? "loaded" : book->errorMessage());
    book->release();
    return 0;
}

long fileBytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fclose(f);
    return n;
}

// Loads the file in a child started afresh (so that its peak is its own) and prints its line.
void measure(const char* self, const char* name, const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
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
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("kit_hostile_files %s failed\n", name);
        return;
    }
    const double peakMb = usage.ru_maxrss / 1024.0;
    const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                       usage.ru_stime.tv_usec / 1e6;
    const bool loaded = answer == "loaded";
    const bool met = peakMb < kGoalPeakMb && cpu < kGoalCpuSeconds;
    std::printf(
        "kit_hostile_files %s bytes=%ld loaded=%d peak_mb=%.0f cpu_seconds=%.2f goal_peak_mb=%.0f "
        "goal_cpu_seconds=%.0f met=%d reason=\"%s\"\n",
        name, fileBytes(path), loaded ? 1 : 0, peakMb, cpu, kGoalPeakMb, kGoalCpuSeconds, met ? 1 : 0,
        loaded ? "" : answer.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load") return loadOne(argv[2]);
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const HostileFile files[] = {
        {"unused_shared_strings", hostile::unusedSharedStrings(20000, 32767)},
        {"distinct_inline_texts", hostile::inlineTexts(40000, 16000)},
        {"comments_piled_on_a1", hostile::pilesOfComments(6000, 3000, 32767, false)},
        {"padded_note_drawing", hostile::pilesOfComments(4, 2, 100, false, 2600000000ull)},
        // Not hostile: what such a text costs where the book keeps it, once.
        {"one_comment_on_6000_cells", hostile::pilesOfComments(6000, 0, 32767, false)},
        {"one_inline_text_in_40000_cells", hostile::inlineTexts(40000, 16000, false)},
    };
    // Every file is written before any is loaded, so that the children start from a small process.
    std::vector<std::string> paths;
    for (const HostileFile& file : files) {
        paths.push_back(folder + "/kit_hostile_" + file.name + ".xlsx");
        if (!writeArchive(file.package, paths.back())) return 1;
    }
    for (std::size_t i = 0; i < paths.size(); ++i) measure(argv[0], files[i].name, paths[i]);
    return 0;
}
