// The exported entry procedure: every host message arrives here and goes to
// one function.
#include "EntryProcedure.h"

#include <new>

#include "NVObjBase.h"
#include "ObjectFactory.h"
#include "StaticMethods.h"
#include "ThreadData.h"
#include "ZuvanTools.h"
#include "extcomp.h"

using ZuvanTools::tThreadData;

// One row for each class id from 1002 to 1006, the same ids the factory knows. The host receives
// the table on MSG_LIST_OBJECTS, with kObjectCount as its length. A row added here without a
// factory entry would make construct answer 0 for that class.
ZXL_EXPORT const ECOobject objectsTable[kObjectCount] = {
    {1002, 1002, 0, 1001}, {1003, 1003, 0, 1001}, {1004, 1004, 0, 1001},
    {1005, 1005, 0, 1001}, {1006, 1006, 0, 1001},
};

namespace {

const qlong kComponentInfoResId = 1000;
// The constant range handed to ECOreturnConstants starts just above kConstantPrefixResId (23000),
// which holds the prefix text rather than a constant.
const qlong kFirstConstantResId = 23001;
const qlong kLastConstantResId = 24999;

// On MSG_CONSTRUCT, lParam is both the host instance the new object stands behind and the key it
// is registered under.
objinst* instanceOf(qlong64 lParam) {
    return reinterpret_cast<objinst*>(lParam);
}

// With a null eci, the lookup runs with a null owner.
NVObjBase* findObject(EXTCompInfo* eci, qlong64 lParam) {
    return ECOfindNVObject(eci ? eci->mOwner : nullptr, lParam);
}

// Loads the prefix text from kConstantPrefixResId and adds it as the message's result; answers 1
// whatever the load gives.
qlong prefixText(EXTCompInfo* eci) {
    EXTfldval value;
    str80 prefix;
    RESloadString(gInstLib, ZuvanTools::kConstantPrefixResId, prefix);
    value.setChar(prefix);
    ECOaddParam(eci, &value, 0, 0, 0, 0, 0);
    return 1;
}

// Builds a throwaway object with no instance only to ask for its list, then deletes it. An unknown
// class id makes no object and answers 0.
qlong listMembers(EXTCompInfo* eci, bool methods) {
    tThreadData td(eci);
    qlong classId = eci ? eci->mCompId : 0;
    NVObjBase* object = createObject(classId, nullptr, &td);
    if (!object) return 0;
    qlong answer = methods ? object->returnMethods(&td) : object->returnProperties(&td);
    removeObject(classId, object);
    return answer;
}

// An lParam with no registered object answers 0. Any message other than set or get is treated as a
// can-assign query for the call's member id.
qlong propertyMessage(EXTCompInfo* eci, qlong64 message, qlong64 lParam) {
    tThreadData td(eci);
    NVObjBase* object = findObject(eci, lParam);
    if (!object) return 0;
    if (message == MSG_SET_PROPERTY) return object->setProperty(&td);
    if (message == MSG_GET_PROPERTY) return object->getProperty(&td);
    return object->canAssignProperty(&td, ECOgetMemberId(eci));
}

qlong methodCall(EXTCompInfo* eci, qlong64 lParam) {
    tThreadData td(eci);
    NVObjBase* object = findObject(eci, lParam);
    // A call with no registered object behind it is served as a static method.
    return object ? object->methodCall(&td) : staticMethodCall(&td);
}

qlong construct(EXTCompInfo* eci, qlong64 lParam) {
    // An already registered key answers 1 without making a second object, so repeated construct
    // messages keep one object per key.
    if (findObject(eci, lParam)) return 1;
    tThreadData td(eci);
    NVObjBase* object = createObject(eci ? eci->mCompId : 0, instanceOf(lParam), &td);
    // A failed creation answers 0 and registers nothing.
    if (!object) return 0;
    ECOinsertNVObject(eci ? eci->mOwner : nullptr, lParam, object);
    return 1;
}

qlong destruct(EXTCompInfo* eci, qlong64 wParam, qlong64 lParam) {
    // Only wParam 1 unregisters and deletes; every other value answers 1 and leaves the object in
    // place.
    if (wParam != 1) return 1;
    NVObjBase* object = ECOremoveNVObject(eci ? eci->mOwner : nullptr, lParam);
    if (!object) return 1;
    qlong classId = eci ? eci->mCompId : 0;
    // Only the factory registers objects, so what was unregistered is always
    // the component's own: a class id the factory does not know must not
    // leave it unregistered and undeleted.
    if (isComponentClass(classId)) {
        removeObject(classId, object);
    } else {
        delete object;
    }
    return 1;
}

qlong copy(EXTCompInfo* eci, qlong64 lParam) {
    tThreadData td(eci);
    // Answers 1 even when nothing was copied, for example for an unknown class id or a source
    // without an object.
    copyObject(eci ? eci->mCompId : 0, reinterpret_cast<objCopyInfo*>(lParam), &td);
    return 1;
}

qlong listStaticMethods(EXTCompInfo* eci) {
    tThreadData td(eci);
    return returnStaticMethods(&td);
}

qlong dispatch(HWNDstruct* hwnd, qlong64 message, qlong64 wParam, qlong64 lParam, EXTCompInfo* eci) {
    switch (message) {
        case MSG_COMP_INFO:
            return ECOreturnCompInfo(gInstLib, eci, kComponentInfoResId, 0);
        case MSG_PREFIX_TEXT:
            return prefixText(eci);
        case MSG_LIST_PROPERTIES:
            return listMembers(eci, false);
        case MSG_LIST_CONSTANTS:
            // Only the low 8 bits of the host call's answer are returned.
            return ECOreturnConstants(gInstLib, eci, kFirstConstantResId, kLastConstantResId) & 0xff;
        case MSG_LIST_METHODS:
            return listMembers(eci, true);
        case MSG_SET_PROPERTY:
        case MSG_GET_PROPERTY:
        case MSG_CAN_ASSIGN:
            return propertyMessage(eci, message, lParam);
        case MSG_VERSION_QUERY:
            return 525;
        case MSG_NOTIFY_A:
        case MSG_NOTIFY_31:
            return 1;
        case MSG_METHOD_CALL:
            return methodCall(eci, lParam);
        case MSG_CONSTRUCT:
            return construct(eci, lParam);
        case MSG_DESTRUCT:
            return destruct(eci, wParam, lParam);
        case MSG_FLAGS_QUERY:
            return 196698;
        case MSG_LIST_OBJECTS:
            return ECOreturnObjects(gInstLib, eci, objectsTable, kObjectCount) & 0xff;
        case MSG_LIST_STATIC_METHODS:
            return listStaticMethods(eci);
        case MSG_COPY:
            return copy(eci, lParam);
        default:
            // Messages that no case handles go to the host's default procedure.
            return static_cast<qlong>(
                WNDdefWindowProc(hwnd, static_cast<std::uint32_t>(message), wParam, lParam, eci));
    }
}

}  // namespace

ZXL_EXPORT qlong NVObjWndProc(HWNDstruct* hwnd, qlong64 message, qlong64 wParam, qlong64 lParam,
                              EXTCompInfo* eci) {
    // Callbacks are set up on every message, before any handler can call back into the host.
    ECOsetupCallbacks(hwnd, eci, nullptr);
    // Nothing may leave the procedure: a message whose allocation fails
    // answers 0, as a message that made nothing.
    try {
        return dispatch(hwnd, message, wParam, lParam, eci);
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (...) {
        return 0;
    }
}
