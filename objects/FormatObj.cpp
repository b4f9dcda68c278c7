#include "FormatObj.h"

#include "Constants.h"
#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

bool isNumFormatConst(qlong id) {
    return (id >= 0 && id <= 22) || (id >= 37 && id <= 49);
}

NVObjFormat::NVObjFormat(objinst* instance, tThreadData*) : NVObjBase(instance) {}

NVObjFormat::~NVObjFormat() {
    book.reset();
}

void NVObjFormat::setDependencies(BookHandle bookHandle, libxl::IFormatT<wchar_t>* kitFormat) {
    book = bookHandle;
    format = kitFormat;
}

// A format discarded with its book's content is never reached again.
bool NVObjFormat::checkDependencies() const {
    return book && format && book->ownsFormat(format);
}

void NVObjFormat::copy(NVObjFormat* other) {
    NVObjBase::copy(other);
    book = other->book;
    format = other->format;
}

qlong NVObjFormat::returnMethods(tThreadData* td) {
    return ECOreturnMethodEvents(gInstLib, td->callInfo, cFormatMethodsTable, kFormatMethodCount) & 0xff;
}

qlong NVObjFormat::returnProperties(tThreadData* td) {
    return ECOreturnProperties(gInstLib, td->callInfo, cFormatPropertyTable, kFormatPropertyCount) & 0xff;
}

qlong NVObjFormat::canAssignProperty(tThreadData*, qlong propId) {
    return propId >= 5100 && propId <= 5122 ? 1 : 0;
}

qlong NVObjFormat::methodCall(tThreadData* td) {
    const qshort id = ZuvanTools::getMethodId(td);
    const qshort paramCount = ZuvanTools::getParamCount(td);
    qlong code = RESULT_NOTHING;
    if (!checkDependencies()) {
        td->errorDetail = kDependencyError;
        code = ERR_METHOD_FAILED;
    } else {
        switch (id) {
            case 5002:
                td->methodName = "$self";
                code = methodSelf(td, paramCount);
                break;
            case 5001:
                td->methodName = "$setBorderColor";
                code = methodSetBorderColor(td);
                break;
            case 5000:
                td->methodName = "$setBorder";
                code = methodSetBorder(td);
                break;
            default:
                code = RESULT_NOTHING;
                break;
        }
    }
    callErrorMethod(td, code);
    return 0;
}

// A value outside the group clears the four borders (kit style 0).
qlong NVObjFormat::methodSetBorder(tThreadData* td) {
    qlong style = 0;
    if (!ZuvanTools::getParamLong(td, 1, style)) {
        td->errorDetail = "First parameter, borderStyleConstant, is required.";
        return ERR_BAD_PARAMS;
    }
    format->setBorder(LibXLConstants::getBorderStyleConstant(style));
    return RESULT_OK;
}

// A value outside the group gives the automatic colour.
qlong NVObjFormat::methodSetBorderColor(tThreadData* td) {
    qlong color = 0;
    if (!ZuvanTools::getParamLong(td, 1, color)) {
        td->errorDetail = "First parameter, borderColor, is required.";
        return ERR_BAD_PARAMS;
    }
    format->setBorderColor(LibXLConstants::getColorConstant(color));
    return RESULT_OK;
}

qlong NVObjFormat::methodSelf(tThreadData* td, qshort paramCount) {
    qbool asObjRef = 1;
    if (paramCount >= 1 && !ZuvanTools::getParamBool(td, 1, asObjRef)) {
        td->errorDetail = "First parameter, asObjRef, is unrecognized.  Expected boolean.";
        return ERR_BAD_PARAMS;
    }
    objinst* instance = ZuvanTools::newChildInstance(td, objResourceId);
    NVObjFormat* other = ZuvanTools::getObjForInstance<NVObjFormat>(td, instance);
    if (other) {
        other->setDependencies(book, format);
        other->setErrorInstance(errorInstance);
    }
    EXTfldval result;
    ZuvanTools::getEXTFldValForObj(result, other, asObjRef == 1 ? 1 : 0);
    ZuvanTools::addResult(td, result);
    return RESULT_OK;
}
