#include "CellObj.h"

#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

NVObjCell::NVObjCell(objinst* instance, tThreadData*) : NVObjBase(instance) {}

NVObjCell::~NVObjCell() {
    book.reset();
    numFormatMgr.reset();
}

void NVObjCell::setDependencies(NumFormatMgrHandle mgr, BookHandle bookHandle,
                                libxl::ISheetT<wchar_t>* kitSheet, qlong kitRow, qlong kitCol) {
    numFormatMgr = mgr;
    book = bookHandle;
    sheet = kitSheet;
    row = kitRow;
    col = kitCol;
}

bool NVObjCell::checkDependencies() const {
    return numFormatMgr && book && sheet && row >= 0 && col >= 0 && book->ownsSheet(sheet);
}

void NVObjCell::copy(NVObjCell* other) {
    NVObjBase::copy(other);
    book = other->book;
    numFormatMgr = other->numFormatMgr;
    sheet = other->sheet;
    row = other->row;
    col = other->col;
}

qlong NVObjCell::returnMethods(tThreadData* td) {
    return ECOreturnMethodEvents(gInstLib, td->callInfo, cCellMethodsTable, kCellMethodCount) & 0xff;
}

qlong NVObjCell::methodCall(tThreadData* td) {
    qshort id = ZuvanTools::getMethodId(td);
    qshort paramCount = ZuvanTools::getParamCount(td);
    qlong code = RESULT_NOTHING;
    if (!checkDependencies()) {
        td->errorDetail = kDependencyError;
        code = ERR_METHOD_FAILED;
    } else {
        switch (id) {
            case 4000:
                td->methodName = "$setPicture";
                code = methodSetPicture(td, paramCount);
                break;
            case 4001:
                td->methodName = "$setValue";
                code = methodSetValue(td);
                break;
            case 4002:
                td->methodName = "$clear";
                sheet->clear(row, row, col, col);
                code = RESULT_OK;
                break;
            case 4003:
                td->methodName = "$setComment";
                code = methodSetComment(td);
                break;
            case 4004:
                td->methodName = "$readFormula";
                code = methodReadFormula(td);
                break;
            case 4005:
                td->methodName = "$writeFormula";
                code = methodWriteFormula(td);
                break;
            default:
                break;
        }
    }
    callErrorMethod(td, code);
    return 0;
}
