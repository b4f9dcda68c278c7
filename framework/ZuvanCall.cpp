// The call information as the handlers see it: member id, parameter count,
// result, child instances.
#include <utility>

#include "ZuvanTools.h"

namespace ZuvanTools {

bool hasMemberRecord(tThreadData* td) {
    // True only when the call information exists and has a first parameter record; getMethodId and
    // staticMethodCall depend on this check before reading it.
    return td && td->callInfo && td->callInfo->mParamFirst;
}

qshort getMethodId(tThreadData* td) {
    if (!hasMemberRecord(td)) return 0;
    // For example, an mParamId of 0x00010007 gives method id 7.
    return static_cast<qshort>(td->callInfo->mParamFirst->mParamId & 0xffff);
}

qshort getParamCount(tThreadData* td) {
    // A null td gives 0.
    return td ? ECOgetParamCount(td->callInfo) : 0;
}

void addResult(tThreadData* td, EXTfldval& v) {
    // With a null td or call information, nothing is added.
    if (td && td->callInfo) ECOaddParam(td->callInfo, &v, 0, 0, 0, 0, 0);
}

void addResult(tThreadData* td, EXTfldval&& v) {
    if (td && td->callInfo) ECOaddParam(td->callInfo, std::move(v), 0, 0, 0, 0, 0);
}

void addEmptyResult(tThreadData* td) {
    EXTfldval result;
    addResult(td, result);
}

void addBoolResult(tThreadData* td, bool value) {
    EXTfldval result;
    getEXTFldValFromBool(result, value);
    addResult(td, result);
}

void addIntResult(tThreadData* td, qlong value) {
    EXTfldval result;
    getEXTFldValFromInt(result, value);
    addResult(td, result);
}

void addNumberResult(tThreadData* td, double value) {
    EXTfldval result;
    getEXTFldValFromDouble(result, value);
    addResult(td, result);
}

void addTextResult(tThreadData* td, const wchar_t* text) {
    EXTfldval result;
    getEXTFldValFromWChar(result, text);
    addResult(td, result);
}

objinst* newChildInstance(tThreadData* td, qlong classId) {
    if (!td || !td->callInfo) return nullptr;
    // The old class id is restored so that the rest of the current message sees its own class id.
    qlong saved = td->callInfo->mCompId;
    td->callInfo->mCompId = classId;
    objinst* instance = EXTobjinst(td->callInfo);
    td->callInfo->mCompId = saved;
    return instance;
}

}  // namespace ZuvanTools
