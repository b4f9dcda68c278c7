// Colon-separated paths to POSIX paths, and host dates as ISO 8601 text.
#include <cstdio>

#include "ZuvanTools.h"

namespace ZuvanTools {

// The host converts between strings of 255 characters. A longer colon path,
// or a POSIX form that fills the whole string (and so may have been cut), is
// refused: a path cut short names another file.
bool ensurePosixPath(EXTfldval& v) {
    const std::u32string whole = v.textForm();
    if (!whole.empty() && whole[0] == U'/') return true;
    str255 in;
    if (whole.size() > std::size_t(in.capacity())) return false;
    in.set(whole.data(), qlong(whole.size()));
    str255 out;
    if (ECOconvertHFSToPosix(in, out) != 0 || out.length() >= out.capacity()) return false;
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
