// Adding, fetching and deleting the book's sheets.
#include <boost/format.hpp>

#include "ChildObjects.h"
#include "FileObj.h"
#include "ResultCodes.h"
#include "WorksheetObj.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

namespace {

// Shared error format for adding and fetching sheets; its one %s takes the kit's reason or a local
// one.
const char* const kSheetEmpty = "Worksheet object returned empty. Error: %s";

// The sheet a worksheet object stands for, while its book still holds it.
libxl::ISheetT<wchar_t>* liveSheetOf(const NVObjWorksheet* worksheet) {
    // Null at each step that leaves no usable sheet: no object, no sheet bound, no book, or a book
    // that no longer owns the sheet, as after its content was discarded.
    if (!worksheet) return nullptr;
    libxl::ISheetT<wchar_t>* sheet = worksheet->getSheet();
    BookHandle owner = worksheet->getBook();
    if (!sheet || !owner || !owner->ownsSheet(sheet)) return nullptr;
    return sheet;
}

}  // namespace

// Makes a worksheet child bound to the number-format manager, this book and the sheet, reporting
// to this workbook; if the child cannot be made, addChildResult still receives the null pointer
// and RESULT_OK is returned.
qlong NVObjWorkbook::handOutSheet(tThreadData* td, libxl::ISheetT<wchar_t>* sheet) {
    NVObjWorksheet* worksheet = newChildObject<NVObjWorksheet>(td);
    if (worksheet) {
        worksheet->setDependencies(numFormatMgr, book, sheet);
        worksheet->reportTo(*this);
    }
    addChildResult(td, worksheet);
    return RESULT_OK;
}

// Sheet numbers are 1-based here: with 3 sheets, 1 to 3 pass, while 0 or 4 fail with the count in
// the message; number keeps the 1-based value for the caller to shift.
qlong NVObjWorkbook::readSheetNumber(tThreadData* td, qlong& number) {
    if (!ZuvanTools::getParamLong(td, 1, number)) {
        td->errorDetail = "First parameter, sheetIndex, is required.";
        return ERR_BAD_PARAMS;
    }
    const int count = book->sheetCount();
    if (number < 1 || number > count) {
        td->errorDetail =
            (boost::format("First parameter, sheetIndex, is out of range.  Must be between 1 and the number "
                           "of Worksheets(%d)") %
             count)
                .str();
        return ERR_BAD_PARAMS;
    }
    return RESULT_OK;
}

qlong NVObjWorkbook::methodAddSheet(tThreadData* td, qshort) {
    EXTfldval nameValue;
    if (!ZuvanTools::getParamVar(td, 1, nameValue)) {
        td->errorDetail = "First parameter, sheetName, is required.";
        return ERR_BAD_PARAMS;
    }
    std::wstring name;
    if (!ZuvanTools::getKitTextFromEXTFldVal(nameValue, name)) {
        td->errorDetail = (boost::format(kSheetEmpty) % "sheet name holds a NUL character").str();
        return ERR_METHOD_FAILED;
    }

    // A sheet to copy: a bound worksheet object whose sheet still exists.
    libxl::ISheetT<wchar_t>* initSheet = nullptr;
    EXTfldval initValue;
    // The copy source is optional; a missing, unbound or no longer owned worksheet leaves
    // initSheet null, so the kit adds a plain sheet rather than a copy.
    if (ZuvanTools::getParamVar(td, 2, initValue))
        initSheet = liveSheetOf(ZuvanTools::getObjForEXTfldval<NVObjWorksheet>(td, initValue));

    libxl::ISheetT<wchar_t>* sheet = book->addSheet(name.c_str(), initSheet);
    if (!sheet) {
        td->errorDetail = (boost::format(kSheetEmpty) % kitError()).str();
        return ERR_METHOD_FAILED;
    }
    // The kit's answer stands for the method: "ok", or for a copy the
    // notice naming what it left out.
    const std::string answer = kitError();
    const qlong code = handOutSheet(td, sheet);
    if (code == RESULT_OK) answerForBook(book, answer);
    return code;
}

qlong NVObjWorkbook::methodGetSheet(tThreadData* td, qshort) {
    qlong number = 0;
    const qlong code = readSheetNumber(td, number);
    if (code != RESULT_OK) return code;
    // Shifts to the kit's 0-based index: sheetIndex 1 reads kit sheet 0.
    libxl::ISheetT<wchar_t>* sheet = book->getSheet(number - 1);
    if (!sheet) {
        td->errorDetail = (boost::format(kSheetEmpty) % kitError()).str();
        return ERR_METHOD_FAILED;
    }
    // The kit gives no answer when it finds the sheet.
    const qlong handedOut = handOutSheet(td, sheet);
    if (handedOut == RESULT_OK) answerOkForBook(book);
    return handedOut;
}

qlong NVObjWorkbook::methodDelSheet(tThreadData* td, qshort) {
    qlong number = 0;
    const qlong code = readSheetNumber(td, number);
    if (code != RESULT_OK) return code;
    // The kit's success flag becomes the result; a refused delete still returns RESULT_OK.
    ZuvanTools::addBoolResult(td, book->delSheet(number - 1));
    return RESULT_OK;
}
