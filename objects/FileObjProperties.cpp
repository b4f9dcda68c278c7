// The workbook's eight properties. Every read asks the kit afresh, and an
// assignment reaches the kit only when it changes something.
#include <climits>

#include "FileObj.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

namespace {

enum WorkbookProperty : qlong {
    kErrorMessage = 2500,
    kSheetCount = 2501,
    kFormatCount = 2502,
    kFontCount = 2503,
    kActiveSheet = 2504,
    kDefaultFontName = 2505,
    kDefaultFontSize = 2506,
    kRgbMode = 2507,
};

}  // namespace

qlong NVObjWorkbook::canAssignProperty(tThreadData*, qlong propId) {
    return propId >= kActiveSheet && propId <= kRgbMode ? 1 : 0;
}

qlong NVObjWorkbook::readProperty(tThreadData* td, qlong id) {
    EXTfldval value;
    int fontSize = 0;
    switch (id) {
        case kErrorMessage:
            ZuvanTools::getEXTFldValFromChar(value, bookMessage(book).c_str());
            break;
        case kSheetCount:
            ZuvanTools::getEXTFldValFromInt(value, book->sheetCount());
            break;
        case kFormatCount:
            ZuvanTools::getEXTFldValFromInt(value, book->formatSize());
            break;
        case kFontCount:
            ZuvanTools::getEXTFldValFromInt(value, book->fontSize());
            break;
        case kActiveSheet:
            ZuvanTools::getEXTFldValFromInt(value, book->sheetCount() < 1 ? 0 : book->activeSheet() + 1);
            break;
        case kDefaultFontName:
            ZuvanTools::getEXTFldValFromWChar(value, book->defaultFont(&fontSize));
            break;
        case kDefaultFontSize:
            // Without a default font the kit gives no size: read as 0.
            ZuvanTools::getEXTFldValFromInt(value, book->defaultFont(&fontSize) ? fontSize : 0);
            break;
        case kRgbMode:
            ZuvanTools::getEXTFldValFromBool(value, book->rgbMode());
            break;
        default:
            return 1;
    }
    ZuvanTools::addResult(td, value);
    return 1;
}

qlong NVObjWorkbook::assignProperty(tThreadData*, qlong id, const EXTfldval& value) {
    switch (id) {
        case kActiveSheet: {
            const qlong64 index = static_cast<qlong64>(value.getLong()) - 1;
            if (index == book->activeSheet() || index >= book->sheetCount()) break;
            // Numbers below 1 go to the kit, which refuses them with its reason.
            book->setActiveSheet(index < INT_MIN ? INT_MIN : static_cast<int>(index));
            break;
        }
        case kDefaultFontName: {
            int size = 0;
            const wchar_t* current = book->defaultFont(&size);
            if (!current) break;
            std::wstring name;
            if (!ZuvanTools::getKitTextFromEXTFldVal(value, name))
                answerNulRefused(book, "font name");
            else if (name != current)
                book->setDefaultFont(name.c_str(), size);
            break;
        }
        case kDefaultFontSize: {
            int size = 0;
            const wchar_t* current = book->defaultFont(&size);
            if (!current) break;
            const qlong newSize = value.getLong();
            // The name is copied first: the kit's text may not outlive the call that changes it.
            const std::wstring name = current;
            if (newSize != size) book->setDefaultFont(name.c_str(), newSize);
            break;
        }
        case kRgbMode: {
            const bool on = ZuvanTools::getBoolFromEXTFldVal(value);
            if (on == book->rgbMode()) break;
            // An xls book keeps the palette: its format has no RGB colours to switch to.
            if (on && bookType == kBookTypeXls) break;
            book->setRgbMode(on);
            break;
        }
        default:
            break;
    }
    return 1;
}
