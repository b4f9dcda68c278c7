/*
 * The worksheet object is bound to one kit sheet through setDependencies or copy, and each script
 * method call is routed by its id through a table of handlers. callMethod looks the id up, records
 * the method's name in the call context, and calls the member handler with 0 for its unread short.
 * The $cell handler reads a row and a column, makes a child cell object bound to the same manager,
 * book and sheet, and hands it back as the result.
 */
#include "WorksheetObj.h"

#include <iterator>

#include "CellObj.h"
#include "ChildObjects.h"
#include "ResultCodes.h"
#include "WorksheetObjParams.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

namespace {

using Handler = qlong (NVObjWorksheet::*)(tThreadData*, qshort);

// One script method: the id callMethod receives, the name stored in the call context, and the
// member function that handles it.
struct MethodRow {
    qshort id;
    const char* name;
    Handler handler;
};

// Ids run 3000 to 3026, one row each, matching kWorksheetMethodCount of 27; findMethod takes the
// first match, so a repeated id would hide the later row.
const MethodRow kMethods[] = {
    {3000, "$cell", &NVObjWorksheet::methodCell},
    {3001, "$colWidth", &NVObjWorksheet::methodColWidth},
    {3002, "$rowHeight", &NVObjWorksheet::methodRowHeight},
    {3003, "$setCol", &NVObjWorksheet::methodSetCol},
    {3004, "$setRow", &NVObjWorksheet::methodSetRow},
    {3005, "$getMerge", &NVObjWorksheet::methodGetMerge},
    {3006, "$setMerge", &NVObjWorksheet::methodSetMerge},
    {3007, "$delMerge", &NVObjWorksheet::methodDelMerge},
    {3008, "$setHorzPageBreak", &NVObjWorksheet::methodSetHorzPageBreak},
    {3009, "$setVertPageBreak", &NVObjWorksheet::methodSetVertPageBreak},
    {3010, "$split", &NVObjWorksheet::methodSplit},
    {3011, "$groupRows", &NVObjWorksheet::methodGroupRows},
    {3012, "$groupCols", &NVObjWorksheet::methodGroupCols},
    {3013, "$clear", &NVObjWorksheet::methodClear},
    {3014, "$insertRow", &NVObjWorksheet::methodInsertRow},
    {3015, "$insertCol", &NVObjWorksheet::methodInsertCol},
    {3016, "$removeRow", &NVObjWorksheet::methodRemoveRow},
    {3017, "$removeCol", &NVObjWorksheet::methodRemoveCol},
    {3018, "$setPrintRepeatRows", &NVObjWorksheet::methodSetPrintRepeatRows},
    {3019, "$setPrintRepeatCols", &NVObjWorksheet::methodSetPrintRepeatCols},
    {3020, "$setPrintArea", &NVObjWorksheet::methodSetPrintArea},
    {3021, "$clearPrintRepeats", &NVObjWorksheet::methodClearPrintRepeats},
    {3022, "$clearPrintArea", &NVObjWorksheet::methodClearPrintArea},
    {3023, "$setNamedRange", &NVObjWorksheet::methodSetNamedRange},
    {3024, "$delNamedRange", &NVObjWorksheet::methodDelNamedRange},
    {3025, "$rowPixHeight", &NVObjWorksheet::methodRowPixHeight},
    {3026, "$colPixWidth", &NVObjWorksheet::methodColPixWidth},
};

// Linear scan of kMethods; an id the table lacks gives null, which callMethod answers as
// RESULT_NOTHING without calling anything.
const MethodRow* findMethod(qshort id) {
    for (const MethodRow& row : kMethods) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

}  // namespace

// The sheet stays null until setDependencies or copy binds it; the call context is not used here.
NVObjWorksheet::NVObjWorksheet(objinst* instance, tThreadData*) : BookObject(instance) {}

void NVObjWorksheet::setDependencies(NumFormatMgrHandle mgr, BookHandle bookHandle,
                                     libxl::ISheetT<wchar_t>* kitSheet) {
    // Stored without checks; a missing manager or a sheet from another book only shows when
    // checkDependencies is asked.
    numFormatMgr = mgr;
    book = bookHandle;
    sheet = kitSheet;
}

bool NVObjWorksheet::checkDependencies() const {
    // The && order means ownsSheet is only asked once book and sheet are known to be set.
    return numFormatMgr && book && sheet && book->ownsSheet(sheet);
}

void NVObjWorksheet::copy(NVObjWorksheet* other) {
    // The sheet and manager are taken along with the book, so both objects reach the same kit
    // sheet.
    shareBookOf(other);
    sheet = other->sheet;
    numFormatMgr = other->numFormatMgr;
}

qlong NVObjWorksheet::callMethod(tThreadData* td) {
    const MethodRow* method = findMethod(ZuvanTools::getMethodId(td));
    if (!method) return RESULT_NOTHING;
    // The name goes into the call context before the handler runs, so it is already there when a
    // handler refuses.
    td->methodName = method->name;
    return (this->*method->handler)(td, 0);
}

qlong NVObjWorksheet::methodCell(tThreadData* td, qshort) {
    using namespace WorksheetParams;
    int kitRow = 0, kitCol = 0;
    // Both are 1-based in script and 0-based for the kit: row 5 and column 3 give kitRow 4 and
    // kitCol 2. A bad column's text leaves out the parameter's name.
    if (!readRow(td, 1, "row", kitRow) || !readColumn(td, 2, "col", kitCol, ColumnText::Unnamed)) {
        return ERR_BAD_PARAMS;
    }

    NVObjCell* cell = newChildObject<NVObjCell>(td);
    if (cell) {
        // A row below 1 is kept negative: the cell then refuses everything.
        cell->setDependencies(numFormatMgr, book, sheet, kitRow, kitCol);
        cell->reportAs(*this);
    }
    // The result is added even when no child object could be made.
    addChildResult(td, cell);
    answerOkForBook(book);  // the kit is not asked
    return RESULT_OK;
}
