// Shared by the tests where other programs meet the kit's files: books that
// release themselves, folders and files of the test, and the command lines of
// LibreOffice and gnumeric, each run so that tests side by side never meet.
#pragma once
#include <memory>
#include <string>

#include "libxl.h"

namespace interop_test {

struct BookRelease {
    void operator()(libxl::Book* b) const {
        if (b) b->release();
    }
};
using BookPtr = std::unique_ptr<libxl::Book, BookRelease>;

// A new empty folder in the test's temporary folder.
std::string freshDir(const std::string& name);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

// LibreOffice converts dir/file into outDir; filter is what --convert-to
// takes ("xls", "xlsx", "csv:..."). It runs with a user profile of its own in
// dir. False when soffice fails; its output is then in dir/soffice.log.
bool sofficeConvert(const std::string& dir, const std::string& file, const std::string& filter,
                    const std::string& outDir);

// gnumeric's ssconvert writes dir/target from dir/source with the exporter
// (an id of ssconvert --list-exporters). HOME is dir, so its caches stay
// there. False when it fails; its output is then in dir/ssconvert.log.
bool ssconvertExport(const std::string& dir, const std::string& source, const std::string& target,
                     const std::string& exporter);

// A book of the file's type loaded from path; null when the kit refuses it,
// with the reason in why.
BookPtr loadBook(const std::string& path, bool xlsx, std::string& why);

}  // namespace interop_test
