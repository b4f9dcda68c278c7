// The call information the host passes with every message: the class id, the
// owner handle (the first argument of every registry call), the parameter
// chain and the host's service table.
#pragma once
#include "extfldval.h"
#include "exttypes.h"
#include "fldvaldata.h"
#include "objinst.h"
#include "strxxx.h"

struct EXTCompInfo;

// A library instance (the component's bundle, recorded by the load entry) or a
// host owner handle. Owners are compared by address only.
struct HINSTANCEstruct {
    void* bundle = nullptr;
    // The bundle's localised string table: UTF-8 text or null.
    const char* (*resourceText)(int id) = nullptr;
};

// A host window; opaque to the component.
struct HWNDstruct;

// What the host does for the library. The first message binds the table.
struct ECOhostServices {
    // A new instance of class eci->mCompId; the host sends its construction
    // message (with the same owner) before returning. Null when it cannot.
    objinst* (*newInstance)(EXTCompInfo* eci);
    // Runs a script method of an instance with params[0..count-1] as its
    // parameters 1..n; the script may send further messages meanwhile.
    qlong (*doMethod)(objinst* inst, const strxxx& name, EXTfldval* params, qshort count, qbool flag,
                      EXTfldval* result);
    // The registry key of an instance; 0 when it has none.
    qlong64 (*instanceKey)(objinst* inst);
    // Colon-separated path to POSIX; 0 on success.
    qlong (*convertHFSToPosix)(const strxxx& in, strxxx& out);
    // The value of a constant the host read from the component's constant
    // texts (name with the prefix); false for a name it does not know.
    bool (*constantValue)(const qchar* name, qlong len, qlong* value);
};

// One record of the parameter chain. The first record of a call carries the
// member id (method or property id) in its first 32 bits; when it is the
// member record alone its number is kMemberRecord. Parameters are numbered
// from 1; the result is number 0.
struct EXTParamInfo {
    static constexpr qshort kMemberRecord = -1;

    qlong mParamId = 0;  // the member id of the call
    qshort mParamNum = 0;
    qbool mChanged = qfalse;  // the host writes the value back to the caller
    fldvalData mData;
    EXTParamInfo* mNext = nullptr;
};

struct EXTCompInfo {
    qlong mCompId = 0;  // class id of the call
    HINSTANCEstruct* mOwner = nullptr;
    EXTParamInfo* mParamFirst = nullptr;  // owned by the call information
    ECOhostServices* mServices = nullptr;

    EXTCompInfo() = default;
    EXTCompInfo(const EXTCompInfo&) = delete;
    EXTCompInfo& operator=(const EXTCompInfo&) = delete;
    ~EXTCompInfo();

    // Releases every record.
    void clearParams();
};
