// The cell object (class 1004): one cell (0-based row and column) of a sheet.
#pragma once
#include <map>

#include "BookObject.h"
#include "KitCellWrite.h"
#include "NumFormatMgr.h"

const qlong kCellMethodCount = 6;
const qlong kCellParamCount = 11;
const qlong kCellPropertyCount = 9;

ZXL_EXPORT const ECOmethodEvent cCellMethodsTable[kCellMethodCount];
ZXL_EXPORT const ECOparam cCellMethodsParamsTable[kCellParamCount];
ZXL_EXPORT const ECOproperty cCellPropertyTable[kCellPropertyCount];

class NVObjCell : public BookObject<NVObjCell> {
public:
    static const qshort objResourceId = 1004;
    static constexpr DescriptorTables kDescriptors = {cCellMethodsTable, kCellMethodCount, cCellPropertyTable,
                                                      kCellPropertyCount};

    NVObjCell(objinst* instance, ZuvanTools::tThreadData* td);

    using NVObjBase::copy;
    qlong canAssignProperty(ZuvanTools::tThreadData* td, qlong propId) override;
    // Shares the other's book and manager and takes its sheet, row and column.
    virtual void copy(NVObjCell* other);

    void setDependencies(NumFormatMgrHandle mgr, BookHandle bookHandle, libxl::ISheetT<wchar_t>* kitSheet,
                         qlong kitRow, qlong kitCol);
    // Bound to a cell (row and column 0 or more) of a sheet that still belongs
    // to the live book.
    bool checkDependencies() const;

    NumFormatMgrHandle getNumFormatMgr() const { return numFormatMgr; }
    libxl::ISheetT<wchar_t>* getSheet() const { return sheet; }
    qlong getRow() const { return row; }
    qlong getCol() const { return col; }
    void setNumFormatMgr(NumFormatMgrHandle mgr) { numFormatMgr = mgr; }
    void setBook(BookHandle bookHandle) { book = bookHandle; }
    void setSheet(libxl::ISheetT<wchar_t>* kitSheet) { sheet = kitSheet; }
    void setRow(qlong kitRow) { row = kitRow; }
    void setCol(qlong kitCol) { col = kitCol; }

    // Method handlers: each answers a result code and, on a refusal, leaves
    // its detail text in the call context.
    qlong methodSetPicture(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodSetValue(ZuvanTools::tThreadData* td);
    qlong methodSetComment(ZuvanTools::tThreadData* td);
    qlong methodReadFormula(ZuvanTools::tThreadData* td);
    qlong methodWriteFormula(ZuvanTools::tThreadData* td);

    // The cell's content as a host value: a Date for a date, an Integer for a
    // whole number within 32 bits, else a Number; text, Boolean; the empty text
    // for an empty, blank or error cell.
    void getEXTfldvalForCell(EXTfldval& value);
    // Writes a host value by a cell-value code (kCellValueByType: by its type).
    // False when the value was not written, with the detail text set.
    bool setCellForEXTfldval(ZuvanTools::tThreadData* td, const EXTfldval& value, qlong code,
                             libxl::IFormatT<wchar_t>* format);

    // Host error codes 1-8 and the kit's error types, both ways.
    static void buildErrorTypeLookup();
    // The host error code of a kit error type; 0 for one the table lacks.
    static qlong getZuvanErrorType(libxl::ErrorType kitError);

private:
    friend class BookObject<NVObjCell>;
    qlong callMethod(ZuvanTools::tThreadData* td);
    qlong readProperty(ZuvanTools::tThreadData* td, qlong id);
    qlong assignProperty(ZuvanTools::tThreadData* td, qlong id, const EXTfldval& value);

    // The cell-type constant's host value (1 empty ... 7 error).
    qlong cellTypeConstant();
    void readFormatObject(ZuvanTools::tThreadData* td, EXTfldval& result);
    void readFontObject(ZuvanTools::tThreadData* td, EXTfldval& result);
    void assignFormat(ZuvanTools::tThreadData* td, const EXTfldval& value);
    void assignFont(ZuvanTools::tThreadData* td, const EXTfldval& value);

    static std::map<qlong, libxl::ErrorType> errorTypeLookup;
    static std::map<libxl::ErrorType, qlong> zuvanErrorTypeLookup;

    qlong row = 0;
    qlong col = 0;
    NumFormatMgrHandle numFormatMgr;
    libxl::ISheetT<wchar_t>* sheet = nullptr;
};
