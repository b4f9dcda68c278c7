#include "FormatObj.h"

#include "Constants.h"
#include "SelfMethod.h"

using ZuvanTools::tThreadData;

bool isNumFormatConst(qlong id) {
    return (id >= 0 && id <= 22) || (id >= 37 && id <= 49);
}

NVObjFormat::NVObjFormat(objinst* instance, tThreadData*) : BookObject(instance) {}

void NVObjFormat::setDependencies(BookHandle bookHandle, libxl::IFormatT<wchar_t>* kitFormat) {
    book = bookHandle;
    format = kitFormat;
}

// A format discarded with its book's content is never reached again.
bool NVObjFormat::checkDependencies() const {
    return book && format && book->ownsFormat(format);
}

void NVObjFormat::copy(NVObjFormat* other) {
    shareBookOf(other);
    format = other->format;
}

qlong NVObjFormat::canAssignProperty(tThreadData*, qlong propId) {
    return propId >= 5100 && propId <= 5122 ? 1 : 0;
}

qlong NVObjFormat::callMethod(tThreadData* td) {
    switch (ZuvanTools::getMethodId(td)) {
        case 5002:
            td->methodName = "$self";
            return handOutSelf(*this, td, ZuvanTools::getParamCount(td));
        case 5001:
            td->methodName = "$setBorderColor";
            return methodSetBorderColor(td);
        case 5000:
            td->methodName = "$setBorder";
            return methodSetBorder(td);
        default:
            return RESULT_NOTHING;
    }
}

// A value outside the group clears the four borders (kit style 0).
qlong NVObjFormat::methodSetBorder(tThreadData* td) {
    qlong style = 0;
    if (!ZuvanTools::getParamLong(td, 1, style)) {
        td->errorDetail = "First parameter, borderStyleConstant, is required.";
        return ERR_BAD_PARAMS;
    }
    format->setBorder(LibXLConstants::getBorderStyleConstant(style));
    answerOkForBook(book);  // the kit gives no answer here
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
    answerOkForBook(book);  // the kit gives no answer here
    return RESULT_OK;
}
