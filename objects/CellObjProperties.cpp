// The cell's nine properties, and the format and font objects it hands out.
#include "CellObj.h"
#include "ChildObjects.h"
#include "FontObj.h"
#include "FormatObj.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

namespace {

// Property ids as listed in cCellPropertyTable; ids 4107 and 4108 are not used.
enum CellProperty : qlong {
    kCellType = 4100,
    kErrorType = 4101,
    kCellFormat = 4102,
    kValue = 4103,
    kCellFont = 4104,
    kRow = 4105,
    kCol = 4106,
    kIsFormula = 4109,
    kIsDate = 4110,
};

// These are the first resource ids of the cell-type and error-type constant groups.
const qlong kCellTypeFirstRes = 23100;
const qlong kErrorTypeFirstRes = 23107;

// Host values of the cell-type constants, in the order of the cell-value codes.
enum CellTypeConstant : qlong {
    kCellTypeEmpty = 1,
    kCellTypeNumber = 2,
    kCellTypeString = 3,
    kCellTypeBoolean = 4,
    kCellTypeDate = 5,
    kCellTypeBlank = 6,
    kCellTypeError = 7,
};

// Host value 1 maps to the group's first resource. For example, cell type 3 (string) gives 23100 -
// 1 + 3 = 23102.
void setConstant(EXTfldval& value, qlong firstRes, qlong hostValue) {
    ZuvanTools::getEXTFldValFromConstant(value, firstRes - 1 + hostValue, ZuvanTools::kConstantPrefixResId);
}

}  // namespace

qlong NVObjCell::canAssignProperty(tThreadData*, qlong propId) {
    // Only format, value and font can be assigned; the other six properties are read-only.
    return propId == kCellFormat || propId == kValue || propId == kCellFont ? 1 : 0;
}

qlong NVObjCell::cellTypeConstant() {
    switch (sheet->cellType(row, col)) {
        case libxl::CELLTYPE_NUMBER:
            // A number that the kit flags as a date reads as the date constant (5) rather than
            // number (2).
            return sheet->isDate(row, col) ? kCellTypeDate : kCellTypeNumber;
        case libxl::CELLTYPE_STRING:
            return kCellTypeString;
        case libxl::CELLTYPE_BOOLEAN:
            return kCellTypeBoolean;
        case libxl::CELLTYPE_BLANK:
            return kCellTypeBlank;
        case libxl::CELLTYPE_ERROR:
            return kCellTypeError;
        case libxl::CELLTYPE_EMPTY:
            // Empty, and any kit type not listed above, fall through to kCellTypeEmpty.
            break;
    }
    return kCellTypeEmpty;
}

qlong NVObjCell::readProperty(tThreadData* td, qlong id) {
    EXTfldval result;
    switch (id) {
        case kCellType:
            setConstant(result, kCellTypeFirstRes, cellTypeConstant());
            break;
        case kErrorType: {
            // An error the table cannot name reads as an empty value.
            qlong host = getZuvanErrorType(sheet->readError(row, col));
            if (host > 0) setConstant(result, kErrorTypeFirstRes, host);
            break;
        }
        case kCellFormat:
            readFormatObject(td, result);
            break;
        case kValue:
            getEXTfldvalForCell(result);
            break;
        case kCellFont:
            readFontObject(td, result);
            break;
        case kRow:
            // Row and column read 1-based, so internal row 0 reads as 1.
            ZuvanTools::getEXTFldValFromInt(result, row + 1);
            break;
        case kCol:
            ZuvanTools::getEXTFldValFromInt(result, col + 1);
            break;
        case kIsFormula:
            // isFormula and isDate ask the kit afresh on every read; nothing is cached on the
            // object.
            ZuvanTools::getEXTFldValFromBool(result, sheet->isFormula(row, col));
            break;
        case kIsDate:
            ZuvanTools::getEXTFldValFromBool(result, sheet->isDate(row, col));
            break;
        default:
            // An unknown id adds no result but still answers 1.
            return 1;
    }
    ZuvanTools::addResult(td, result);
    return 1;
}

void NVObjCell::readFormatObject(tThreadData* td, EXTfldval& result) {
    NVObjFormat* object = newChildObject<NVObjFormat>(td);
    // A null child means no Format object stands behind a new instance, and no result is added to
    // result.
    if (!object) return;
    // A cell without a format still hands out a Format object, but that object is not bound to any
    // kit format.
    if (libxl::IFormatT<wchar_t>* format = sheet->cellFormat(row, col)) {
        object->setDependencies(book, format);
        object->reportAs(*this);
    }
    result.setObjInst(object->getObjInstance(), qtrue);
}

void NVObjCell::readFontObject(tThreadData* td, EXTfldval& result) {
    NVObjFont* object = newChildObject<NVObjFont>(td);
    if (!object) return;
    libxl::IFormatT<wchar_t>* format = sheet->cellFormat(row, col);
    if (format) {
        libxl::IFontT<wchar_t>* font = format->font();
        // A format without a font leaves result empty. By contrast, a cell with no format at all
        // still gets an unbound Font object.
        if (!font) return;
        object->setDependencies(book, font);
        object->reportAs(*this);
    }
    result.setObjInst(object->getObjInstance(), qtrue);
}

qlong NVObjCell::assignProperty(tThreadData* td, qlong id, const EXTfldval& value) {
    switch (id) {
        case kValue:
            // Assignments answer 1 whatever they did; a value not written is
            // still reported, as the method writing it would be.
            if (!setCellForEXTfldval(td, value, kCellValueByType, nullptr)) {
                // methodName names the property so the error call can report it.
                td->methodName = "$value";
                callErrorMethod(td, ERR_METHOD_FAILED);
            }
            break;
        case kCellFormat:
            assignFormat(td, value);
            break;
        case kCellFont:
            assignFont(td, value);
            break;
        default:
            break;
    }
    // Unknown ids are ignored, and every assignment answers 1.
    return 1;
}

void NVObjCell::assignFormat(tThreadData* td, const EXTfldval& value) {
    NVObjFormat* object = ZuvanTools::getObjForEXTfldval<NVObjFormat>(td, value);
    // A value that is not a Format object, or one with no kit format, is ignored without any
    // report.
    if (object && object->getFormat()) sheet->setCellFormat(row, col, object->getFormat());
}

void NVObjCell::assignFont(tThreadData* td, const EXTfldval& value) {
    NVObjFont* object = ZuvanTools::getObjForEXTfldval<NVObjFont>(td, value);
    // The kit takes only a font of the cell's own book; checking first keeps
    // a refused font from leaving a new, unused format on the cell.
    if (!object || !object->getFont() || !book->ownsFont(object->getFont())) return;
    libxl::IFormatT<wchar_t>* format = sheet->cellFormat(row, col);
    // A cell with no format gets a new format from the book, which is set on the cell before the
    // font is applied.
    if (!format) {
        format = book->addFormat(nullptr);
        // If the book gives no format, the font is dropped without any report.
        if (!format) return;
        sheet->setCellFormat(row, col, format);
    }
    // The font is set on the format object the cell uses, not on the cell.
    format->setFont(object->getFont());
}
