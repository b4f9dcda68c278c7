// Print repeats, the print area and named ranges.
#include "BookMessage.h"
#include "ResultCodes.h"
#include "WorksheetObj.h"
#include "WorksheetObjParams.h"

using ZuvanTools::tThreadData;
using namespace WorksheetParams;

namespace {

// New names are local to the sheet the call is made on, and visible.
const int kScopeThisSheet = libxl::SCOPE_UNDEFINED;

// A name fitsCString rejects is answered through answerNulRefused on the book and reported as
// false, so the kit is never called with it.
bool nameReachesKit(const BookHandle& book, const std::wstring& name) {
    if (ZuvanTools::fitsCString(name)) return true;
    answerNulRefused(book, "name");
    return false;
}

}  // namespace

// Parameters 1 and 2 are script rows: 1 and 3 repeat kit rows 0 to 2 on every printed page.
qlong NVObjWorksheet::methodSetPrintRepeatRows(tThreadData* td, qshort) {
    int rowFirst = 0, rowLast = 0;
    if (!readRowRun(td, 1, rowFirst, rowLast)) return ERR_BAD_PARAMS;
    sheet->setPrintRepeatRows(rowFirst, rowLast);
    return RESULT_OK;
}

// Parameters 1 and 2 are columns, refused under the names colFirst and colLast.
qlong NVObjWorksheet::methodSetPrintRepeatCols(tThreadData* td, qshort) {
    int colFirst = 0, colLast = 0;
    if (!readColumnRun(td, 1, colFirst, colLast)) return ERR_BAD_PARAMS;
    sheet->setPrintRepeatCols(colFirst, colLast);
    return RESULT_OK;
}

// Parameters 1 to 4 are rowFirst, rowLast, colFirst and colLast, passed on as kit numbers.
qlong NVObjWorksheet::methodSetPrintArea(tThreadData* td, qshort) {
    Area area;
    if (!readArea(td, 1, area)) return ERR_BAD_PARAMS;
    sheet->setPrintArea(area.rowFirst, area.rowLast, area.colFirst, area.colLast);
    return RESULT_OK;
}

// Takes no parameters; the book is answered as succeeding after the kit call.
qlong NVObjWorksheet::methodClearPrintRepeats(tThreadData*, qshort) {
    sheet->clearPrintRepeats();
    answerOkForBook(book);
    return RESULT_OK;
}

qlong NVObjWorksheet::methodClearPrintArea(tThreadData*, qshort) {
    sheet->clearPrintArea();
    answerOkForBook(book);  // the kit gives no answer here
    return RESULT_OK;
}

qlong NVObjWorksheet::methodSetNamedRange(tThreadData* td, qshort) {
    std::wstring name;
    Area area;
    // The name is parameter 1, so the area is read from parameter 2 on; an area refusal still
    // returns before the kit is touched.
    if (!readName(td, 1, name) || !readArea(td, 2, area)) return ERR_BAD_PARAMS;
    // A name that cannot reach the kit whole is refused as the kit refuses one.
    const bool defined = nameReachesKit(book, name) &&
                         sheet->setNamedRange(name.c_str(), area.rowFirst, area.rowLast, area.colFirst,
                                              area.colLast, kScopeThisSheet, false);
    // False covers both a name that cannot reach the kit and the kit declining; either way the
    // call itself answers RESULT_OK.
    ZuvanTools::addBoolResult(td, defined);
    return RESULT_OK;
}

qlong NVObjWorksheet::methodDelNamedRange(tThreadData* td, qshort) {
    std::wstring name;
    if (!readName(td, 1, name)) return ERR_BAD_PARAMS;
    // Deletes in the same scope setNamedRange defines in, so only a name made on this sheet is
    // found.
    const bool deleted = nameReachesKit(book, name) && sheet->delNamedRange(name.c_str(), kScopeThisSheet);
    ZuvanTools::addBoolResult(td, deleted);
    return RESULT_OK;
}
