// The component's exported entry procedure and class table.
#pragma once
#include "ecodescriptors.h"
#include "ecomessages.h"
#include "extcompinfo.h"

const qlong kObjectCount = 5;
ZXL_EXPORT const ECOobject objectsTable[kObjectCount];

ZXL_EXPORT qlong NVObjWndProc(HWNDstruct* hwnd, qlong64 message, qlong64 wParam, qlong64 lParam,
                              EXTCompInfo* eci);
