// The cells of a saved workbook's first sheet as an independent reader sees
// them: openpyxl for xlsx, xlrd for xls.
#pragma once
#include <string>

#include "objects_common.h"
#include "support/independent_readers.h"

namespace objtest {

// The reader of the book type's files; the test ends when it is missing.
#define ZXL_REQUIRE_CELL_READER(bookType)                                            \
    ZXL_REQUIRE_READER((bookType) == ::objtest::kXlsx ? ::zxl_test::Reader::Openpyxl \
                                                      : ::zxl_test::Reader::Xlrd)

// One line per cell that holds a value, row by row: "row col kind value
// number-format". Texts longer than 40 characters show their length; other
// texts are written as Python's ascii() gives them, so U+FFFD reads \ufffd.
const char* const kSavedCellsScript = R"(
import sys
path = sys.argv[1]

def show(v):
    if isinstance(v, bool):
        return 'bool %s' % v
    if isinstance(v, str):
        return 'text len=%d' % len(v) if len(v) > 40 else 'text ' + ascii(v)
    s = repr(float(v))
    return 'number ' + (s[:-2] if s.endswith('.0') else s)

if path.endswith('.xlsx'):
    import openpyxl
    ws = openpyxl.load_workbook(path).worksheets[0]
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                print(c.row, c.column, show(c.value), c.number_format)
else:
    import xlrd
    wb = xlrd.open_workbook(path, formatting_info=True)
    sh = wb.sheet_by_index(0)
    for r in range(sh.nrows):
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            value = bool(cell.value) if cell.ctype == xlrd.XL_CELL_BOOLEAN else cell.value
            fmt = wb.format_map[wb.xf_list[cell.xf_index].format_key].format_str
            print(r + 1, c + 1, show(value), fmt)
)";

inline std::string savedCells(const std::string& path) {
    return runPython(kSavedCellsScript, path);
}

}  // namespace objtest
