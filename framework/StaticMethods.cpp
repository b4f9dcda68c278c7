/*
 * Serves the single object-free method. returnStaticMethods lists cStaticMethodsTable to the host.
 * staticMethodCall checks the call's member id against 1901; on a match it records "$libXLVersion"
 * as the method name and adds the kit's version text as the result.
 */
#include "StaticMethods.h"

#include "ZuvanTools.h"
#include "extcomp.h"
#include "libxl/version.h"

using ZuvanTools::tThreadData;

ZXL_EXPORT const ECOmethodEvent cStaticMethodsTable[kStaticMethodCount] = {
    {kStaticMethodLibXLVersion, kStaticMethodLibXLVersion, fftNone, 0, nullptr, 0, 0},
};

qlong returnStaticMethods(tThreadData* td) {
    // Only the low 8 bits of the host call's answer are returned.
    return ECOreturnMethodEvents(gInstLib, td->callInfo, cStaticMethodsTable, kStaticMethodCount) & 0xff;
}

qlong staticMethodCall(tThreadData* td) {
    if (!ZuvanTools::hasMemberRecord(td)) return 0;
    if (ZuvanTools::getMethodId(td) == kStaticMethodLibXLVersion) {
        td->methodName = "$libXLVersion";
        methodLibXLVersion(td, 0);
    }
    // Answers 0 on every path, whether or not the id matched.
    return 0;
}

void methodLibXLVersion(tThreadData* td, qshort) {
    EXTfldval version;
    ZuvanTools::getEXTFldValFromString(version, ZXLKIT_VERSION_TEXT);
    ECOaddParam(td->callInfo, &version, 0, 0, 0, 0, 0);
}
