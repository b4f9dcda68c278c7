// Descriptor records that components export and the library reads field by
// field: classes, methods, method parameters and properties. 32-bit
// little-endian integers and 64-bit addresses.
#pragma once
#include <cstddef>

#include "exttypes.h"

// Exported under its plain name and visible outside the bundle.
#define ZXL_EXPORT extern "C" __attribute__((visibility("default")))

struct ECOobject {
    qlong objectId;
    qlong nameResId;
    qlong flags;
    qlong groupResId;
};

struct ECOparam {
    qlong nameResId;
    qlong type;
    qlong flags;  // EXTD_FLAG_PARAMOPT, EXTD_FLAG_PARAMALTER
    qlong flags2;
};
using ECOmethodParam = ECOparam;

struct ECOmethodEvent {
    qlong id;
    qlong nameResId;
    qlong returnType;
    qlong paramCount;
    const ECOparam* params;  // paramCount records, or null
    qlong flags;
    qlong flags2;
};

#pragma pack(push, 4)
struct ECOproperty {
    qlong id;
    qlong nameResId;
    qlong type;
    qlong flags;  // EXTD_FLAG_ENUM
    qlong flags2;
    qlong enumFirst;
    qlong enumLast;
};
#pragma pack(pop)

static_assert(sizeof(ECOobject) == 16, "object record layout");
static_assert(sizeof(ECOparam) == 16, "parameter record layout");
static_assert(sizeof(ECOmethodEvent) == 32 && offsetof(ECOmethodEvent, params) == 16 &&
                  offsetof(ECOmethodEvent, flags2) == 28,
              "method record layout");
static_assert(sizeof(ECOproperty) == 28 && offsetof(ECOproperty, enumLast) == 24, "property record layout");
