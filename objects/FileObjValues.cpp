// One sheet cell written from, and read into, a host value, as list transfer
// moves them; and list columns typed after a sample value.
#include "FileObj.h"
#include "KitCellRead.h"
#include "ZuvanTools.h"

namespace {

// The host's largest Character length, for columns typed by a text sample.
const qlong kMaxCharLength = 10000000;

}  // namespace

qlong addColForValue(EXTqlist& list, const EXTfldval& sample, const std::u32string& name) {
    const std::pair<ffttype, qshort> type = ZuvanTools::getType(sample);
    return list.addCol(type.first, type.second, type.first == fftCharacter ? kMaxCharLength : 0, name);
}

bool NVObjWorkbook::writeValueToSheet(libxl::ISheetT<wchar_t>* sheet, qlong row, qshort col,
                                      const EXTfldval& value, libxl::IFormatT<wchar_t>* format) {
    const int r = row - 1;
    const int c = col - 1;
    switch (value.getType()) {
        case fftCharacter:
            ZuvanTools::getWStringFromEXTFldVal(value, cellText);
            sheet->writeStr(r, c, cellText.c_str(), format, libxl::CELLTYPE_STRING);
            break;
        case fftBoolean:
            sheet->writeBool(r, c, ZuvanTools::getBoolFromEXTFldVal(value), format, libxl::ERRORTYPE_NOERROR);
            break;
        case fftDate: {
            const std::pair<XLDateFormat, double> date = getDateForEXTFldVal(value, book);
            if (!format && numFormatMgr) format = numFormatMgr->getFormat(date.first);
            if (date.second != 0)
                sheet->writeNum(r, c, date.second, format);
            else
                sheet->writeBlank(r, c, format);
            break;
        }
        case fftNumber:
            sheet->writeNum(r, c, ZuvanTools::getDoubleFromEXTFldVal(value), format);
            break;
        case fftInteger:
            sheet->writeNum(r, c, static_cast<double>(ZuvanTools::getIntFromEXTFldVal(value)), format);
            break;
        default:
            break;
    }
    return true;
}

bool NVObjWorkbook::readValueFromSheet(EXTfldval& value, libxl::ISheetT<wchar_t>* sheet, qlong row,
                                       qshort col) {
    readKitCell(value, book, sheet, row - 1, col - 1);
    return true;
}
