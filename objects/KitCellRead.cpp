#include "KitCellRead.h"

#include <cmath>
#include <cstdint>

#include "FileObj.h"
#include "TimeOnlyFormat.h"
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

// Only a serial below one day needs the cell's format: 0.25 is 06:00 under a
// time format but 1904-01-01 06:00 under a date format of the 1904 system.
DateCellShows datePartsShown(const BookHandle& book, libxl::ISheetT<wchar_t>* sheet, int row, int col,
                             libxl::CellType type, double serial) {
    if (type == libxl::CELLTYPE_BLANK) return DateCellShows::Nothing;
    if (book && serial >= 0 && serial < 1 && showsTimeOnly(*book, sheet->cellFormat(row, col)))
        return DateCellShows::TimeOnly;
    return DateCellShows::Date;
}

}  // namespace

// The kit takes only number and blank cells for dates, so the type is asked
// first and the date test spared for every other cell; neither question
// changes the book's last error, so the answers are those of asking the date
// test first. The format of a date cell is asked before the serial is
// unpacked, which stays the last question.
void readKitCell(EXTfldval& value, const BookHandle& book, libxl::ISheetT<wchar_t>* sheet, int row, int col) {
    const libxl::CellType type = sheet->cellType(row, col);
    if ((type == libxl::CELLTYPE_NUMBER || type == libxl::CELLTYPE_BLANK) && sheet->isDate(row, col)) {
        const double serial = sheet->readNum(row, col, nullptr);
        NVObjWorkbook::getEXTFldValForDate(value, book, serial,
                                           datePartsShown(book, sheet, row, col, type, serial));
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
