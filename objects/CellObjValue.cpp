// The cell read and the cell write: one kit cell as a host value and back.
#include "CellObj.h"
#include "KitCellRead.h"
#include "KitCellWrite.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

void NVObjCell::getEXTfldvalForCell(EXTfldval& value) {
    readKitCell(value, book, sheet, row, col);
}

bool NVObjCell::setCellForEXTfldval(tThreadData* td, const EXTfldval& value, qlong code,
                                    libxl::IFormatT<wchar_t>* format) {
    KitCellWriter writer(book, numFormatMgr.get(), sheet);
    if (writer.write(row, col, value, code, format)) return true;
    UnwrittenCells unwritten;
    unwritten.add(row + 1, col + 1, writer.reason());
    td->errorDetail = unwritten.detail();
    return false;
}
