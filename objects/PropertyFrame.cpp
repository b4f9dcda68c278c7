/*
 * Defines one constant group per enumerated kit property family, and the helpers that read and
 * write kit enum values as host constants. Each group pairs the inclusive resource range of its
 * constants with a validity test and two conversions. The toKit and toHost templates wrap those
 * conversions as plain int functions, so one struct type serves every enum. Reads go from kit
 * value to a 1-based host position to a resource id. Writes go from a constant or name within the
 * range to a host position, then through the validity test to the kit value.
 */
#include "PropertyFrame.h"

#include "Constants.h"
#include "ZuvanTools.h"

namespace PropertyFrame {

namespace {

// Integer views of the typed group functions, so one frame serves every group.
template <class E, E (*ToKit)(int)>
int toKit(int host) {
    return static_cast<int>(ToKit(host));
}

template <class E, int (*ToHost)(E)>
int toHost(int kit) {
    return ToHost(static_cast<E>(kit));
}

using L = LibXLConstants;

}  // namespace

// Position n maps to resource firstResId - 1 + n, so colour position 1 is 23150 and the last is
// 23207.
const ConstantGroup kColorGroup = {23150, 23207, &L::isValidColor, &toKit<libxl::Color, &L::getColorConstant>,
                                   &toHost<libxl::Color, &L::getZuvanColorConstant>};
const ConstantGroup kAlignHGroup = {23300, 23307, &L::isValidAlignH,
                                    &toKit<libxl::AlignH, &L::getAlignHConstant>,
                                    &toHost<libxl::AlignH, &L::getZuvanAlignHConstant>};
const ConstantGroup kAlignVGroup = {23350, 23354, &L::isValidAlignV,
                                    &toKit<libxl::AlignV, &L::getAlignVConstant>,
                                    &toHost<libxl::AlignV, &L::getZuvanAlignVConstant>};
const ConstantGroup kBorderStyleGroup = {23400, 23413, &L::isValidBorder,
                                         &toKit<libxl::BorderStyle, &L::getBorderStyleConstant>,
                                         &toHost<libxl::BorderStyle, &L::getZuvanBorderStyleConstant>};
const ConstantGroup kBorderDiagonalGroup = {
    23450, 23453, &L::isValidBorderDiagonal, &toKit<libxl::BorderDiagonal, &L::getBorderDiagonalConstant>,
    &toHost<libxl::BorderDiagonal, &L::getZuvanBorderDiagonalConstant>};
const ConstantGroup kFillPatternGroup = {23500, 23518, &L::isValidFillPattern,
                                         &toKit<libxl::FillPattern, &L::getFillPatternConstant>,
                                         &toHost<libxl::FillPattern, &L::getZuvanFillPatternConstant>};
const ConstantGroup kScriptGroup = {23550, 23552, &L::isValidScript,
                                    &toKit<libxl::Script, &L::getScriptConstant>,
                                    &toHost<libxl::Script, &L::getZuvanScriptConstant>};
const ConstantGroup kUnderlineGroup = {23600, 23604, &L::isValidUnderline,
                                       &toKit<libxl::Underline, &L::getUnderlineConstant>,
                                       &toHost<libxl::Underline, &L::getZuvanUnderlineConstant>};

void addNamedConstantResult(ZuvanTools::tThreadData* td, qlong resId) {
    EXTfldval result;
    // Builds the constant from its resource id under the constant prefix and adds it as the
    // result.
    ZuvanTools::getEXTFldValFromConstant(result, resId, ZuvanTools::kConstantPrefixResId);
    ZuvanTools::addResult(td, result);
}

void addConstantResult(ZuvanTools::tThreadData* td, const ConstantGroup& group, int kitValue) {
    const int host = group.toHost(kitValue);
    // A position of 0 or below means the kit value has no host constant, so an empty result is
    // given instead of a wrong constant; for example, kAlignHGroup position 3 would otherwise give
    // 23302.
    if (host < 1) {
        ZuvanTools::addEmptyResult(td);
        return;
    }
    addNamedConstantResult(td, group.firstResId - 1 + host);
}

bool kitValueOf(const EXTfldval& value, const ConstantGroup& group, int& kitValue) {
    // -1 signals a value outside firstResId to lastResId, and isValid then rejects any position
    // the group lacks.
    const qlong host = ZuvanTools::getIntFromEXTFldVal(value, group.firstResId, group.lastResId);
    if (host == -1 || !group.isValid(host)) return false;
    // kitValue is written only on success, so the caller's initial value survives a failure.
    kitValue = group.toKit(host);
    return true;
}

}  // namespace PropertyFrame
