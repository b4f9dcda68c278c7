// The host's date record. The flags say which parts are known (1) or not (0).
#pragma once
#include "exttypes.h"

struct datestamptype {
    qshort year = 0;
    qbyte month = 0;
    qbyte day = 0;
    qbyte hour = 0;
    qbyte minute = 0;
    qbyte sec = 0;
    qbyte hun = 0;
    qbyte mDateOk = 0;
    qbyte mTimeOk = 0;
    qbyte mSecOk = 0;
    qbyte mHunOk = 0;
};

inline bool operator==(const datestamptype& a, const datestamptype& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.sec == b.sec && a.hun == b.hun && a.mDateOk == b.mDateOk &&
           a.mTimeOk == b.mTimeOk && a.mSecOk == b.mSecOk && a.mHunOk == b.mHunOk;
}
