// The cell read and the cell write: one kit cell as a host value and back.
#include "CellObj.h"
#include "FileObj.h"
#include "KitCellRead.h"
#include "ZuvanTools.h"

namespace {

qlong codeForType(ffttype type) {
    switch (type) {
        case fftCharacter:
            return kCellValueText;
        case fftBoolean:
            return kCellValueBoolean;
        case fftDate:
            return kCellValueDate;
        case fftNumber:
        case fftInteger:
            return kCellValueNumber;
        default:
            return kCellValueEmpty;
    }
}

}  // namespace

void NVObjCell::getEXTfldvalForCell(EXTfldval& value) {
    readKitCell(value, book, sheet, row, col);
}

void NVObjCell::setCellForEXTfldval(const EXTfldval& value, qlong code, libxl::IFormatT<wchar_t>* format) {
    if (code == kCellValueByType) code = codeForType(ZuvanTools::getType(value).first);
    switch (code) {
        case kCellValueEmpty:
        case kCellValueBlank:
            sheet->writeBlank(row, col, format);
            break;
        case kCellValueNumber: {
            double n = ZuvanTools::getType(value).first == fftInteger
                           ? static_cast<double>(ZuvanTools::getLongFromEXTFldVal(value))
                           : ZuvanTools::getDoubleFromEXTFldVal(value);
            sheet->writeNum(row, col, n, format);
            break;
        }
        case kCellValueText: {
            std::wstring text = ZuvanTools::getWStringFromEXTFldVal(value);
            sheet->writeStr(row, col, text.c_str(), format, libxl::CELLTYPE_STRING);
            break;
        }
        case kCellValueBoolean:
            sheet->writeBool(row, col, ZuvanTools::getBoolFromEXTFldVal(value), format,
                             libxl::ERRORTYPE_NOERROR);
            break;
        case kCellValueDate: {
            std::pair<XLDateFormat, double> date = NVObjWorkbook::getDateForEXTFldVal(value, book);
            if (!format) format = numFormatMgr->getFormat(date.first);
            if (date.second != 0) {
                sheet->writeNum(row, col, date.second, format);
            } else {
                sheet->writeBlank(row, col, format);
            }
            break;
        }
        default:
            break;
    }
}
