// Pictures of a sheet: the anchors of its drawing part and the media they
// embed. Each media part is added to the book once (pictureIds caches part
// name -> book picture id across sheets).
#pragma once
#include <map>
#include <string>

#include "libxl.h"
#include "zip_reader.h"

namespace kit::xlsx {

bool readDrawing(ZipReader& zip, const std::string& part, libxl::Book& book, libxl::Sheet& sheet,
                 std::map<std::string, int>& pictureIds, std::string& error);

}  // namespace kit::xlsx
