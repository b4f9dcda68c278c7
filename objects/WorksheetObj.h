// The worksheet object (class 1003): bound to one sheet of a kit book.
#pragma once
#include "BookObject.h"
#include "NumFormatMgr.h"

const qlong kWorksheetMethodCount = 27;
const qlong kWorksheetParamCount = 63;
const qlong kWorksheetPropertyCount = 24;

ZXL_EXPORT const ECOmethodEvent cWorksheetMethodsTable[kWorksheetMethodCount];
ZXL_EXPORT const ECOparam cWorksheetMethodsParamsTable[kWorksheetParamCount];
ZXL_EXPORT const ECOproperty cWorksheetPropertyTable[kWorksheetPropertyCount];

class NVObjWorksheet : public BookObject<NVObjWorksheet> {
public:
    static const qshort objResourceId = 1003;
    static constexpr DescriptorTables kDescriptors = {cWorksheetMethodsTable, kWorksheetMethodCount,
                                                      cWorksheetPropertyTable, kWorksheetPropertyCount};

    NVObjWorksheet(objinst* instance, ZuvanTools::tThreadData* td);

    using NVObjBase::copy;
    qlong canAssignProperty(ZuvanTools::tThreadData* td, qlong propId) override;
    // Shares the other's book and manager and takes its sheet.
    virtual void copy(NVObjWorksheet* other);

    void setDependencies(NumFormatMgrHandle mgr, BookHandle bookHandle, libxl::ISheetT<wchar_t>* kitSheet);
    // Bound, and the sheet still belongs to the live book: a sheet deleted
    // from its book, or dropped when the book loaded other content, is never
    // reached again.
    bool checkDependencies() const;

    NumFormatMgrHandle getNumFormatMgr() const { return numFormatMgr; }
    libxl::ISheetT<wchar_t>* getSheet() const { return sheet; }
    void setNumFormatMgr(NumFormatMgrHandle mgr) { numFormatMgr = mgr; }
    void setBook(BookHandle bookHandle) { book = bookHandle; }
    void setSheet(libxl::ISheetT<wchar_t>* kitSheet) { sheet = kitSheet; }

    // Method handlers: each answers a result code and, on a refusal, leaves
    // its detail text in the call context. The short is not read.
    qlong methodCell(ZuvanTools::tThreadData* td, qshort);
    qlong methodColWidth(ZuvanTools::tThreadData* td, qshort);
    qlong methodRowHeight(ZuvanTools::tThreadData* td, qshort);
    qlong methodColPixWidth(ZuvanTools::tThreadData* td, qshort);
    qlong methodRowPixHeight(ZuvanTools::tThreadData* td, qshort);
    qlong methodSetCol(ZuvanTools::tThreadData* td, qshort);
    qlong methodSetRow(ZuvanTools::tThreadData* td, qshort);
    qlong methodGetMerge(ZuvanTools::tThreadData* td, qshort);
    qlong methodSetMerge(ZuvanTools::tThreadData* td, qshort);
    qlong methodDelMerge(ZuvanTools::tThreadData* td, qshort);
    qlong methodSetHorzPageBreak(ZuvanTools::tThreadData* td, qshort);
    qlong methodSetVertPageBreak(ZuvanTools::tThreadData* td, qshort);
    qlong methodSplit(ZuvanTools::tThreadData* td, qshort);
    qlong methodGroupRows(ZuvanTools::tThreadData* td, qshort);
    qlong methodGroupCols(ZuvanTools::tThreadData* td, qshort);
    qlong methodClear(ZuvanTools::tThreadData* td, qshort);
    qlong methodInsertRow(ZuvanTools::tThreadData* td, qshort);
    qlong methodInsertCol(ZuvanTools::tThreadData* td, qshort);
    qlong methodRemoveRow(ZuvanTools::tThreadData* td, qshort);
    qlong methodRemoveCol(ZuvanTools::tThreadData* td, qshort);
    qlong methodSetPrintRepeatRows(ZuvanTools::tThreadData* td, qshort);
    qlong methodSetPrintRepeatCols(ZuvanTools::tThreadData* td, qshort);
    qlong methodSetPrintArea(ZuvanTools::tThreadData* td, qshort);
    qlong methodClearPrintRepeats(ZuvanTools::tThreadData* td, qshort);
    qlong methodClearPrintArea(ZuvanTools::tThreadData* td, qshort);
    qlong methodSetNamedRange(ZuvanTools::tThreadData* td, qshort);
    qlong methodDelNamedRange(ZuvanTools::tThreadData* td, qshort);

private:
    friend class BookObject<NVObjWorksheet>;
    qlong callMethod(ZuvanTools::tThreadData* td);
    qlong readProperty(ZuvanTools::tThreadData* td, qlong id);
    qlong assignProperty(ZuvanTools::tThreadData* td, qlong id, const EXTfldval& value);

    // The row or column run of insertRow/removeRow/insertCol/removeCol.
    qlong rowRun(ZuvanTools::tThreadData* td, bool (libxl::ISheetT<wchar_t>::*op)(int, int, bool));
    qlong colRun(ZuvanTools::tThreadData* td, bool (libxl::ISheetT<wchar_t>::*op)(int, int, bool));

    NumFormatMgrHandle numFormatMgr;
    libxl::ISheetT<wchar_t>* sheet = nullptr;
};
