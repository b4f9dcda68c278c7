// What every object test fixture shares: the class ids and book types, the
// dependency refusal text, text conversions, temporary files and running an
// independent reader.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "TestHost.h"

namespace objtest {

constexpr qlong kWorkbookClass = 1002;
constexpr qlong kWorksheetClass = 1003;
constexpr qlong kCellClass = 1004;
constexpr qlong kFontClass = 1005;
constexpr qlong kFormatClass = 1006;
constexpr qshort kXls = 10;
constexpr qshort kXlsx = 11;

const std::wstring kNoDependencies = L"Internal Error.  Object dependencies are not setup.";

// Every character beyond ASCII becomes '?': enough to compare and print.
inline std::string narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) s += c < 128 ? char(c) : '?';
    return s;
}

inline std::wstring wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// Paths in the temporary folder, each removed before use and when the set ends.
class TempFiles {
public:
    explicit TempFiles(std::string prefix) : prefix(std::move(prefix)) {}
    ~TempFiles() {
        for (const std::string& path : files) std::remove(path.c_str());
    }
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;

    std::string path(const std::string& name) {
        std::string path = "/tmp/" + prefix + std::to_string(getpid()) + "_" + name;
        std::remove(path.c_str());
        files.push_back(path);
        return path;
    }

private:
    std::string prefix;
    std::vector<std::string> files;
};

// Runs a python script with the file path as sys.argv[1]; its output.
inline std::string runPython(const std::string& script, const std::string& path) {
    const std::string scriptPath = path + ".py";
    FILE* f = std::fopen(scriptPath.c_str(), "w");
    if (!f) return "";
    std::fputs(script.c_str(), f);
    std::fclose(f);
    const std::string command = std::string(ZXL_PYTHON) + " " + scriptPath + " " + path + " 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    std::remove(scriptPath.c_str());
    return out;
}

}  // namespace objtest
