// Gives the library the bundle's string table; the load entry attaches it to
// the library instance. Touches no host service.
#include "StringTable.h"
#include "ecooperations.h"

namespace {

const char* lookupResource(int id) {
    return resources::lookup(id);
}

const bool kBound = (ECOsetResourceLookup(&lookupResource), true);

}  // namespace
