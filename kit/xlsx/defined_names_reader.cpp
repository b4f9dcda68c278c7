#include "defined_names_reader.h"

namespace kit::xlsx {

void applyDefinedNames(libxl::Book& book, const std::vector<DefinedNameEntry>& names,
                       const std::vector<int>& bookSheet) {
    for (const DefinedNameEntry& name : names) {
        int scope = libxl::SCOPE_WORKBOOK;
        if (name.localSheet >= 0) {
            // Local to a chart sheet, or to a sheet that was not loaded: nowhere to go.
            if (static_cast<std::size_t>(name.localSheet) >= bookSheet.size()) continue;
            scope = bookSheet[static_cast<std::size_t>(name.localSheet)];
            if (scope < 0) continue;
        }
        // A name the book refuses (an invalid name, an empty formula) is left out.
        book.setDefinedName(name.name.c_str(), name.formula.c_str(), scope, name.hidden);
    }
}

}  // namespace kit::xlsx
