// The call information as the handlers see it: member id, parameter count,
// result, child instances.
#include <utility>

#include "ZuvanTools.h"

namespace ZuvanTools {

bool hasMemberRecord(tThreadData* td) {
    return td && td->callInfo && td->callInfo->mParamFirst;
}

qshort getMethodId(tThreadData* td) {
    if (!hasMemberRecord(td)) return 0;
    return static_cast<qshort>(td->callInfo->mParamFirst->mParamId & 0xffff);
}

qshort getParamCount(tThreadData* td) {
    return td ? ECOgetParamCount(td->callInfo) : 0;
}

void addResult(tThreadData* td, EXTfldval& v) {
    if (td && td->callInfo) ECOaddParam(td->callInfo, &v, 0, 0, 0, 0, 0);
}

void addResult(tThreadData* td, EXTfldval&& v) {
    if (td && td->callInfo) ECOaddParam(td->callInfo, std::move(v), 0, 0, 0, 0, 0);
}

objinst* newChildInstance(tThreadData* td, qlong classId) {
    if (!td || !td->callInfo) return nullptr;
    qlong saved = td->callInfo->mCompId;
    td->callInfo->mCompId = classId;
    objinst* instance = EXTobjinst(td->callInfo);
    td->callInfo->mCompId = saved;
    return instance;
}

}  // namespace ZuvanTools
