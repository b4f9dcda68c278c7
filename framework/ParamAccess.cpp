// Parameter fetchers: each answers false and leaves its output untouched when
// the parameter is absent or not of a kind it takes.
#include "ZuvanTools.h"

namespace ZuvanTools {

bool getParamVar(EXTCompInfo* eci, qshort n, EXTfldval& v) {
    // n counts from 1, so 0 and negatives are refused before any record lookup.
    if (n < 1) return false;
    EXTParamInfo* record = ECOfindParamNum(eci, n);
    if (!record) return false;
    v.setFldVal(&record->mData);
    v.setReadOnly(false);
    return true;
}

bool getParamVar(tThreadData* td, qshort n, EXTfldval& v) {
    // A null td answers false.
    return td && getParamVar(td->callInfo, n, v);
}

bool isList(const EXTfldval& v, qbool allowRow) {
    ffttype type = v.getType();
    // A row counts as a list only when allowRow is nonzero.
    return type == fftList || (type == fftRow && allowRow != 0);
}

bool getParamList(tThreadData* td, qshort n, EXTqlist& list, qbool allowRow) {
    EXTfldval v;
    if (!getParamVar(td, n, v) || !isList(v, allowRow)) return false;
    v.getList(list, qfalse);
    return true;
}

bool getParamBool(tThreadData* td, qshort n, qbool& out) {
    EXTfldval v;
    if (!getParamVar(td, n, v)) return false;
    ffttype type = v.getType();
    // A Number is refused even when it holds 1.
    if (type != fftBoolean && type != fftInteger && type != fftConstant) return false;
    qlong value = v.getLong();
    // Any other integer is refused with out untouched; for example, an Integer 2 answers false.
    if (value != 0 && value != 1) return false;
    out = static_cast<qbool>(value);
    return true;
}

bool getParamLong(tThreadData* td, qshort n, qlong& out) {
    EXTfldval v;
    if (!getParamVar(td, n, v)) return false;
    switch (v.getType()) {
        case fftBoolean:
        case fftNumber:
        case fftInteger:
        case fftConstant:
            out = v.getLong();
            return true;
        // Text is parsed as a signed integer, so "-42" gives -42, while "abc" answers false with
        // out untouched.
        case fftCharacter: {
            str255 text;
            v.getChar(text);
            qlong parsed = 0;
            if (!ECOstringToSignedInteger(text, parsed)) return false;
            out = parsed;
            return true;
        }
        default:
            return false;
    }
}

bool getParamShort(tThreadData* td, qshort n, qshort& out) {
    qlong value = 0;
    // For example, "7" gives 7, while 256 or -1 answers false.
    if (!getParamLong(td, n, value) || value < 0 || value > 255) return false;
    out = static_cast<qshort>(value);
    return true;
}

}  // namespace ZuvanTools
