// Handing out child objects: the host makes the new instance, and the
// component registers its object, before EXTobjinst returns.
#pragma once
#include "NVObjBase.h"
#include "ZuvanTools.h"
#include "extcomp.h"

// The object behind a new instance of class T, or null when the host made
// no instance or no object of class T stands behind it.
template <class T>
T* newChildObject(ZuvanTools::tThreadData* td) {
    EXTCompInfo* eci = td->callInfo;
    const qlong callClass = eci->mCompId;
    eci->mCompId = T::objResourceId;
    objinst* instance = EXTobjinst(eci);
    eci->mCompId = callClass;
    return ZuvanTools::getObjForInstance<T>(td, instance);
}

// The child's instance as the call's result; an empty result without a child.
inline void addChildResult(ZuvanTools::tThreadData* td, NVObjBase* child) {
    EXTfldval result;
    if (child) result.setObjInst(child->getObjInstance(), qtrue);
    ZuvanTools::addResult(td, result);
}
