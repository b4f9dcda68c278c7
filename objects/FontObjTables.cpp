// The font's exported descriptor tables.
#include "FontObj.h"
#include "extcomp.h"

// The single optional Boolean parameter, asObjRef, which the $self row below points at.
ZXL_EXPORT const ECOparam cFontMethodsParamsTable[kFontParamCount] = {
    {6900, fftBoolean, EXTD_FLAG_PARAMOPT, 0},  // asObjRef
};

// $self returns an object and takes its one parameter from slot 0 above.
ZXL_EXPORT const ECOmethodEvent cFontMethodsTable[kFontMethodCount] = {
    {6000, 6000, fftObject, 1, &cFontMethodsParamsTable[0], 0, 0},  // $self
};

// The enumerated rows use the same resource ranges as kColorGroup, kScriptGroup and
// kUnderlineGroup in PropertyFrame.
ZXL_EXPORT const ECOproperty cFontPropertyTable[kFontPropertyCount] = {
    {6100, 6100, fftInteger, 0, 0, 0, 0},
    {6101, 6101, fftBoolean, 0, 0, 0, 0},
    {6102, 6102, fftBoolean, 0, 0, 0, 0},
    {6103, 6103, fftConstant, EXTD_FLAG_ENUM, 0, 23150, 23207},
    {6104, 6104, fftBoolean, 0, 0, 0, 0},
    {6105, 6105, fftConstant, EXTD_FLAG_ENUM, 0, 23550, 23552},
    {6106, 6106, fftConstant, EXTD_FLAG_ENUM, 0, 23600, 23604},
    {6107, 6107, fftCharacter, 0, 0, 0, 0},
};
