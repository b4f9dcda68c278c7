// Entry points of the file-format codecs. A codec reads a file image into an
// empty book through the book's public interface, and writes a book by walking
// that interface; the model picks the codec by book type and owns all file I/O.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "libxl.h"

namespace kit {

// Which part of a file to read; -1 means everything.
struct ReadRange {
    int sheetIndex = -1;
    int firstRow = -1;
    int lastRow = -1;
};

namespace xlsx {
// False with a reason in error when the image is not a readable package;
// the caller then empties the book.
bool read(libxl::Book& book, const unsigned char* data, std::size_t size, const ReadRange& range,
          std::string& error);
// Sheet names only, in workbook order, reading nothing but the workbook part.
bool readSheetNames(const unsigned char* data, std::size_t size, std::vector<std::wstring>& names,
                    std::string& error);
// True with a non-empty error: written, and error says what the file leaves
// out (the book keeps it); the save still succeeds.
bool write(libxl::Book& book, std::vector<unsigned char>& out, std::string& error);
}  // namespace xlsx

namespace xls {
bool read(libxl::Book& book, const unsigned char* data, std::size_t size, const ReadRange& range,
          std::string& error);
bool readSheetNames(const unsigned char* data, std::size_t size, std::vector<std::wstring>& names,
                    std::string& error);
// As xlsx::write; names whose formula an xls file cannot express are left out.
bool write(libxl::Book& book, std::vector<unsigned char>& out, std::string& error);
}  // namespace xls

}  // namespace kit
