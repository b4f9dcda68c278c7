// Helpers shared by the xls codec tests: books that release themselves,
// save and load through memory, dumps, and running python3 readers.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kit/model/dump.h"
#include "libxl.h"

namespace xls_test {

struct BookDeleter {
    void operator()(libxl::Book* b) const {
        if (b) b->release();
    }
};
using BookPtr = std::unique_ptr<libxl::Book, BookDeleter>;

inline BookPtr newBook() {
    return BookPtr(xlCreateBookW());
}

inline std::vector<char> saveToMemory(libxl::Book& book) {
    const char* data = nullptr;
    unsigned size = 0;
    if (!book.saveRaw(&data, &size)) {
        ADD_FAILURE() << "saveRaw failed: " << book.errorMessage();
        return {};
    }
    return std::vector<char>(data, data + size);
}

inline BookPtr loadFromMemory(const std::vector<char>& bytes) {
    BookPtr book = newBook();
    if (!book->loadRaw(bytes.data(), unsigned(bytes.size()))) {
        ADD_FAILURE() << "loadRaw failed: " << book->errorMessage();
    }
    return book;
}

inline std::string dump(libxl::Book& book) {
    return kit::model::dumpBook(book);
}

// A file in the test's temporary folder, removed at the end of the test.
class TempFile {
public:
    explicit TempFile(const std::string& name) {
        path_ = testing::TempDir() + "xls_" + std::to_string(::getpid()) + "_" + name;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }
    std::wstring wpath() const { return std::wstring(path_.begin(), path_.end()); }
    void write(const std::vector<char>& bytes) const {
        std::ofstream out(path_, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::vector<char> read() const {
        std::ifstream in(path_, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};

// Runs a script with arguments through interpreter; its output (standard
// and error), or "" with a failure.
inline std::string runScript(const std::string& interpreter, const std::string& script,
                             const std::string& args, int* status = nullptr) {
    std::string cmd = interpreter + " " + script + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    if (status) *status = rc;
    return out;
}

inline std::string runPython(const std::string& script, const std::string& args, int* status = nullptr) {
    return runScript(ZXL_PYTHON, script, args, status);
}

// The script's output for the file, the script written beside it.
inline std::string runPythonText(const char* script, const TempFile& file) {
    TempFile scriptFile("script.py");
    const std::string text = script;
    scriptFile.write(std::vector<char>(text.begin(), text.end()));
    int status = 0;
    std::string out = runPython(scriptFile.path(), file.path(), &status);
    EXPECT_EQ(status, 0) << out;
    return out;
}

inline std::string scriptPath(const char* name) {
    return std::string(ZXL_SOURCE_DIR) + "/tests/kit/xls/" + name;
}

}  // namespace xls_test
