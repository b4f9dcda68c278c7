// xl/commentsN.xml (texts and authors) and xl/drawings/vmlDrawingN.vml (the
// note shapes Excel needs to show them) of one sheet. Both are written as
// they go: given a spill, the text is handed over every spillSize bytes, so a
// sheet of many long notes is never held whole.
#pragma once
#include <string>

#include "libxl.h"
#include "xml_writer.h"

namespace kit::xlsx {

void writeComments(libxl::Sheet& sheet, std::string& out, const XmlWriter::Spill* spill = nullptr,
                   std::size_t spillSize = 0);
// sheetNumber (1-based) keeps shape ids distinct across the book.
void writeCommentShapes(libxl::Sheet& sheet, int sheetNumber, std::string& out,
                        const XmlWriter::Spill* spill = nullptr, std::size_t spillSize = 0);

}  // namespace kit::xlsx
