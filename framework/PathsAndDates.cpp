// Colon-separated paths to POSIX paths, and host dates as ISO 8601 text.
#include <cstdio>

#include "ZuvanTools.h"

namespace ZuvanTools {

bool ensurePosixPath(EXTfldval& v) {
    str255 in;
    v.getChar(in);
    std::u32string whole = v.textForm();
    if (!whole.empty() && whole[0] == U'/') return true;
    str255 out;
    if (ECOconvertHFSToPosix(in, out) != 0) return false;
    v.setChar(out, qfalse);
    return true;
}

std::string getISO8601DateStringFromEXTFldVal(const EXTfldval& v) {
    datestamptype d;
    v.getDate(d, dpDateTimeFull);
    auto [type, subtype] = getType(v);
    if (type != fftDate) return std::string();
    char buf[64];
    std::string out;
    if ((subtype < 3 || subtype > 7) && d.mDateOk == 1) {
        std::snprintf(buf, sizeof buf, "%d-%02d-%02d", int(d.year), int(d.month), int(d.day));
        out += buf;
    }
    if (d.mTimeOk == 1 && (subtype == 6 || subtype > 7)) {
        std::snprintf(buf, sizeof buf, "T%02d:%02d", int(d.hour), int(d.minute));
        out += buf;
        if (d.mSecOk != 0) {
            std::snprintf(buf, sizeof buf, ":%02d", int(d.sec));
            out += buf;
        }
    }
    return out;
}

}  // namespace ZuvanTools
