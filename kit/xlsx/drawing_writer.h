// xl/drawings/drawingN.xml: the pictures placed on one sheet, each a
// two-cell anchor whose picture relationship is rId<k> for the k-th distinct
// book picture the sheet uses (order in mediaIds).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "libxl.h"

namespace kit::xlsx {

// Fills the drawing part and the book picture ids it refers to, in rId order;
// pictures for which stored(id) is false have no media and are left out.
void writeDrawing(const libxl::Sheet& sheet, const std::function<bool(int)>& stored, std::string& out,
                  std::vector<int>& mediaIds);

}  // namespace kit::xlsx
