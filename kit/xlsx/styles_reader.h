// xl/styles.xml into the book: number formats, fonts, fills, borders and
// cell formats. The file's first font and first cell format reuse the
// book's font 0 and format 0; each further cellXfs entry becomes a format.
#pragma once
#include <string>
#include <vector>

#include "libxl.h"
#include "zip_reader.h"

namespace kit::xlsx {

// formats[i] is the book format for the file's cellXfs entry i.
bool readStyles(ZipReader& zip, const std::string& part, libxl::Book& book,
                std::vector<libxl::Format*>& formats, std::string& error);

bool xmlBool(const char* value, bool fallback);

}  // namespace kit::xlsx
