// The cell read and the cell write: one kit cell as a host value and back.
#include <cmath>
#include <cstdint>

#include "CellObj.h"
#include "FileObj.h"
#include "ZuvanTools.h"

namespace {

// The number as an Integer when it is whole and fits 32 bits.
void setNumber(EXTfldval& value, double d) {
    if (std::isfinite(d) && d >= INT32_MIN && d <= INT32_MAX && d == std::trunc(d)) {
        ZuvanTools::getEXTFldValFromInt(value, static_cast<qlong>(d));
    } else {
        ZuvanTools::getEXTFldValFromDouble(value, d);
    }
}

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
    if (sheet->isDate(row, col)) {
        NVObjWorkbook::getEXTFldValForDate(value, book, sheet->readNum(row, col, nullptr));
        return;
    }
    switch (sheet->cellType(row, col)) {
        case libxl::CELLTYPE_NUMBER:
            setNumber(value, sheet->readNum(row, col, nullptr));
            break;
        case libxl::CELLTYPE_STRING:
            ZuvanTools::getEXTFldValFromWChar(value, sheet->readStr(row, col, nullptr));
            break;
        case libxl::CELLTYPE_BOOLEAN:
            ZuvanTools::getEXTFldValFromBool(value, sheet->readBool(row, col, nullptr));
            break;
        case libxl::CELLTYPE_EMPTY:
        case libxl::CELLTYPE_BLANK:
        case libxl::CELLTYPE_ERROR:
            ZuvanTools::getEXTFldValFromWChar(value, nullptr);
            break;
    }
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
