// Booleans, integers and doubles between host values and native values.
#include "ZuvanTools.h"

namespace ZuvanTools {

// For example, a date value gives fftDate paired with its subtype, which the ISO 8601 formatter
// reads.
std::pair<ffttype, qshort> getType(const EXTfldval& v) {
    ffttype type = 0;
    qshort subtype = 0;
    v.getType(type, subtype);
    return std::make_pair(type, subtype);
}

qbool getQBoolFromBool(bool b) {
    return b ? 1 : 0;
}

// Only exactly 1 is true; any other nonzero value, such as 2, is false.
bool getBoolFromQBool(qbool b) {
    return b == 1;
}

bool getBoolFromEXTFldVal(const EXTfldval& v) {
    return v.getBool() == qbTrue;
}

void getEXTFldValFromBool(EXTfldval& v, bool b) {
    v.setBool(b ? qbTrue : qbFalse);
}

qlong getIntFromEXTFldVal(const EXTfldval& v) {
    return v.getLong();
}

void getEXTFldValFromInt(EXTfldval& v, qlong i) {
    v.setLong(i);
}

qlong64 getLongFromEXTFldVal(const EXTfldval& v) {
    return static_cast<qlong64>(v.getLong());
}

void getEXTFldValFromLong(EXTfldval& v, qlong64 i) {
    // Keeps only the low 32 bits; for example, 4294967301 (2^32 + 5) becomes 5.
    v.setLong(static_cast<qlong>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(i) & 0xffffffffu)));
}

double getDoubleFromEXTFldVal(const EXTfldval& v) {
    qreal value = 0;
    qshort dp = 0;
    // The decimal places reported by the host are discarded.
    v.getNum(value, dp);
    return value;
}

void getEXTFldValFromDouble(EXTfldval& v, double d) {
    // Stored with floating decimal places, not a fixed count.
    v.setNum(d, dpFloat);
}

}  // namespace ZuvanTools
