// The worksheet's exported descriptor tables.
#include "WorksheetObj.h"
#include "extcomp.h"

// Each entry is {name resource id, host type, flags, 0}. A method points at its first entry and
// gives a count, so one method's parameters must stay contiguous and in call order; inserting a
// row here shifts every later offset in the method table. EXTD_FLAG_PARAMOPT marks a parameter the
// caller may omit. EXTD_FLAG_PARAMALTER marks one the method writes back, like the four bounds of
// $getMerge. The initialisers fill 63 slots: a larger declared count leaves zeroed entries, and a
// smaller one fails to compile.
ZXL_EXPORT const ECOparam cWorksheetMethodsParamsTable[kWorksheetParamCount] = {
    {3800, fftInteger, 0, 0},                     // row
    {3801, fftInteger, 0, 0},                     // col
    {3802, fftInteger, 0, 0},                     // col
    {3803, fftInteger, 0, 0},                     // row
    {3804, fftInteger, 0, 0},                     // colFirst
    {3805, fftInteger, 0, 0},                     // colLast
    {3806, fftNumber, 0, 0},                      // width
    {3807, fftObject, EXTD_FLAG_PARAMOPT, 0},     // format
    {3808, fftBoolean, EXTD_FLAG_PARAMOPT, 0},    // hidden
    {3809, fftInteger, 0, 0},                     // row
    {3810, fftNumber, 0, 0},                      // height
    {3811, fftObject, EXTD_FLAG_PARAMOPT, 0},     // format
    {3812, fftBoolean, EXTD_FLAG_PARAMOPT, 0},    // hidden
    {3813, fftInteger, 0, 0},                     // row
    {3814, fftInteger, 0, 0},                     // col
    {3815, fftInteger, EXTD_FLAG_PARAMALTER, 0},  // rowFirst
    {3816, fftInteger, EXTD_FLAG_PARAMALTER, 0},  // rowLast
    {3817, fftInteger, EXTD_FLAG_PARAMALTER, 0},  // colFirst
    {3818, fftInteger, EXTD_FLAG_PARAMALTER, 0},  // colLast
    {3819, fftInteger, 0, 0},                     // rowFirst
    {3820, fftInteger, 0, 0},                     // rowLast
    {3821, fftInteger, 0, 0},                     // colFirst
    {3822, fftInteger, 0, 0},                     // colLast
    {3823, fftInteger, 0, 0},                     // row
    {3824, fftInteger, 0, 0},                     // col
    {3825, fftInteger, 0, 0},                     // row
    {3826, fftBoolean, EXTD_FLAG_PARAMOPT, 0},    // pageBreak
    {3827, fftInteger, 0, 0},                     // col
    {3828, fftBoolean, EXTD_FLAG_PARAMOPT, 0},    // pageBreak
    {3829, fftInteger, 0, 0},                     // row
    {3830, fftInteger, 0, 0},                     // col
    {3831, fftInteger, 0, 0},                     // rowFirst
    {3832, fftInteger, 0, 0},                     // rowLast
    {3833, fftBoolean, EXTD_FLAG_PARAMOPT, 0},    // collapsed
    {3834, fftInteger, 0, 0},                     // firstCol
    {3835, fftInteger, 0, 0},                     // lastCol
    {3836, fftBoolean, EXTD_FLAG_PARAMOPT, 0},    // collapsed
    {3837, fftInteger, EXTD_FLAG_PARAMOPT, 0},    // rowFirst
    {3838, fftInteger, EXTD_FLAG_PARAMOPT, 0},    // rowLast
    {3839, fftInteger, EXTD_FLAG_PARAMOPT, 0},    // colFirst
    {3840, fftInteger, EXTD_FLAG_PARAMOPT, 0},    // colLast
    {3841, fftInteger, 0, 0},                     // rowFirst
    {3842, fftInteger, 0, 0},                     // rowLast
    {3843, fftInteger, 0, 0},                     // colFirst
    {3844, fftInteger, 0, 0},                     // colLast
    {3845, fftInteger, 0, 0},                     // rowFirst
    {3846, fftInteger, 0, 0},                     // rowLast
    {3847, fftInteger, 0, 0},                     // colFirst
    {3848, fftInteger, 0, 0},                     // colLast
    {3849, fftInteger, 0, 0},                     // rowFirst
    {3850, fftInteger, 0, 0},                     // rowLast
    {3851, fftInteger, 0, 0},                     // colFirst
    {3852, fftInteger, 0, 0},                     // colLast
    {3853, fftInteger, 0, 0},                     // rowFirst
    {3854, fftInteger, 0, 0},                     // rowLast
    {3855, fftInteger, 0, 0},                     // colFirst
    {3856, fftInteger, 0, 0},                     // colLast
    {3857, fftCharacter, 0, 0},                   // name
    {3858, fftInteger, 0, 0},                     // rowFirst
    {3859, fftInteger, 0, 0},                     // rowLast
    {3860, fftInteger, 0, 0},                     // colFirst
    {3861, fftInteger, 0, 0},                     // colLast
    {3862, fftCharacter, 0, 0},                   // name
};

// Each entry is {method id, name resource id, return type, parameter count, first parameter entry,
// 0, 0}. Entries may share parameters. $colPixWidth reuses entry 2 with $colWidth, and
// $rowPixHeight reuses entry 3 with $rowHeight, since each takes a single index. $getMerge's count
// of 6 covers row, col and the four written-back bounds at entries 15-18. $clear's four optional
// entries match the defaults methodClear applies. $setNamedRange spans entries 57-61, name first.
// A count with a null pointer, as for $clearPrintArea, means no parameters.
ZXL_EXPORT const ECOmethodEvent cWorksheetMethodsTable[kWorksheetMethodCount] = {
    {3000, 3000, fftObject, 2, &cWorksheetMethodsParamsTable[0], 0, 0},    // $cell
    {3001, 3001, fftNumber, 1, &cWorksheetMethodsParamsTable[2], 0, 0},    // $colWidth
    {3002, 3002, fftNumber, 1, &cWorksheetMethodsParamsTable[3], 0, 0},    // $rowHeight
    {3003, 3003, fftBoolean, 5, &cWorksheetMethodsParamsTable[4], 0, 0},   // $setCol
    {3004, 3004, fftBoolean, 4, &cWorksheetMethodsParamsTable[9], 0, 0},   // $setRow
    {3005, 3005, fftBoolean, 6, &cWorksheetMethodsParamsTable[13], 0, 0},  // $getMerge
    {3006, 3006, fftBoolean, 4, &cWorksheetMethodsParamsTable[19], 0, 0},  // $setMerge
    {3007, 3007, fftBoolean, 2, &cWorksheetMethodsParamsTable[23], 0, 0},  // $delMerge
    {3008, 3008, fftBoolean, 2, &cWorksheetMethodsParamsTable[25], 0, 0},  // $setHorzPageBreak
    {3009, 3009, fftBoolean, 2, &cWorksheetMethodsParamsTable[27], 0, 0},  // $setVertPageBreak
    {3010, 3010, fftNone, 2, &cWorksheetMethodsParamsTable[29], 0, 0},     // $split
    {3011, 3011, fftBoolean, 3, &cWorksheetMethodsParamsTable[31], 0, 0},  // $groupRows
    {3012, 3012, fftBoolean, 3, &cWorksheetMethodsParamsTable[34], 0, 0},  // $groupCols
    {3013, 3013, fftNone, 4, &cWorksheetMethodsParamsTable[37], 0, 0},     // $clear
    {3014, 3014, fftBoolean, 2, &cWorksheetMethodsParamsTable[41], 0, 0},  // $insertRow
    {3015, 3015, fftBoolean, 2, &cWorksheetMethodsParamsTable[43], 0, 0},  // $insertCol
    {3016, 3016, fftBoolean, 2, &cWorksheetMethodsParamsTable[45], 0, 0},  // $removeRow
    {3017, 3017, fftBoolean, 2, &cWorksheetMethodsParamsTable[47], 0, 0},  // $removeCol
    {3018, 3018, fftNone, 2, &cWorksheetMethodsParamsTable[49], 0, 0},     // $setPrintRepeatRows
    {3019, 3019, fftNone, 2, &cWorksheetMethodsParamsTable[51], 0, 0},     // $setPrintRepeatCols
    {3020, 3020, fftNone, 4, &cWorksheetMethodsParamsTable[53], 0, 0},     // $setPrintArea
    {3021, 3021, fftNone, 0, nullptr, 0, 0},                               // $clearPrintRepeats
    {3022, 3022, fftNone, 0, nullptr, 0, 0},                               // $clearPrintArea
    {3023, 3023, fftBoolean, 5, &cWorksheetMethodsParamsTable[57], 0, 0},  // $setNamedRange
    {3024, 3024, fftBoolean, 1, &cWorksheetMethodsParamsTable[62], 0, 0},  // $delNamedRange
    {3025, 3025, fftInteger, 1, &cWorksheetMethodsParamsTable[3], 0, 0},   // $rowPixHeight
    {3026, 3026, fftInteger, 1, &cWorksheetMethodsParamsTable[2], 0, 0},   // $colPixWidth
};

// Each entry is {property id, name resource id, type, flags, 0, first constant resource, last
// constant resource}. Only 3506 is a constant: EXTD_FLAG_ENUM with resources 23050-23091 gives the
// host the texts of its allowed values, each in the "~name:value" form the string table describes.
// The reference test links this property, $paper, to its Paper constants through that range. The
// other entries carry no range and are plain typed values.
ZXL_EXPORT const ECOproperty cWorksheetPropertyTable[kWorksheetPropertyCount] = {
    {3500, 3500, fftInteger, 0, 0, 0, 0},
    {3501, 3501, fftInteger, 0, 0, 0, 0},
    {3502, 3502, fftInteger, 0, 0, 0, 0},
    {3503, 3503, fftInteger, 0, 0, 0, 0},
    {3504, 3504, fftBoolean, 0, 0, 0, 0},
    {3505, 3505, fftBoolean, 0, 0, 0, 0},
    {3506, 3506, fftConstant, EXTD_FLAG_ENUM, 0, 23050, 23091},
    {3507, 3507, fftBoolean, 0, 0, 0, 0},
    {3508, 3508, fftBoolean, 0, 0, 0, 0},
    {3509, 3509, fftInteger, 0, 0, 0, 0},
    {3510, 3510, fftInteger, 0, 0, 0, 0},
    {3511, 3511, fftBoolean, 0, 0, 0, 0},
    {3512, 3512, fftCharacter, 0, 0, 0, 0},
    {3513, 3513, fftNumber, 0, 0, 0, 0},
    {3514, 3514, fftCharacter, 0, 0, 0, 0},
    {3515, 3515, fftNumber, 0, 0, 0, 0},
    {3516, 3516, fftBoolean, 0, 0, 0, 0},
    {3517, 3517, fftBoolean, 0, 0, 0, 0},
    {3518, 3518, fftNumber, 0, 0, 0, 0},
    {3519, 3519, fftNumber, 0, 0, 0, 0},
    {3520, 3520, fftNumber, 0, 0, 0, 0},
    {3521, 3521, fftNumber, 0, 0, 0, 0},
    {3522, 3522, fftBoolean, 0, 0, 0, 0},
    {3523, 3523, fftBoolean, 0, 0, 0, 0},
};
