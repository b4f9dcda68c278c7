// The format's exported descriptor tables.
#include "FormatObj.h"
#include "extcomp.h"

// One parameter per method, each row below pointing at its own slot: 5900 for $setBorder, 5901 for
// $setBorderColor and 5902 for $self.
ZXL_EXPORT const ECOparam cFormatMethodsParamsTable[kFormatParamCount] = {
    {5900, fftInteger, 0, 0},                   // borderStyleConstant
    {5901, fftInteger, 0, 0},                   // borderColor
    {5902, fftBoolean, EXTD_FLAG_PARAMOPT, 0},  // asObjRef
};

// Ids 5000-5002 match the cases in NVObjFormat::callMethod; the two border setters return nothing
// and $self returns an object.
ZXL_EXPORT const ECOmethodEvent cFormatMethodsTable[kFormatMethodCount] = {
    {5000, 5000, fftNone, 1, &cFormatMethodsParamsTable[0], 0, 0},    // $setBorder
    {5001, 5001, fftNone, 1, &cFormatMethodsParamsTable[1], 0, 0},    // $setBorderColor
    {5002, 5002, fftObject, 1, &cFormatMethodsParamsTable[2], 0, 0},  // $self
};

// Rows run 5100-5122 in kProperties order, and each enumerated range matches its PropertyFrame
// group, e.g. 23400-23413 for the four border styles and 23150-23207 for the six colours. 5103 is
// a Constant with no enumerated range because a custom number format reads back as an Integer.
ZXL_EXPORT const ECOproperty cFormatPropertyTable[kFormatPropertyCount] = {
    {5100, 5100, fftBoolean, 0, 0, 0, 0},
    {5101, 5101, fftBoolean, 0, 0, 0, 0},
    {5102, 5102, fftObject, 0, 0, 0, 0},
    {5103, 5103, fftConstant, 0, 0, 0, 0},
    {5104, 5104, fftConstant, EXTD_FLAG_ENUM, 0, 23300, 23307},
    {5105, 5105, fftConstant, EXTD_FLAG_ENUM, 0, 23350, 23354},
    {5106, 5106, fftBoolean, 0, 0, 0, 0},
    {5107, 5107, fftInteger, 0, 0, 0, 0},
    {5108, 5108, fftInteger, 0, 0, 0, 0},
    {5109, 5109, fftBoolean, 0, 0, 0, 0},
    {5110, 5110, fftConstant, EXTD_FLAG_ENUM, 0, 23400, 23413},
    {5111, 5111, fftConstant, EXTD_FLAG_ENUM, 0, 23400, 23413},
    {5112, 5112, fftConstant, EXTD_FLAG_ENUM, 0, 23400, 23413},
    {5113, 5113, fftConstant, EXTD_FLAG_ENUM, 0, 23400, 23413},
    {5114, 5114, fftConstant, EXTD_FLAG_ENUM, 0, 23150, 23207},
    {5115, 5115, fftConstant, EXTD_FLAG_ENUM, 0, 23150, 23207},
    {5116, 5116, fftConstant, EXTD_FLAG_ENUM, 0, 23150, 23207},
    {5117, 5117, fftConstant, EXTD_FLAG_ENUM, 0, 23150, 23207},
    {5118, 5118, fftConstant, EXTD_FLAG_ENUM, 0, 23450, 23453},
    {5119, 5119, fftConstant, EXTD_FLAG_ENUM, 0, 23150, 23207},
    {5120, 5120, fftConstant, EXTD_FLAG_ENUM, 0, 23500, 23518},
    {5121, 5121, fftConstant, EXTD_FLAG_ENUM, 0, 23150, 23207},
    {5122, 5122, fftConstant, EXTD_FLAG_ENUM, 0, 23150, 23207},
};
