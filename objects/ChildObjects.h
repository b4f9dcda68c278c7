// Handing out child objects: the host makes the new instance, and the
// component registers its object, before the instance request returns.
#pragma once
#include "NVObjBase.h"
#include "ZuvanTools.h"

// The object behind a new instance of class T, or null when the host made
// no instance or no object of class T stands behind it.
template <class T>
T* newChildObject(ZuvanTools::tThreadData* td) {
    return ZuvanTools::getObjForInstance<T>(td, ZuvanTools::newChildInstance(td, T::objResourceId));
}

// The child's instance as the call's result; an empty result without a child.
inline void addChildResult(ZuvanTools::tThreadData* td, NVObjBase* child) {
    EXTfldval result;
    if (child) result.setObjInst(child->getObjInstance(), qtrue);
    ZuvanTools::addResult(td, result);
}
