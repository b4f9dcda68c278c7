// Entry points of the file-format codecs, which kit/entry puts in each book
// type's codec table. A codec reads a file image into an empty book through
// the model's import interface (model/import.h) and writes a book by walking
// its export view (model/export.h); cells go through those alone. Formats,
// fonts, names, pictures, comments and settings are set and read through the
// book's and sheets' public interface, which the import and export objects
// hand out: each is one call per item, not per cell, and the interface checks
// what a file gives as it checks any caller. Colours go through the model's
// palette (model/color_code.h). The model owns all file I/O.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "model/export.h"
#include "model/file_kind.h"
#include "model/import.h"
#include "model/kept_texts.h"

namespace kit {

using model::ReadRange;

namespace xlsx {
// False with a reason in error when the image is not a readable package;
// the caller then empties the book.
bool read(model::BookImport& book, const unsigned char* data, std::size_t size, const ReadRange& range,
          std::string& error);
// Sheet names only, in workbook order, reading nothing but the workbook part.
bool readSheetNames(const unsigned char* data, std::size_t size, std::vector<std::wstring>& names,
                    std::string& error);
// True with a non-empty error: written, and error says what the file leaves
// out (the book keeps it); the save still succeeds.
bool write(model::BookExport& book, std::vector<unsigned char>& out, std::string& error);
// What a compound file holds, for the reason a refused load gives in either book type.
model::CompoundContent probeCompound(const unsigned char* data, std::size_t size);
}  // namespace xlsx

namespace xls {
bool read(model::BookImport& book, const unsigned char* data, std::size_t size, const ReadRange& range,
          std::string& error);
// read, the texts kept bounded by the given limits rather than the defaults.
bool readWithLimits(model::BookImport& book, const unsigned char* data, std::size_t size,
                    const ReadRange& range, const model::KeptTextLimits& limits, std::string& error);
bool readSheetNames(const unsigned char* data, std::size_t size, std::vector<std::wstring>& names,
                    std::string& error);
// As xlsx::write; names whose formula an xls file cannot express are left out.
bool write(model::BookExport& book, std::vector<unsigned char>& out, std::string& error);
// What a compound file holds, for the reason a refused load gives in either book type.
model::CompoundContent probeCompound(const unsigned char* data, std::size_t size);
}  // namespace xls

}  // namespace kit
