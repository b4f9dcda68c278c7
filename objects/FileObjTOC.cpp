// $getTOC: the sheet names of a workbook file. It reads them into the
// workbook's current book, which discards what that book held; objects
// handed out from it earlier check that the book still owns their sheet,
// format or font, and the number-format manager makes its formats anew.
#include <boost/format.hpp>

#include "FileObj.h"
#include "PathParam.h"
#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

qlong NVObjWorkbook::methodGetTOC(tThreadData* td, qshort) {
    EXTqlist names;
    str255 columnName;
    columnName.setUtf8("sheetName", 9);
    names.addCol(fftCharacter, 0, 255, columnName);

    EXTfldval path;
    if (!readPathParam(td, path)) return ERR_BAD_PARAMS;
    if (!book->loadInfo(ZuvanTools::getWStringFromEXTFldVal(path).c_str())) {
        td->errorDetail = (boost::format("Failed to load workbook. Error: %s") % kitError()).str();
        return ERR_BAD_PARAMS;
    }
    const int count = book->sheetCount();
    for (int i = 0; i < count; ++i) {
        const wchar_t* name = book->getSheetName(i);
        if (!name) continue;
        const qlong row = names.insertRow(0, nullptr, 0);
        if (row <= 0) continue;
        EXTfldval cell;
        if (names.getColValRef(row, 1, cell, qtrue)) ZuvanTools::getEXTFldValFromWChar(cell, name);
    }
    EXTfldval result;
    result.setList(&names, qtrue);
    ZuvanTools::addResult(td, result);
    return RESULT_OK;
}
