// xl/workbook.xml: date system, sheets with their state and relationship
// ids, active tab and defined names.
#pragma once
#include <string>
#include <vector>

#include "zip_reader.h"

namespace kit::xlsx {

struct SheetEntry {
    std::wstring name;
    int state = 0;  // SheetState
    std::string relId;
};

struct DefinedNameEntry {
    std::wstring name;
    int localSheet = -1;  // file sheet index; -1 global
    bool hidden = false;
    std::wstring formula;
};

struct WorkbookInfo {
    bool date1904 = false;
    int activeTab = 0;
    std::vector<SheetEntry> sheets;
    std::vector<DefinedNameEntry> names;
};

bool readWorkbook(ZipReader& zip, const std::string& part, WorkbookInfo& info, std::string& error);

// The part name of the workbook, found through _rels/.rels (or, failing
// that, [Content_Types].xml); empty with a reason when there is none.
std::string locateWorkbookPart(ZipReader& zip, std::string& error);

}  // namespace kit::xlsx
