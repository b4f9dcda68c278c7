#include "FileObj.h"

#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

namespace {

using Handler = qlong (NVObjWorkbook::*)(tThreadData*, qshort);

}  // namespace

NVObjWorkbook::NVObjWorkbook(objinst* instance, tThreadData*) : NVObjBase(instance) {
    initialize();
}

NVObjWorkbook::~NVObjWorkbook() {
    book.reset();
    numFormatMgr.reset();
}

void NVObjWorkbook::initialize() {
    libxl::IBookT<wchar_t>* created = bookType == kBookTypeXlsx ? xlCreateXMLBookW() : xlCreateBookW();
    // The book first, so the new manager can only ever belong to the new book.
    book = makeBookHandle(created);
    numFormatMgr.reset(new NumFormatMgr(book));
}

void NVObjWorkbook::setDependencies(NumFormatMgrHandle mgr, BookHandle bookHandle) {
    book = bookHandle;
    numFormatMgr = mgr;
}

void NVObjWorkbook::copy(NVObjWorkbook* other) {
    NVObjBase::copy(other);
    book = other->book;
    numFormatMgr = other->numFormatMgr;
    bookType = other->bookType;
}

qlong NVObjWorkbook::returnMethods(tThreadData* td) {
    return ECOreturnMethodEvents(gInstLib, td->callInfo, cWorkbookMethodsTable, kWorkbookMethodCount) & 0xff;
}

qlong NVObjWorkbook::methodCall(tThreadData* td) {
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

    qlong code = ERR_BAD_METHOD;
    if (!checkDependencies()) {
        td->errorDetail = kDependencyError;
        code = ERR_METHOD_FAILED;
    } else if (ZuvanTools::hasMemberRecord(td)) {
        const qshort id = ZuvanTools::getMethodId(td);
        const qshort paramCount = ZuvanTools::getParamCount(td);
        if (id == kReservedMethod) code = RESULT_OK;
        for (const Method& method : kMethods) {
            if (method.id != id) continue;
            td->methodName = method.name;
            // Only list writing needs the count; it tells whether sheetIndex was given.
            code = (this->*method.handler)(td, id == 2016 ? paramCount : 0);
            break;
        }
    }
    callErrorMethod(td, code);
    return 0;
}

std::string NVObjWorkbook::kitError() const {
    const char* message = book ? book->errorMessage() : nullptr;
    return message ? message : "";
}

std::string NVObjWorkbook::translateObjectError(qlong) {
    return std::string();
}
