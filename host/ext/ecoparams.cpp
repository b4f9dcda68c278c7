#include "ecooperations.h"

qshort ECOgetParamCount(EXTCompInfo* eci) {
    if (!eci) return 0;
    qshort count = 0;
    for (EXTParamInfo* p = eci->mParamFirst; p; p = p->mNext) {
        if (p->mParamNum >= 1) ++count;
    }
    return count;
}

EXTParamInfo* ECOfindParamNum(EXTCompInfo* eci, qlong n) {
    if (!eci || n < 0) return nullptr;
    for (EXTParamInfo* p = eci->mParamFirst; p; p = p->mNext) {
        if (p->mParamNum == n) return p;
    }
    return nullptr;
}

EXTParamInfo* ECOaddParam(EXTCompInfo* eci, EXTfldval* value, qlong id, qlong, qlong, qshort number, qlong) {
    if (!eci) return nullptr;
    EXTParamInfo* record = ECOfindParamNum(eci, number);
    if (!record) {
        record = new EXTParamInfo;
        record->mParamNum = number;
        record->mParamId = eci->mParamFirst ? eci->mParamFirst->mParamId : id;
        EXTParamInfo** tail = &eci->mParamFirst;
        while (*tail) tail = &(*tail)->mNext;
        *tail = record;
    }
    record->mData = value ? *value->getFldVal() : fldvalData();
    return record;
}

void ECOsetParameterChanged(EXTCompInfo* eci, qlong n) {
    if (EXTParamInfo* p = ECOfindParamNum(eci, n)) p->mChanged = qtrue;
}

qlong ECOgetMemberId(EXTCompInfo* eci) {
    return eci && eci->mParamFirst ? eci->mParamFirst->mParamId : 0;
}
