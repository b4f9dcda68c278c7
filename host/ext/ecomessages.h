// Message numbers of the host's entry-procedure protocol.
#pragma once
#include "exttypes.h"

const qlong64 MSG_COMP_INFO = 0x10000;
const qlong64 MSG_PREFIX_TEXT = 0x30000;
const qlong64 MSG_LIST_PROPERTIES = 0x40000;
const qlong64 MSG_LIST_CONSTANTS = 0x60000;
const qlong64 MSG_LIST_METHODS = 0x70000;
const qlong64 MSG_SET_PROPERTY = 0x80000;
const qlong64 MSG_VERSION_QUERY = 0x90000;  // answered 525
const qlong64 MSG_NOTIFY_A = 0xa0000;       // answered 1
const qlong64 MSG_METHOD_CALL = 0xc0000;
const qlong64 MSG_CONSTRUCT = 0xe0000;
const qlong64 MSG_DESTRUCT = 0xf0000;
const qlong64 MSG_CAN_ASSIGN = 0x120000;
const qlong64 MSG_GET_PROPERTY = 0x130000;
const qlong64 MSG_FLAGS_QUERY = 0x2e0000;  // answered 196698
const qlong64 MSG_NOTIFY_31 = 0x310000;    // answered 1
const qlong64 MSG_LIST_OBJECTS = 0x350000;
const qlong64 MSG_LIST_STATIC_METHODS = 0x360000;
const qlong64 MSG_COPY = 0x390000;

// MSG_COPY's lParam points at this record.
struct objinst;
struct objCopyInfo {
    objinst* mSource;
    objinst* mDestination;
};

// The entry procedure and the load entries a component exports.
struct EXTCompInfo;
struct HWNDstruct;
using NVObjWndProcFn = qlong (*)(HWNDstruct* hwnd, qlong64 message, qlong64 wParam, qlong64 lParam,
                                 EXTCompInfo* eci);
using ExtInitializeFn = qlong (*)(void* bundle);
using ExtTerminateFn = qlong (*)();
