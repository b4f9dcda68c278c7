/*
 * Creates and owns the workbook's kit book and its number-format manager, and sends each host
 * method call to its handler. The constructor and methodInitialize both go through initialize(),
 * which makes a new book of the current bookType and a manager bound to that book. copy() shares
 * another workbook's book and manager instead of making new ones. callMethod looks up the method
 * id in a fixed table and calls the matching member handler.
 */
#include "FileObj.h"

#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

namespace {

using Handler = qlong (NVObjWorkbook::*)(tThreadData*, qshort);

}  // namespace

NVObjWorkbook::NVObjWorkbook(objinst* instance, tThreadData*) : BookObject(instance) {
    initialize();
}

void NVObjWorkbook::initialize() {
    // In the constructor bookType still holds its default, kBookTypeXls, so a new workbook always
    // starts with an xls book; methodInitialize sets bookType before it calls this again.
    libxl::IBookT<wchar_t>* created = bookType == kBookTypeXlsx ? xlCreateXMLBookW() : xlCreateBookW();
    // The book first, so the new manager can only ever belong to the new book.
    book = makeBookHandle(created);
    numFormatMgr.reset(new NumFormatMgr(book));
}

// Nothing here checks that mgr was made for bookHandle; initialize() keeps the two paired by
// creating both at once.
void NVObjWorkbook::setDependencies(NumFormatMgrHandle mgr, BookHandle bookHandle) {
    book = bookHandle;
    numFormatMgr = mgr;
}

// The book is shared before the manager and type are taken, so all three come from the same source
// workbook.
void NVObjWorkbook::copy(NVObjWorkbook* other) {
    shareBookOf(other);
    numFormatMgr = other->numFormatMgr;
    bookType = other->bookType;
}

qlong NVObjWorkbook::callMethod(tThreadData* td) {
    struct Method {
        qshort id;
        const char* name;
        Handler handler;
    };
    static const Method kMethods[] = {
        {2000, "$initialize", &NVObjWorkbook::methodInitialize},
        {2001, "$load", &NVObjWorkbook::methodLoad},
        {2002, "$save", &NVObjWorkbook::methodSave},
        {2003, "$loadraw", &NVObjWorkbook::methodLoadRaw},
        {2004, "$saveraw", &NVObjWorkbook::methodSaveRaw},
        {2005, "$addSheet", &NVObjWorkbook::methodAddSheet},
        {2006, "$getSheet", &NVObjWorkbook::methodGetSheet},
        {2007, "$delSheet", &NVObjWorkbook::methodDelSheet},
        {2008, "$addFormat", &NVObjWorkbook::methodAddFormat},
        {2009, "$addFont", &NVObjWorkbook::methodAddFont},
        {2010, "$addCustomNumFormat", &NVObjWorkbook::methodAddCustomNumFormat},
        {2011, "$customNumFormat", &NVObjWorkbook::methodCustomNumFormat},
        {2012, "$format", &NVObjWorkbook::methodFormat},
        {2013, "$font", &NVObjWorkbook::methodFont},
        {2014, "$addPicture", &NVObjWorkbook::methodAddPicture},
        {2015, "$addPictureRaw", &NVObjWorkbook::methodAddPictureRaw},
        {2016, "$populateFromList", &NVObjWorkbook::methodPopulateFromList},
        {2017, "$extractList", &NVObjWorkbook::methodExtractList},
        {2019, "$getTOC", &NVObjWorkbook::methodGetTOC},
    };
    // Method 2018 is declared to the host but has no behaviour.
    const qshort kReservedMethod = 2018;

    // A call with no member record is refused before any method id is read.
    if (!ZuvanTools::hasMemberRecord(td)) return ERR_BAD_METHOD;
    const qshort id = ZuvanTools::getMethodId(td);
    // Method 2018 returns RESULT_OK without running a handler and without adding a result.
    if (id == kReservedMethod) return RESULT_OK;
    for (const Method& method : kMethods) {
        if (method.id != id) continue;
        // The table's name for the method is recorded on td before the handler runs.
        td->methodName = method.name;
        // Only list writing needs the count; it tells whether sheetIndex was given.
        return (this->*method.handler)(td, id == 2016 ? ZuvanTools::getParamCount(td) : 0);
    }
    // An id missing from the table, such as 2020, falls through to ERR_BAD_METHOD.
    return ERR_BAD_METHOD;
}

std::string NVObjWorkbook::kitError() const {
    // Without a book, or when the kit has no message, the result is an empty string; building a
    // std::string from a null pointer is never attempted.
    const char* message = book ? book->errorMessage() : nullptr;
    return message ? message : "";
}

// Every code maps to an empty string.
std::string NVObjWorkbook::translateObjectError(qlong) {
    return std::string();
}
