// The property frame shared by the format and font objects: how a kit value
// becomes a property's result and how an assigned host value becomes a kit
// value. Property reads and assignments never report through "$error".
#pragma once
#include "ThreadData.h"
#include "extcomp.h"

namespace PropertyFrame {

// A constant group seen through plain integers, with the resources that name
// its constants (host value n is resource firstResId - 1 + n).
struct ConstantGroup {
    qlong firstResId;
    qlong lastResId;
    bool (*isValid)(int host);
    int (*toKit)(int host);
    int (*toHost)(int kit);
};

extern const ConstantGroup kColorGroup;
extern const ConstantGroup kAlignHGroup;
extern const ConstantGroup kAlignVGroup;
extern const ConstantGroup kBorderStyleGroup;
extern const ConstantGroup kBorderDiagonalGroup;
extern const ConstantGroup kFillPatternGroup;
extern const ConstantGroup kScriptGroup;
extern const ConstantGroup kUnderlineGroup;

// The resources naming the built-in number formats.
const qlong kNumFormatFirstResId = 23250;
const qlong kNumFormatLastResId = 23285;

// ---- results -----------------------------------------------------------------------------
// The constant naming the host value of kitValue. A kit value the group does
// not map back (an RGB colour, say) reads as the empty value, so assigning
// what was read changes nothing.
void addConstantResult(ZuvanTools::tThreadData* td, const ConstantGroup& group, int kitValue);
// The constant of resource resId, with the component's constant-name prefix.
void addNamedConstantResult(ZuvanTools::tThreadData* td, qlong resId);

// ---- assigned values -------------------------------------------------------------------------
// The kit value that an assigned Integer, Constant or constant name stands
// for; false when it names no constant of the group.
bool kitValueOf(const EXTfldval& value, const ConstantGroup& group, int& kitValue);

}  // namespace PropertyFrame
