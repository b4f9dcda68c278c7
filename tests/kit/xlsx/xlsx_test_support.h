// Helpers shared by the xlsx codec tests: books that release themselves,
// save/load through memory, zip packages built from strings, and the
// independent reader (python3 + openpyxl).
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libxl.h"

namespace kit::xlsx {
struct PackageLimits;
}

namespace xlsx_test {

struct BookRelease {
    void operator()(libxl::Book* b) const {
        if (b) b->release();
    }
};
using BookPtr = std::unique_ptr<libxl::Book, BookRelease>;

BookPtr newBook();
// The saved image; fails the test (empty result) when saving fails.
std::string save(libxl::Book& book);
// A book loaded from bytes; error holds the book's message when loading fails.
BookPtr load(const std::string& bytes, std::string* error = nullptr);
// The same with explicit limits; the book is handed back when loaded is given.
bool readWithLimits(const std::string& bytes, const kit::xlsx::PackageLimits& limits, std::string& error,
                    BookPtr* loaded = nullptr);
std::string dump(libxl::Book& book);

// A zip archive of the given parts, each deflated.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& parts);
// Names of the parts of an archive.
std::vector<std::string> zipEntries(const std::string& bytes);
std::string zipPart(const std::string& bytes, const std::string& name);

// A file in a fresh folder for this test process.
std::string tempPath(const std::string& name);
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// Runs python3 with the script; answers its exit code and its output.
int runPython(const std::string& script, const std::vector<std::string>& args, std::string& output);
bool openpyxlAvailable();

using Parts = std::vector<std::pair<std::string, std::string>>;
// The parts of a transitional package of one sheet whose part holds sheetXml
// (and a shared-string part holding "one", "two").
Parts minimalPackage(const std::string& sheetXml);
// The same with a second sheet "T" (after "S"), whose relationship targets
// secondTarget; the part xl/worksheets/sheet2.xml holds secondXml.
Parts twoSheetPackage(const std::string& firstXml, const std::string& secondXml,
                      const std::string& secondTarget = "worksheets/sheet2.xml");
// The same whose sheet has the comments part xl/comments1.xml holding commentsXml.
Parts commentedPackage(const std::string& sheetXml, const std::string& commentsXml);
// Replaces (or adds) a part.
void setPart(Parts& parts, const std::string& name, const std::string& content);

// A minimal valid 2x1 PNG image.
std::string tinyPng();

}  // namespace xlsx_test
