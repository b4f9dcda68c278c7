// Defined names of the workbook part applied to the book. The book makes
// print areas and print titles into sheet settings and one-area names into
// ranges; every other name keeps its formula text.
#pragma once
#include <vector>

#include "libxl.h"
#include "workbook_reader.h"

namespace kit::xlsx {

// bookSheet[i] is the book sheet index of the file's sheet i (-1: not loaded).
void applyDefinedNames(libxl::Book& book, const std::vector<DefinedNameEntry>& names,
                       const std::vector<int>& bookSheet);

}  // namespace kit::xlsx
