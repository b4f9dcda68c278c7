#include "FontObj.h"

#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

NVObjFont::NVObjFont(objinst* instance, tThreadData*) : NVObjBase(instance) {}

NVObjFont::~NVObjFont() {
    book.reset();
}

void NVObjFont::setDependencies(BookHandle bookHandle, libxl::IFontT<wchar_t>* kitFont) {
    book = bookHandle;
    font = kitFont;
}

// A font discarded with its book's content is never reached again.
bool NVObjFont::checkDependencies() const {
    return book && font && book->ownsFont(font);
}

void NVObjFont::copy(NVObjFont* other) {
    NVObjBase::copy(other);
    book = other->book;
    font = other->font;
}

qlong NVObjFont::returnMethods(tThreadData* td) {
    return ECOreturnMethodEvents(gInstLib, td->callInfo, cFontMethodsTable, kFontMethodCount) & 0xff;
}

qlong NVObjFont::returnProperties(tThreadData* td) {
    return ECOreturnProperties(gInstLib, td->callInfo, cFontPropertyTable, kFontPropertyCount) & 0xff;
}

qlong NVObjFont::canAssignProperty(tThreadData*, qlong propId) {
    return propId >= 6100 && propId <= 6107 ? 1 : 0;
}

qlong NVObjFont::methodCall(tThreadData* td) {
    const qshort id = ZuvanTools::getMethodId(td);
    const qshort paramCount = ZuvanTools::getParamCount(td);
    qlong code = RESULT_NOTHING;
    if (!checkDependencies()) {
        td->errorDetail = kDependencyError;
        code = ERR_METHOD_FAILED;
    } else if (id == 6000) {
        td->methodName = "$self";
        code = methodSelf(td, paramCount);
    }
    callErrorMethod(td, code);
    return 0;
}

qlong NVObjFont::methodSelf(tThreadData* td, qshort paramCount) {
    qbool asObjRef = 1;
    if (paramCount >= 1 && !ZuvanTools::getParamBool(td, 1, asObjRef)) {
        td->errorDetail = "First parameter, asObjRef, is unrecognized.  Expected boolean.";
        return ERR_BAD_PARAMS;
    }
    objinst* instance = ZuvanTools::newChildInstance(td, objResourceId);
    NVObjFont* other = ZuvanTools::getObjForInstance<NVObjFont>(td, instance);
    if (other) {
        other->setDependencies(book, font);
        other->setErrorInstance(errorInstance);
    }
    EXTfldval result;
    ZuvanTools::getEXTFldValForObj(result, other, asObjRef == 1 ? 1 : 0);
    ZuvanTools::addResult(td, result);
    return RESULT_OK;
}
