/*
 * Frees the call's parameter chain one record at a time, also on destruction.
 */
#include "extcompinfo.h"

EXTCompInfo::~EXTCompInfo() {
    clearParams();
}

void EXTCompInfo::clearParams() {
    EXTParamInfo* p = mParamFirst;
    mParamFirst = nullptr;
    while (p) {
        EXTParamInfo* next = p->mNext;
        delete p;
        p = next;
    }
}
