/*
 * Helpers the interop tests share: a fresh folder under gtest's temporary folder, whole-file reads
 * and writes, the soffice and ssconvert command lines run through std::system, and loading a book
 * of the chosen type. Each converter's output goes to a log in the test's folder, so a failing
 * assertion can print it.
 */
#include "interop_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/independent_readers.h"

namespace interop_test {

std::string freshDir(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
    std::error_code ignored;
    // Removing first, with errors ignored, empties a folder left by an earlier run.
    // create_directories then throws if the folder cannot be made.
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // When the file cannot be opened nothing is inserted, so the result is empty.
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool sofficeConvert(const std::string& dir, const std::string& file, const std::string& filter,
                    const std::string& outDir) {
    // The filter is quoted because it may hold spaces and commas.
    const std::string command = std::string(zxl_test::sofficePath()) + " -env:UserInstallation=file://" +
                                dir + "/profile --headless --convert-to '" + filter + "' --outdir " + outDir +
                                " " + dir + "/" + file + " >" + dir + "/soffice.log 2>&1";
    return std::system(command.c_str()) == 0;
}

bool ssconvertExport(const std::string& dir, const std::string& source, const std::string& target,
                     const std::string& exporter) {
    const std::string command = "cd " + dir + " && HOME=" + dir + " " + zxl_test::ssconvertPath() +
                                " --export-type=" + exporter + " " + source + " " + target +
                                " >ssconvert.log 2>&1";
    return std::system(command.c_str()) == 0;
}

BookPtr loadBook(const std::string& path, bool xlsx, std::string& why) {
    BookPtr book(xlsx ? xlCreateXMLBookW() : xlCreateBookW());
    // Each char becomes one wchar_t, so the path is expected to be ASCII.
    const std::wstring wide(path.begin(), path.end());
    if (!book) {
        why = "no book";
    } else if (!book->load(wide.c_str())) {
        why = book->errorMessage();
        // reset releases the refused book through BookRelease, so the caller gets null.
        book.reset();
    }
    return book;
}

}  // namespace interop_test
