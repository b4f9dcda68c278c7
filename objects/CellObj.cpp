/*
 * Binds a cell object to a number-format manager, a book, a sheet and a 0-based row and column,
 * then dispatches the host's method ids to the cell's handlers. setDependencies or copy has to
 * bind the cell before callMethod runs, because $clear and the handlers use the sheet directly.
 * checkDependencies reports whether that binding is complete and whether the sheet is still one of
 * the book's own.
 */
#include "CellObj.h"

#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

NVObjCell::NVObjCell(objinst* instance, tThreadData*) : BookObject(instance) {}

void NVObjCell::setDependencies(NumFormatMgrHandle mgr, BookHandle bookHandle,
                                libxl::ISheetT<wchar_t>* kitSheet, qlong kitRow, qlong kitCol) {
    numFormatMgr = mgr;
    book = bookHandle;
    sheet = kitSheet;
    row = kitRow;
    col = kitCol;
}

bool NVObjCell::checkDependencies() const {
    // Row and column are 0-based, so 0 passes. The last test asks the book whether the sheet is
    // one of its own.
    return numFormatMgr && book && sheet && row >= 0 && col >= 0 && book->ownsSheet(sheet);
}

void NVObjCell::copy(NVObjCell* other) {
    // shareBookOf takes the other's book, so book needs no assignment here.
    shareBookOf(other);
    numFormatMgr = other->numFormatMgr;
    sheet = other->sheet;
    row = other->row;
    col = other->col;
}

qlong NVObjCell::callMethod(tThreadData* td) {
    // Ids 4000-4005 match cCellMethodsTable. methodName is set before each handler runs.
    switch (ZuvanTools::getMethodId(td)) {
        case 4000:
            td->methodName = "$setPicture";
            return methodSetPicture(td, ZuvanTools::getParamCount(td));
        case 4001:
            td->methodName = "$setValue";
            return methodSetValue(td);
        case 4002:
            td->methodName = "$clear";
            // Clears a one-cell range: the first and last row are both row, and the first and last
            // column are both col.
            sheet->clear(row, row, col, col);
            return RESULT_OK;
        case 4003:
            td->methodName = "$setComment";
            return methodSetComment(td);
        case 4004:
            td->methodName = "$readFormula";
            return methodReadFormula(td);
        case 4005:
            td->methodName = "$writeFormula";
            return methodWriteFormula(td);
        default:
            // Any other id answers RESULT_NOTHING and leaves the sheet untouched.
            return RESULT_NOTHING;
    }
}
