// Comments of a sheet (xl/commentsN.xml) with the box sizes their VML shapes
// give, written into the sheet.
#pragma once
#include <string>

#include "libxl.h"
#include "zip_reader.h"

namespace kit::xlsx {

// vmlPart may be empty (sizes then keep the kit's defaults).
bool readComments(ZipReader& zip, const std::string& part, const std::string& vmlPart, libxl::Sheet& sheet,
                  std::string& error);

}  // namespace kit::xlsx
