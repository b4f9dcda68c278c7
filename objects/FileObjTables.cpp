// The workbook's exported descriptor tables.
#include "FileObj.h"
#include "extcomp.h"

// Parameters are laid out in runs: each method row names a start index and a count, so a method's
// parameters must stay consecutive here. For example $addPictureRaw takes 2 from index 18, rows
// 2918 and 2919, and $populateFromList takes 5 from index 20, the list and four optional rows.
// Inserting a row shifts every later method's run. Rows 2905 and 2906, the $saveraw binary and
// size, carry EXTD_FLAG_PARAMALTER so the method can write them back; rows flagged PARAMOPT may be
// left out by the caller.
ZXL_EXPORT const ECOparam cWorkbookMethodsParamsTable[kWorkbookParamCount] = {
    {2900, fftInteger, EXTD_FLAG_PARAMOPT, 0},   // bookType
    {2901, fftCharacter, 0, 0},                  // path
    {2902, fftCharacter, 0, 0},                  // path
    {2903, fftBinary, 0, 0},                     // binary
    {2904, fftNumber, 0, 0},                     // size
    {2905, fftBinary, EXTD_FLAG_PARAMALTER, 0},  // binary
    {2906, fftNumber, EXTD_FLAG_PARAMALTER, 0},  // size
    {2907, fftCharacter, 0, 0},                  // sheetName
    {2908, fftObject, 0, 0},                     // initSheet
    {2909, fftInteger, 0, 0},                    // sheetIndex
    {2910, fftInteger, 0, 0},                    // sheetIndex
    {2911, fftObject, 0, 0},                     // initFormat
    {2912, fftObject, 0, 0},                     // initFont
    {2913, fftCharacter, 0, 0},                  // customNumFormat
    {2914, fftInteger, 0, 0},                    // fmt
    {2915, fftInteger, 0, 0},                    // index
    {2916, fftInteger, 0, 0},                    // index
    {2917, fftCharacter, 0, 0},                  // path
    {2918, fftBinary, 0, 0},                     // binary
    {2919, fftNumber, 0, 0},                     // size
    {2920, fftList, 0, 0},                       // list
    {2921, fftInteger, EXTD_FLAG_PARAMOPT, 0},   // style
    {2922, fftRow, EXTD_FLAG_PARAMOPT, 0},       // headerRow
    {2923, fftRow, EXTD_FLAG_PARAMOPT, 0},       // formatRow
    {2924, fftInteger, EXTD_FLAG_PARAMOPT, 0},   // sheetIndex
    {2925, fftInteger, EXTD_FLAG_PARAMOPT, 0},   // mode
    {2926, fftRow, EXTD_FLAG_PARAMOPT, 0},       // definition
    {2927, fftInteger, 0, 0},
    {2928, fftCharacter, 0, 0},
    {2929, fftCharacter, 0, 0},
    {2930, fftCharacter, 0, 0},
};

// Each row gives the method id, its resource id, the return type, its parameter count and its
// first parameter row. $getTOC points at row 1, the same path row as $load, so editing that row
// changes both; 2018 takes the last four rows, 2927 to 2930.
ZXL_EXPORT const ECOmethodEvent cWorkbookMethodsTable[kWorkbookMethodCount] = {
    {2000, 2000, fftNone, 1, &cWorkbookMethodsParamsTable[0], 0, 0},        // $initialize
    {2001, 2001, fftBoolean, 1, &cWorkbookMethodsParamsTable[1], 0, 0},     // $load
    {2002, 2002, fftBoolean, 1, &cWorkbookMethodsParamsTable[2], 0, 0},     // $save
    {2003, 2003, fftBoolean, 2, &cWorkbookMethodsParamsTable[3], 0, 0},     // $loadraw
    {2004, 2004, fftBoolean, 2, &cWorkbookMethodsParamsTable[5], 0, 0},     // $saveraw
    {2005, 2005, fftObject, 2, &cWorkbookMethodsParamsTable[7], 0, 0},      // $addSheet
    {2006, 2006, fftObject, 1, &cWorkbookMethodsParamsTable[9], 0, 0},      // $getSheet
    {2007, 2007, fftBoolean, 1, &cWorkbookMethodsParamsTable[10], 0, 0},    // $delSheet
    {2008, 2008, fftObject, 1, &cWorkbookMethodsParamsTable[11], 0, 0},     // $addFormat
    {2009, 2009, fftObject, 1, &cWorkbookMethodsParamsTable[12], 0, 0},     // $addFont
    {2010, 2010, fftInteger, 1, &cWorkbookMethodsParamsTable[13], 0, 0},    // $addCustomNumFormat
    {2011, 2011, fftCharacter, 1, &cWorkbookMethodsParamsTable[14], 0, 0},  // $customNumFormat
    {2012, 2012, fftObject, 1, &cWorkbookMethodsParamsTable[15], 0, 0},     // $format
    {2013, 2013, fftObject, 1, &cWorkbookMethodsParamsTable[16], 0, 0},     // $font
    {2014, 2014, fftInteger, 1, &cWorkbookMethodsParamsTable[17], 0, 0},    // $addPicture
    {2015, 2015, fftInteger, 2, &cWorkbookMethodsParamsTable[18], 0, 0},    // $addPictureRaw
    {2016, 2016, fftBoolean, 5, &cWorkbookMethodsParamsTable[20], 0, 0},    // $populateFromList
    {2017, 2017, fftList, 2, &cWorkbookMethodsParamsTable[25], 0, 0},       // $extractList
    {2018, 2018, fftNone, 4, &cWorkbookMethodsParamsTable[27], 0, 0},
    {2019, 2019, fftList, 1, &cWorkbookMethodsParamsTable[1], 0, 0},  // $getTOC
};

// Property ids 2500 to 2507 must match the ids readProperty and canAssignProperty switch on, and
// the types must match what each read returns: text for 2500 and 2505, a boolean for 2507,
// integers for the rest.
ZXL_EXPORT const ECOproperty cWorkbookPropertyTable[kWorkbookPropertyCount] = {
    {2500, 2500, fftCharacter, 0, 0, 0, 0}, {2501, 2501, fftInteger, 0, 0, 0, 0},
    {2502, 2502, fftInteger, 0, 0, 0, 0},   {2503, 2503, fftInteger, 0, 0, 0, 0},
    {2504, 2504, fftInteger, 0, 0, 0, 0},   {2505, 2505, fftCharacter, 0, 0, 0, 0},
    {2506, 2506, fftInteger, 0, 0, 0, 0},   {2507, 2507, fftBoolean, 0, 0, 0, 0},
};
