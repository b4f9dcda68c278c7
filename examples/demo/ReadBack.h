// Loads a saved report into a new workbook and checks a few of its cells.
#pragma once
#include <string>
#include <vector>

#include "Script.h"

namespace demo {

struct ReadBackResult {
    std::vector<std::string> sheets;  // from "$getTOC"
    int lastRow = 0;                  // last used row of the sales sheet
    std::string title;
    std::string totalFormula;
    double loadSeconds = 0;
};

// Fails with a ScriptFailure when the file does not load or a checked cell
// differs from what the report wrote.
ReadBackResult readBack(Script& s, int bookType, const std::string& path);

}  // namespace demo
