// A worksheet part, streamed into a sheet of the book: cells (shared
// formulas expanded), rows, columns, view, protection, merges and print
// settings. Relationship ids of its drawings are handed back for the package
// reader to follow.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libxl.h"
#include "model/import.h"
#include "shared_string_table.h"
#include "zip_reader.h"

namespace kit::xlsx {

struct WorksheetInput {
    libxl::Book& book;
    model::SheetImport sheet;  // cells through the import interface, the rest through sheet()
    const std::vector<libxl::Format*>& formats;  // cellXfs index -> format
    SharedStringTable& strings;                  // its pool ids are filled in as cells use them
    int firstRow = -1, lastRow = -1;             // rows to read; -1: no bound
    bool cells = true;                           // false: layout and settings only
    // The part is streamed, so its bytes are bounded only by the archive's
    // ratios; what it may cost the model is bounded by its cells.
    std::uint64_t maxCells = ~0ull;
};

struct WorksheetLinks {
    std::string drawingRelId, vmlRelId;
};

bool readWorksheet(ZipReader& zip, const std::string& part, const WorksheetInput& input,
                   WorksheetLinks& links, std::string& error);

}  // namespace kit::xlsx
