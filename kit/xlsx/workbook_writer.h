// xl/workbook.xml: date system, active tab, sheets with their relationship
// ids (rId1..rIdN in sheet order), defined names, calculation settings.
#pragma once
#include <string>

#include "libxl.h"

namespace kit::xlsx {

void writeWorkbook(libxl::Book& book, bool recalculateOnOpen, std::string& out);

}  // namespace kit::xlsx
