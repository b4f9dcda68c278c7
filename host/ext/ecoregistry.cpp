// The object registry: (owner, key) to the component's object.
#include <map>
#include <mutex>
#include <utility>

#include "ecolock.h"
#include "ecooperations.h"

namespace {

using RegistryKey = std::pair<HINSTANCEstruct*, qlong64>;

std::map<RegistryKey, NVObjBase*>& registry() {
    // A function-local static built on first use. Each function below that touches it holds
    // ecoLock().
    static std::map<RegistryKey, NVObjBase*> objects;
    return objects;
}

}  // namespace

// Asks the bound host for the instance's key. Answers 0 when there is no instance, no host or no
// key service.
qlong64 ECOgetNVObject(objinst* inst) {
    ECOhostServices* services = ECOservices();
    if (!inst || !services || !services->instanceKey) return 0;
    return services->instanceKey(inst);
}

void ECOinsertNVObject(HINSTANCEstruct* owner, qlong64 key, NVObjBase* object) {
    std::lock_guard<std::recursive_mutex> guard(ecoLock());
    // emplace keeps an existing entry: inserting the same owner and key twice leaves the first
    // object registered.
    registry().emplace(RegistryKey(owner, key), object);
}

NVObjBase* ECOfindNVObject(HINSTANCEstruct* owner, qlong64 key) {
    std::lock_guard<std::recursive_mutex> guard(ecoLock());
    auto it = registry().find(RegistryKey(owner, key));
    return it == registry().end() ? nullptr : it->second;
}

// Hands the object back to the caller without deleting it; answers null when nothing is registered
// under that owner and key.
NVObjBase* ECOremoveNVObject(HINSTANCEstruct* owner, qlong64 key) {
    std::lock_guard<std::recursive_mutex> guard(ecoLock());
    auto it = registry().find(RegistryKey(owner, key));
    if (it == registry().end()) return nullptr;
    NVObjBase* object = it->second;
    registry().erase(it);
    return object;
}

std::size_t ECOregisteredCount() {
    std::lock_guard<std::recursive_mutex> guard(ecoLock());
    return registry().size();
}
