// The external-component library's operations, as a component calls them.
// Each copy of the library (the bundle's, a host's) keeps its own state: the
// library instance, the bound service table and the object registry.
#pragma once
#include "ecodescriptors.h"
#include "extcompinfo.h"
#include "extfldval.h"
#include "exttypes.h"
#include "objinst.h"
#include "strxxx.h"

// The component's library instance, recorded by the load entry; null before.
extern HINSTANCEstruct* gInstLib;

// The bundle's string table, registered by the bundle's static initialisation
// and attached to the library instance by the load entry.
void ECOsetResourceLookup(const char* (*lookup)(int id));

// Load and unload entries, exported by the bundle under these names.
extern "C" {
__attribute__((visibility("default"))) qlong __ExtInitialize(void* bundle);
__attribute__((visibility("default"))) qlong __ExtDAMInitialize(void* bundle);
__attribute__((visibility("default"))) qlong __ExtTerminate();
}

// ---- set-up and default handling -------------------------------------------------
// Binds the host's service table from the call information on the first
// message (later messages only record the window).
qbool ECOsetupCallbacks(HWNDstruct* hwnd, EXTCompInfo* eci, HINSTANCEstruct* inst = nullptr);
// Binds a service table directly (a host binds its own copy of the library).
void ECObindServices(ECOhostServices* services);
ECOhostServices* ECOservices();
HWNDstruct* ECOlastWindow();
qlong64 WNDdefWindowProc(HWNDstruct* hwnd, std::uint32_t message, qlong64 wParam, qlong64 lParam,
                         EXTCompInfo* eci);

// ---- parameter chain ----------------------------------------------------------------
qshort ECOgetParamCount(EXTCompInfo* eci);
// The record of parameter n (0: the result), or null.
EXTParamInfo* ECOfindParamNum(EXTCompInfo* eci, qlong n);
// Adds a copy of the value as parameter number (0: the call's result, which
// replaces an earlier result). Answers the new record.
EXTParamInfo* ECOaddParam(EXTCompInfo* eci, EXTfldval* value, qlong id = 0, qlong type = 0, qlong flags = 0,
                          qshort number = 0, qlong flags2 = 0);
// As above, but the record takes over the value's storage instead of copying
// it (a value that is only a view of storage held elsewhere is copied). A List
// or Row whose rows are still shared with a list object is copied too, so the
// record never shares rows with the component.
EXTParamInfo* ECOaddParam(EXTCompInfo* eci, EXTfldval&& value, qlong id = 0, qlong type = 0, qlong flags = 0,
                          qshort number = 0, qlong flags2 = 0);
void ECOsetParameterChanged(EXTCompInfo* eci, qlong n);
// The member id of the call (first 32 bits of the first record); 0 without one.
qlong ECOgetMemberId(EXTCompInfo* eci);

// ---- object registry (under the library's re-entrant lock) -----------------------------
class NVObjBase;
qlong64 ECOgetNVObject(objinst* inst);
void ECOinsertNVObject(HINSTANCEstruct* owner, qlong64 key, NVObjBase* object);
NVObjBase* ECOfindNVObject(HINSTANCEstruct* owner, qlong64 key);
NVObjBase* ECOremoveNVObject(HINSTANCEstruct* owner, qlong64 key);
std::size_t ECOregisteredCount();

// ---- answers from descriptor tables -------------------------------------------------------
qlong ECOreturnCompInfo(HINSTANCEstruct* inst, EXTCompInfo* eci, qlong resId, qlong answer);
qlong ECOreturnObjects(HINSTANCEstruct* inst, EXTCompInfo* eci, const ECOobject* table, qlong count);
qlong ECOreturnMethodEvents(HINSTANCEstruct* inst, EXTCompInfo* eci, const ECOmethodEvent* table,
                            qlong count);
qlong ECOreturnProperties(HINSTANCEstruct* inst, EXTCompInfo* eci, const ECOproperty* table, qlong count);
qlong ECOreturnConstants(HINSTANCEstruct* inst, EXTCompInfo* eci, qlong firstId, qlong lastId);

// ---- host services -------------------------------------------------------------------
// Calls a method of a host instance; 0 when no host is bound.
qlong ECOdoMethod(objinst* inst, const strxxx& name, EXTfldval* params, qshort count, qbool flag,
                  EXTfldval* result);
// A new instance of class eci->mCompId (constructed before the answer).
objinst* EXTobjinst(EXTCompInfo* eci);
// 0 on success; out then holds the POSIX form.
qlong ECOconvertHFSToPosix(const strxxx& in, strxxx& out);
bool ECOstringToSignedInteger(const strxxx& text, qlong& out);
// The component's resource text, cut to the string's capacity; empty when
// there is none.
void RESloadString(HINSTANCEstruct* inst, qlong id, strxxx& out);

// ---- path conversion as the hosts do it -----------------------------------------------------
// "Volume:dir:file" gives "/Volumes/Volume/dir/file"; the boot volume
// (kBootVolumeName) gives "/dir/file"; a text without ":" is already a
// (relative) POSIX path and passes unchanged; an empty text fails.
extern const char* const kBootVolumeName;
bool hfsToPosixPath(const std::u32string& hfs, std::u32string& posix);
// The same between fixed strings, answering as ECOconvertHFSToPosix: 0 with
// out holding the whole POSIX form; 1 when there is none or it does not fit.
qlong hfsToPosixPath(const strxxx& in, strxxx& out);
