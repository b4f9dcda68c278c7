/*
 * Maintains a call's parameter chain: a singly linked list headed by eci->mParamFirst, where
 * number 0 is the result and 1 upward are parameters. Lookups walk the chain by number. Adding
 * reuses the record with that number, or else appends a new one at the tail, so a number added
 * through here appears only once. The copying overload copies the value's data; the moving
 * overload takes the data over unless its rows are shared.
 */
#include "ecooperations.h"

qshort ECOgetParamCount(EXTCompInfo* eci) {
    if (!eci) return 0;
    qshort count = 0;
    for (EXTParamInfo* p = eci->mParamFirst; p; p = p->mNext) {
        // The result record (number 0) is not counted.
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

namespace {

// The record of parameter number, added at the end of the chain when missing.
EXTParamInfo* recordFor(EXTCompInfo* eci, qlong id, qshort number) {
    EXTParamInfo* record = ECOfindParamNum(eci, number);
    if (!record) {
        record = new EXTParamInfo;
        record->mParamNum = number;
        // A new record copies the member id of the chain's first record; id is used only when the
        // chain is empty.
        record->mParamId = eci->mParamFirst ? eci->mParamFirst->mParamId : id;
        // Appending at the tail leaves the first record, and so the member id, unchanged.
        EXTParamInfo** tail = &eci->mParamFirst;
        while (*tail) tail = &(*tail)->mNext;
        *tail = record;
    }
    return record;
}

}  // namespace

EXTParamInfo* ECOaddParam(EXTCompInfo* eci, EXTfldval* value, qlong id, qlong, qlong, qshort number, qlong) {
    if (!eci) return nullptr;
    EXTParamInfo* record = recordFor(eci, id, number);
    // A null value resets the record's data to a default-constructed one.
    record->mData = value ? *value->getFldVal() : fldvalData();
    return record;
}

EXTParamInfo* ECOaddParam(EXTCompInfo* eci, EXTfldval&& value, qlong id, qlong, qlong, qshort number, qlong) {
    if (!eci) return nullptr;
    EXTParamInfo* record = recordFor(eci, id, number);
    fldvalData* data = value.getFldVal();
    // If another owner still holds the rows, moving them would leave the record sharing them, so
    // they are copied instead.
    const bool sharedRows = data->list && data->list.use_count() > 1;
    if (value.isOwner() && !sharedRows) {
        record->mData = std::move(*data);
        // The moved-from value is reset, so it no longer refers to the storage the record now
        // holds.
        data->reset();
    } else {
        record->mData = *data;
    }
    return record;
}

void ECOsetParameterChanged(EXTCompInfo* eci, qlong n) {
    if (EXTParamInfo* p = ECOfindParamNum(eci, n)) p->mChanged = qtrue;
}

qlong ECOgetMemberId(EXTCompInfo* eci) {
    return eci && eci->mParamFirst ? eci->mParamFirst->mParamId : 0;
}
