// The cell's exported descriptor tables.
#include "CellObj.h"
#include "extcomp.h"

// Parameter entries give a resource id, a type and flags. An entry flagged EXTD_FLAG_PARAMOPT may
// be omitted by the script.
ZXL_EXPORT const ECOparam cCellMethodsParamsTable[kCellParamCount] = {
    {4900, fftInteger, 0, 0},                   // pictureId
    {4901, fftInteger, 0, 0},                   // scale
    {4902, fftInteger, 0, 0},                   // width
    {4903, fftInteger, 0, 0},                   // value
    {4904, fftObject, EXTD_FLAG_PARAMOPT, 0},   // format
    {4905, fftInteger, EXTD_FLAG_PARAMOPT, 0},  // valueCode
    {4906, fftInteger, 0, 0},                   // comment
    {4907, fftInteger, EXTD_FLAG_PARAMOPT, 0},  // author
    {4908, fftInteger, EXTD_FLAG_PARAMOPT, 0},  // width
    {4909, fftInteger, EXTD_FLAG_PARAMOPT, 0},  // height
    {4910, fftCharacter, 0, 0},                 // formula
};

// Each method entry gives its id, result type, parameter count and a pointer to its first
// parameter. $setPicture uses entries 0-2, $setValue 3-5, $setComment 6-9 and $writeFormula 10;
// $clear and $readFormula take none.
ZXL_EXPORT const ECOmethodEvent cCellMethodsTable[kCellMethodCount] = {
    {4000, 4000, fftNone, 3, &cCellMethodsParamsTable[0], 0, 0},      // $setPicture
    {4001, 4001, fftBoolean, 3, &cCellMethodsParamsTable[3], 0, 0},   // $setValue
    {4002, 4002, fftNone, 0, nullptr, 0, 0},                          // $clear
    {4003, 4003, fftNone, 4, &cCellMethodsParamsTable[6], 0, 0},      // $setComment
    {4004, 4004, fftCharacter, 0, nullptr, 0, 0},                     // $readFormula
    {4005, 4005, fftBoolean, 1, &cCellMethodsParamsTable[10], 0, 0},  // $writeFormula
};

// The two constant properties name their resource ranges: 23100-23106 for the seven cell types and
// 23107-23114 for the eight error types. These match kCellTypeFirstRes and kErrorTypeFirstRes in
// the property code.
ZXL_EXPORT const ECOproperty cCellPropertyTable[kCellPropertyCount] = {
    {4100, 4100, fftConstant, EXTD_FLAG_ENUM, 0, 23100, 23106},
    {4101, 4101, fftConstant, EXTD_FLAG_ENUM, 0, 23107, 23114},
    {4102, 4102, fftObject, 0, 0, 0, 0},
    {4103, 4103, fftInteger, 0, 0, 0, 0},
    {4104, 4104, fftObject, 0, 0, 0, 0},
    {4105, 4105, fftInteger, 0, 0, 0, 0},
    {4106, 4106, fftInteger, 0, 0, 0, 0},
    {4109, 4109, fftBoolean, 0, 0, 0, 0},
    {4110, 4110, fftBoolean, 0, 0, 0, 0},
};
