// Operations the library forwards to the bound host, and the few it answers
// itself (resource strings, text to integer).
#include <cstring>

#include "ecooperations.h"

qlong ECOdoMethod(objinst* inst, const strxxx& name, EXTfldval* params, qshort count, qbool flag,
                  EXTfldval* result) {
    ECOhostServices* services = ECOservices();
    if (!inst || !services || !services->doMethod) return 0;
    return services->doMethod(inst, name, params, count, flag, result);
}

objinst* EXTobjinst(EXTCompInfo* eci) {
    ECOhostServices* services = eci && eci->mServices ? eci->mServices : ECOservices();
    if (!eci || !services || !services->newInstance) return nullptr;
    return services->newInstance(eci);
}

qlong ECOconvertHFSToPosix(const strxxx& in, strxxx& out) {
    ECOhostServices* services = ECOservices();
    if (services && services->convertHFSToPosix) return services->convertHFSToPosix(in, out);
    return hfsToPosixPath(in, out);
}

void RESloadString(HINSTANCEstruct* inst, qlong id, strxxx& out) {
    out.clear();
    if (!inst || !inst->resourceText) return;
    const char* text = inst->resourceText(int(id));
    if (text) out.setUtf8(text, qlong(std::strlen(text)));
}

// Digits, one minus sign anywhere, and skipped "+", "," (digit grouping) and
// control or blank characters. More than ten digits, a magnitude above
// 2147483647 or any other character fails.
bool ECOstringToSignedInteger(const strxxx& text, qlong& out) {
    const qchar kGrouping = ',';
    bool negative = false;
    int digits = 0;
    qlong64 magnitude = 0;
    out = 0;
    for (qshort i = 0; i < text.length(); ++i) {
        qchar c = text[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 10) return false;
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > 2147483647) return false;
            out = static_cast<qlong>(negative ? -magnitude : magnitude);
        } else if (c == '-') {
            if (negative) return false;
            negative = true;
            out = static_cast<qlong>(-magnitude);
        } else if (c == '+' || c == kGrouping || c <= 32) {
            continue;
        } else {
            return false;
        }
    }
    out = static_cast<qlong>(negative ? -magnitude : magnitude);
    return true;
}
