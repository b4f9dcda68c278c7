// "$self" of the font and format objects: a further object of the same class,
// bound to the same book and kit object and reporting to the same error
// instance, as an object reference (the default) or as an object instance.
#pragma once
#include "ChildObjects.h"
#include "ObjectLookup.h"
#include "ResultCodes.h"
#include "ZuvanTools.h"

template <class T>
qlong handOutSelf(T& original, ZuvanTools::tThreadData* td, qshort paramCount) {
    qbool asObjRef = 1;
    if (paramCount >= 1 && !ZuvanTools::getParamBool(td, 1, asObjRef)) {
        td->errorDetail = "First parameter, asObjRef, is unrecognized.  Expected boolean.";
        return ERR_BAD_PARAMS;
    }
    T* other = newChildObject<T>(td);
    // The typed copy takes exactly the binding and the error instance.
    if (other) other->copy(&original);
    EXTfldval result;
    ZuvanTools::getEXTFldValForObj(result, other, asObjRef == 1 ? 1 : 0);
    ZuvanTools::addResult(td, result);
    return RESULT_OK;
}
