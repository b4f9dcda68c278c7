// The library's own state: the library instance recorded by the load entry,
// the bound service table and the last window. The lock is shared with the
// object registry.
#include <mutex>

#include "ecolock.h"
#include "ecooperations.h"

// Reset to null by __ExtTerminate.
HINSTANCEstruct* gInstLib = nullptr;

namespace {

HINSTANCEstruct gLibraryInstance;
// Kept apart from the instance, so a lookup registered before __ExtInitialize is still attached
// when that entry runs.
const char* (*gResourceLookup)(int) = nullptr;
ECOhostServices* gServices = nullptr;
HWNDstruct* gLastWindow = nullptr;

}  // namespace

std::recursive_mutex& ecoLock() {
    // A function-local static, so the lock exists on first use whatever the order of static
    // initialisation. Being recursive, it can be locked again by the thread that already holds it.
    static std::recursive_mutex lock;
    return lock;
}

void ECOsetResourceLookup(const char* (*lookup)(int)) {
    gResourceLookup = lookup;
    gLibraryInstance.resourceText = lookup;
}

extern "C" qlong __ExtInitialize(void* bundle) {
    std::lock_guard<std::recursive_mutex> guard(ecoLock());
    gLibraryInstance.bundle = bundle;
    gLibraryInstance.resourceText = gResourceLookup;
    gInstLib = &gLibraryInstance;
    return 1;
}

extern "C" qlong __ExtDAMInitialize(void*) {
    return 1;
}

extern "C" qlong __ExtTerminate() {
    std::lock_guard<std::recursive_mutex> guard(ecoLock());
    gInstLib = nullptr;
    gServices = nullptr;
    gLastWindow = nullptr;
    return 1;
}

qbool ECOsetupCallbacks(HWNDstruct* hwnd, EXTCompInfo* eci, HINSTANCEstruct*) {
    std::lock_guard<std::recursive_mutex> guard(ecoLock());
    // Only the first table to arrive is bound, whether it comes through here or through
    // ECObindServices; later call information never replaces it.
    if (!gServices && eci && eci->mServices) gServices = eci->mServices;
    gLastWindow = hwnd;
    // Answers qtrue only once some table is bound.
    return gServices ? qtrue : qfalse;
}

void ECObindServices(ECOhostServices* services) {
    std::lock_guard<std::recursive_mutex> guard(ecoLock());
    gServices = services;
}

ECOhostServices* ECOservices() {
    return gServices;
}

HWNDstruct* ECOlastWindow() {
    return gLastWindow;
}

// Default handling does nothing and answers 0.
qlong64 WNDdefWindowProc(HWNDstruct*, std::uint32_t, qlong64, qlong64, EXTCompInfo*) {
    return 0;
}
