// From host instances and Object values to registered objects of a class,
// and back. A miss is always none; each caller says what none means.
#pragma once
#include "NVObjBase.h"
#include "ThreadData.h"
#include "extcomp.h"

namespace ZuvanTools {

template <class T>
T* getObjForInstance(tThreadData* td, objinst* instance) {
    if (!instance || !td || !td->callInfo) return nullptr;
    qlong64 key = ECOgetNVObject(instance);
    if (key == 0) return nullptr;
    return dynamic_cast<T*>(ECOfindNVObject(td->callInfo->mOwner, key));
}

template <class T>
T* getObjForEXTfldval(tThreadData* td, const EXTfldval& v) {
    switch (v.getType()) {
        case fftObject:
            return getObjForInstance<T>(td, v.getObjInst(qfalse));
        case fftObjref:
            return getObjForInstance<T>(td, v.getObjRef());
        default:
            return nullptr;
    }
}

template <class T>
void getEXTFldValForObj(EXTfldval& v, T* object, qbool asRef) {
    if (!object) return;
    if (asRef == 1) {
        v.setObjRef(object->getObjInstance());
    } else {
        v.setObjInst(object->getObjInstance(), qtrue);
    }
}

}  // namespace ZuvanTools
