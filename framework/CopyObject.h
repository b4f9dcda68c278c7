// Copy of one instance's object into another's, for one class T.
#pragma once
#include "NVObjBase.h"
#include "ThreadData.h"
#include "ecomessages.h"
#include "ecooperations.h"

namespace ZuvanTools {

// Source without an object: nothing. Destination with an object: its typed
// copy from the source. Destination without one: a fresh object of the class,
// registered under the destination instance. Objects of another class than
// T are never handed to T's typed copy: such a copy changes nothing.
template <class T>
void copyNVObj(qlong classId, objCopyInfo* info, tThreadData* td) {
    if (!info || !td || !td->callInfo) return;
    HINSTANCEstruct* owner = td->callInfo->mOwner;
    NVObjBase* found = ECOfindNVObject(owner, ECOgetNVObject(info->mSource));
    if (!found) return;
    T* source = dynamic_cast<T*>(found);
    if (!source) return;
    NVObjBase* destination = ECOfindNVObject(owner, ECOgetNVObject(info->mDestination));
    if (destination) {
        if (T* typed = dynamic_cast<T*>(destination)) typed->copy(source);
        return;
    }
    NVObjBase* fresh = source->dup(classId, info->mDestination, td);
    if (fresh) ECOinsertNVObject(owner, reinterpret_cast<qlong64>(info->mDestination), fresh);
}

}  // namespace ZuvanTools
