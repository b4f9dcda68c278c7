// Defined names of the workbook part applied to the book: print areas and
// print titles become sheet print settings, names of one range on one sheet
// become named ranges. Others (formulas, constants, several areas, external
// references) have no place in the model and are dropped.
#pragma once
#include <string>
#include <vector>

#include "libxl.h"
#include "workbook_reader.h"

namespace kit::xlsx {

struct NameArea {
    std::wstring sheet;  // empty when the reference names none
    int rowFirst, rowLast, colFirst, colLast;
};

// Areas of a reference list such as "'My Sheet'!$A$1:$B$2,Sheet2!$1:$3";
// false when any part is not a plain area.
bool parseNameAreas(const std::wstring& formula, std::vector<NameArea>& out);

// bookSheet[i] is the book sheet index of the file's sheet i (-1: not loaded).
void applyDefinedNames(libxl::Book& book, const std::vector<DefinedNameEntry>& names,
                       const std::vector<int>& bookSheet);

}  // namespace kit::xlsx
