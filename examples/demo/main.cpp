// The demo host: loads the bundle as the Zuvan host does, lists what it
// offers, then acts as a script: builds a sales report, saves it as xlsx and
// xls, loads each file back and prints a summary.
//
//   zxl_demo [output folder]        (default "out")
//
// The bundle is the one built beside the program; the environment variable
// ZXL_BUNDLE names another. Exit code 0 on success, 1 when a call of the
// component failed (its "$error" report is printed), 2 on any other trouble.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Listing.h"
#include "ReadBack.h"
#include "SalesReport.h"
#include "Script.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::string file;
    std::uintmax_t bytes = 0;
    double buildSeconds = 0, saveSeconds = 0;
    demo::ReadBackResult back;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Outcome makeReport(demo::Script& s, const fs::path& folder, const char* extension, int bookType) {
    Outcome o;
    fs::path path = fs::absolute(folder / (std::string("sales_report.") + extension));
    o.file = (folder / path.filename()).string();

    auto start = std::chrono::steady_clock::now();
    demo::Instance wb = demo::buildSalesReport(s, bookType);
    o.buildSeconds = secondsSince(start);

    start = std::chrono::steady_clock::now();
    s.require(wb, "$save", {demo::Value::text(demo::wide(path.string()))});
    o.saveSeconds = secondsSince(start);
    s.release(wb);

    o.bytes = fs::file_size(path);
    o.back = demo::readBack(s, bookType, path.string());
    return o;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

void printSummary(const std::vector<Outcome>& outcomes) {
    int fileWidth = 4;
    for (const Outcome& o : outcomes) fileWidth = std::max(fileWidth, static_cast<int>(o.file.size()));
    std::printf("\n%-*s %10s  %-16s %5s %9s %9s %9s\n", fileWidth, "file", "size", "sheets", "rows", "build",
                "save", "load");
    for (const Outcome& o : outcomes) {
        std::printf("%-*s %7.1f KB  %-16s %5d %6.0f ms %6.0f ms %6.0f ms\n", fileWidth, o.file.c_str(),
                    o.bytes / 1024.0, joined(o.back.sheets).c_str(), o.back.lastRow, o.buildSeconds * 1000,
                    o.saveSeconds * 1000, o.back.loadSeconds * 1000);
    }
    if (!outcomes.empty()) {
        std::printf("\nRead back: title \"%s\", revenue total =%s\n", outcomes.front().back.title.c_str(),
                    outcomes.front().back.totalFormula.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    fs::path folder = argc > 1 ? argv[1] : "out";
    const char* bundle = std::getenv("ZXL_BUNDLE");
    try {
        fs::create_directories(folder);
        zxltest::TestHost host(bundle && *bundle ? bundle : ZXL_BUNDLE_PATH);
        demo::printListing(host, std::cout);

        demo::Script script(host, std::cerr);
        std::vector<Outcome> outcomes;
        outcomes.push_back(makeReport(script, folder, "xlsx", 11));
        outcomes.push_back(makeReport(script, folder, "xls", 10));
        printSummary(outcomes);
        return 0;
    } catch (const demo::ScriptFailure& e) {
        std::cerr << "zxl_demo: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "zxl_demo: " << e.what() << "\n";
        return 2;
    }
}
