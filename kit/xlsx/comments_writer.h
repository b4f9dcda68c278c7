// xl/commentsN.xml (texts and authors) and xl/drawings/vmlDrawingN.vml (the
// note shapes Excel needs to show them) of one sheet.
#pragma once
#include <string>

#include "libxl.h"

namespace kit::xlsx {

void writeComments(libxl::Sheet& sheet, std::string& out);
// sheetNumber (1-based) keeps shape ids distinct across the book.
void writeCommentShapes(libxl::Sheet& sheet, int sheetNumber, std::string& out);

}  // namespace kit::xlsx
