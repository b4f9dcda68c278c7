/*
 * Checks whether each outside program that the tests use to read or write spreadsheet files is
 * installed, and runs commands to collect what they print. Python modules are probed by running
 * ZXL_PYTHON with an import, Perl's module by running perl, and LibreOffice and gnumeric by
 * checking that their fixed paths are executable. Each check gives an empty string when the
 * program is present, or else a message naming the Debian package to install.
 */
#include "support/independent_readers.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace zxl_test {
namespace {

bool pythonImports(const std::string& modules) {
    // Results are cached by module string, so each distinct import line runs the interpreter once
    // per process.
    static std::map<std::string, bool> known;
    auto found = known.find(modules);
    if (found != known.end()) return found->second;
    const std::string command = std::string(ZXL_PYTHON) + " -c 'import " + modules + "' >/dev/null 2>&1";
    const bool ok = std::system(command.c_str()) == 0;
    known.emplace(modules, ok);
    return ok;
}

std::string needPython(const std::string& modules, const std::string& what, const std::string& package) {
    if (pythonImports(modules)) return "";
    return what + " is missing: install the Debian package " + package + " (" + ZXL_PYTHON +
           " cannot import " + modules + ")";
}

}  // namespace

const char* sofficePath() {
    return "/usr/bin/soffice";
}

const char* ssconvertPath() {
    return "/usr/bin/ssconvert";
}

bool underCi() {
    const char* ci = std::getenv("CI");
    // Only a set, non-empty value other than "0" or "false" counts: CI=true or CI=1 counts, CI=0
    // does not.
    return ci && *ci && std::string(ci) != "0" && std::string(ci) != "false";
}

std::string missingReader(Reader reader) {
    switch (reader) {
        case Reader::Openpyxl:
            return needPython("openpyxl", "openpyxl", "python3-openpyxl");
        case Reader::OpenpyxlPictures: {
            std::string missing = needPython("openpyxl", "openpyxl", "python3-openpyxl");
            // Pillow is checked only once openpyxl is found, so the message names the first
            // missing piece.
            if (missing.empty())
                missing = needPython("PIL", "Pillow (openpyxl reads pictures only with it)", "python3-pil");
            return missing;
        }
        case Reader::Xlrd:
            return needPython("xlrd", "xlrd", "python3-xlrd");
        case Reader::Xlwt:
            return needPython("xlwt", "xlwt", "python3-xlwt");
        case Reader::ParseExcel:
            if (std::system("perl -MSpreadsheet::ParseExcel -e 1 >/dev/null 2>&1") == 0) return "";
            return "Spreadsheet::ParseExcel is missing: install the Debian package "
                   "libspreadsheet-parseexcel-perl";
        case Reader::LibreOffice:
            if (access(sofficePath(), X_OK) == 0) return "";
            return std::string(
                       "LibreOffice is missing: install the Debian package libreoffice-calc-nogui (no ") +
                   sofficePath() + ")";
        case Reader::Gnumeric:
            if (access(ssconvertPath(), X_OK) == 0) return "";
            return std::string("gnumeric is missing: install the Debian package gnumeric (no ") +
                   ssconvertPath() + ")";
    }
    // Reached only for a value outside the cases listed above.
    return "unknown reader";
}

std::vector<std::string> outputLines(const std::string& command, int& status) {
    std::vector<std::string> lines;
    // Stays -1, with no lines, when popen fails.
    status = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return lines;
    char buffer[4096];
    // A line longer than 4095 bytes arrives in pieces and becomes several entries.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        lines.push_back(line);
    }
    // This is pclose's wait status, not the bare exit code.
    status = pclose(pipe);
    return lines;
}

}  // namespace zxl_test
