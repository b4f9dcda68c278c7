#include "KitCellWrite.h"

#include <boost/format.hpp>

#include "FileObj.h"
#include "ZuvanTools.h"

qlong cellValueCodeFor(ffttype type, qlong otherTypes) {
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
            return otherTypes;
    }
}

KitCellWriter::KitCellWriter(const BookHandle& book, NumFormatMgr* numFormats, libxl::ISheetT<wchar_t>* sheet)
    : book(book), numFormats(numFormats), sheet(sheet) {}

bool KitCellWriter::write(int row, int col, const EXTfldval& value, qlong code,
                          libxl::IFormatT<wchar_t>* format) {
    if (code == kCellValueByType) code = cellValueCodeFor(ZuvanTools::getType(value).first, kCellValueEmpty);
    switch (code) {
        case kCellValueEmpty:
        case kCellValueBlank:
            return kitAnswer(sheet->writeBlank(row, col, format));
        case kCellValueNumber: {
            const double n = ZuvanTools::getType(value).first == fftInteger
                                 ? static_cast<double>(ZuvanTools::getLongFromEXTFldVal(value))
                                 : ZuvanTools::getDoubleFromEXTFldVal(value);
            return kitAnswer(sheet->writeNum(row, col, n, format));
        }
        case kCellValueText:
            return writeText(row, col, value, format);
        case kCellValueBoolean:
            return kitAnswer(sheet->writeBool(row, col, ZuvanTools::getBoolFromEXTFldVal(value), format,
                                              libxl::ERRORTYPE_NOERROR));
        case kCellValueDate:
            return writeDate(row, col, value, format);
        default:
            return true;
    }
}

// The kit takes text as a C string: a NUL character would end it early, so
// such a text is refused rather than written cut short.
bool KitCellWriter::writeText(int row, int col, const EXTfldval& value, libxl::IFormatT<wchar_t>* format) {
    ZuvanTools::getWStringFromEXTFldVal(value, text);
    if (!ZuvanTools::fitsCString(text)) {
        lastReason = "text holds a NUL character";
        return false;
    }
    return kitAnswer(sheet->writeStr(row, col, text.c_str(), format, libxl::CELLTYPE_STRING));
}

// Only a date with neither part is a blank cell, which keeps the date format:
// midnight alone and the 1904 system's first day are serial 0 too. A day the
// book's date system cannot hold, or a part out of range, is refused rather
// than written as another.
bool KitCellWriter::writeDate(int row, int col, const EXTfldval& value, libxl::IFormatT<wchar_t>* format) {
    const SerialDate date = NVObjWorkbook::getDateForEXTFldVal(value, book);
    if (!date.invalid.empty()) {
        lastReason = date.invalid;
        return false;
    }
    if (!date.inBook) {
        lastReason = book->isDate1904()
                         ? "the date is outside the book's 1904 date system (1904-01-01 to 9999-12-31)"
                         : "the date is outside the book's 1900 date system (1900-01-01 to 9999-12-31)";
        return false;
    }
    if (!format && numFormats) format = numFormats->getFormat(date.kind);
    if (date.hasDate || date.hasTime) return kitAnswer(sheet->writeNum(row, col, date.serial, format));
    return kitAnswer(sheet->writeBlank(row, col, format));
}

// The kit's reason is read at once: its next answer replaces it.
bool KitCellWriter::kitAnswer(bool written) {
    if (!written) {
        const char* message = book ? book->errorMessage() : nullptr;
        lastReason = message ? message : "";
    }
    return written;
}

void UnwrittenCells::add(qlong row, qlong col, const std::string& reason) {
    const bool first = count == 0 || row < firstRow || (row == firstRow && col < firstCol);
    ++count;
    if (!first) return;
    firstRow = row;
    firstCol = col;
    firstReason = reason;
}

std::string UnwrittenCells::detail() const {
    if (count == 1) {
        return (boost::format("Unable to write the value at row %d, column %d.  Error: %s") % firstRow %
                firstCol % firstReason)
            .str();
    }
    return (boost::format("Unable to write %d values, the first at row %d, column %d.  Error: %s") % count %
            firstRow % firstCol % firstReason)
        .str();
}
