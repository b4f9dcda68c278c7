#include "KitCellRead.h"

#include <cmath>
#include <cstdint>

#include "FileObj.h"
#include "ZuvanTools.h"

namespace {

// The number as an Integer when it is whole and fits 32 bits.
void setNumber(EXTfldval& value, double d) {
    if (std::isfinite(d) && d >= INT32_MIN && d <= INT32_MAX && d == std::trunc(d)) {
        ZuvanTools::getEXTFldValFromInt(value, static_cast<qlong>(d));
    } else {
        ZuvanTools::getEXTFldValFromDouble(value, d);
    }
}

}  // namespace

// The kit takes only number and blank cells for dates, so the type is asked
// first and the date test spared for every other cell; neither question
// changes the book's last error, so the answers are those of asking the date
// test first.
void readKitCell(EXTfldval& value, const BookHandle& book, libxl::ISheetT<wchar_t>* sheet, int row, int col) {
    const libxl::CellType type = sheet->cellType(row, col);
    if ((type == libxl::CELLTYPE_NUMBER || type == libxl::CELLTYPE_BLANK) && sheet->isDate(row, col)) {
        NVObjWorkbook::getEXTFldValForDate(value, book, sheet->readNum(row, col, nullptr));
        return;
    }
    switch (type) {
        case libxl::CELLTYPE_NUMBER:
            setNumber(value, sheet->readNum(row, col, nullptr));
            break;
        case libxl::CELLTYPE_STRING:
            ZuvanTools::getEXTFldValFromWChar(value, sheet->readStr(row, col, nullptr));
            break;
        case libxl::CELLTYPE_BOOLEAN:
            ZuvanTools::getEXTFldValFromBool(value, sheet->readBool(row, col, nullptr));
            break;
        case libxl::CELLTYPE_EMPTY:
        case libxl::CELLTYPE_BLANK:
        case libxl::CELLTYPE_ERROR:
            ZuvanTools::getEXTFldValFromWChar(value, nullptr);
            break;
    }
}
