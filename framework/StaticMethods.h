// Methods that need no object: $libXLVersion.
#pragma once
#include "ThreadData.h"
#include "ecodescriptors.h"

// Compared with getMethodId's result in staticMethodCall.
const qlong kStaticMethodLibXLVersion = 1901;
// Length of cStaticMethodsTable, also handed to the host when listing.
const qlong kStaticMethodCount = 1;

ZXL_EXPORT const ECOmethodEvent cStaticMethodsTable[kStaticMethodCount];

qlong returnStaticMethods(ZuvanTools::tThreadData* td);
qlong staticMethodCall(ZuvanTools::tThreadData* td);
void methodLibXLVersion(ZuvanTools::tThreadData* td, qshort paramCount);
