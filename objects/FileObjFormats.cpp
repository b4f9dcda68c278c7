// Formats, fonts and custom number formats of the book.
#include <boost/format.hpp>

#include "ChildObjects.h"
#include "FileObj.h"
#include "FontObj.h"
#include "FormatObj.h"
#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

namespace {

// Each of these strings takes one %s, which is filled with kitError() through boost::format.
const char* const kFormatEmpty = "Format object returned empty. Error: %s";
const char* const kFontEmpty = "Font object returned empty. Error: %s";
const char* const kIndexRequired = "First parameter, index, is required.";

// The kit format (font) an object stands for, while its book still holds it;
// one of a discarded book counts as none.
libxl::IFormatT<wchar_t>* liveFormatOf(const NVObjFormat* object) {
    // A format whose owning book is gone or no longer holds it counts as none. For example, when
    // methodAddFormat receives such an object, it passes null to addFormat, and the kit creates a
    // default format instead of copying the old one.
    libxl::IFormatT<wchar_t>* format = object->getFormat();
    BookHandle owner = object->getBook();
    return format && owner && owner->ownsFormat(format) ? format : nullptr;
}

libxl::IFontT<wchar_t>* liveFontOf(const NVObjFont* object) {
    libxl::IFontT<wchar_t>* font = object->getFont();
    BookHandle owner = object->getBook();
    return font && owner && owner->ownsFont(font) ? font : nullptr;
}

// Parameter 1 as a number from 1 to count; false with the detail set.
bool readIndex(tThreadData* td, int count, const char* outOfRange, qlong& number) {
    // A missing or non-integer parameter 1 fails here with the "required" detail, before any range
    // check is made.
    if (!ZuvanTools::getParamLong(td, 1, number)) {
        td->errorDetail = kIndexRequired;
        return false;
    }
    // The valid range is 1 to count, so a book with 0 formats refuses every index. For example,
    // with 5 fonts, index 6 gives "...size of Fonts(5)", because the out-of-range text receives
    // count through its %d.
    if (number < 1 || number > count) {
        td->errorDetail = (boost::format(outOfRange) % count).str();
        return false;
    }
    return true;
}

}  // namespace

// The child is bound to this workbook's book and to the given format. If the host made no
// instance, the call still returns RESULT_OK, with an empty result.
qlong NVObjWorkbook::handOutFormat(tThreadData* td, libxl::IFormatT<wchar_t>* format) {
    NVObjFormat* object = newChildObject<NVObjFormat>(td);
    if (object) {
        object->setDependencies(book, format);
        object->reportTo(*this);
    }
    addChildResult(td, object);
    return RESULT_OK;
}

qlong NVObjWorkbook::handOutFont(tThreadData* td, libxl::IFontT<wchar_t>* font) {
    NVObjFont* object = newChildObject<NVObjFont>(td);
    if (object) {
        object->setDependencies(book, font);
        object->reportTo(*this);
    }
    addChildResult(td, object);
    return RESULT_OK;
}

qlong NVObjWorkbook::methodAddFormat(tThreadData* td, qshort) {
    libxl::IFormatT<wchar_t>* initFormat = nullptr;
    EXTfldval initValue;
    // Parameter 1 is optional: without it initFormat stays null. A value that is not a format
    // object is refused, but a format object from a discarded book is accepted and treated as
    // null.
    if (ZuvanTools::getParamVar(td, 1, initValue)) {
        NVObjFormat* object = ZuvanTools::getObjForEXTfldval<NVObjFormat>(td, initValue);
        if (!object) {
            td->errorDetail = "Unrecognized first parameter, initFormat.";
            return ERR_METHOD_FAILED;
        }
        initFormat = liveFormatOf(object);
    }
    libxl::IFormatT<wchar_t>* format = book->addFormat(initFormat);
    if (!format) {
        td->errorDetail = (boost::format(kFormatEmpty) % kitError()).str();
        return ERR_METHOD_FAILED;
    }
    return handOutFormat(td, format);
}

qlong NVObjWorkbook::methodAddFont(tThreadData* td, qshort) {
    libxl::IFontT<wchar_t>* initFont = nullptr;
    EXTfldval initValue;
    if (ZuvanTools::getParamVar(td, 1, initValue)) {
        NVObjFont* object = ZuvanTools::getObjForEXTfldval<NVObjFont>(td, initValue);
        if (!object) {
            td->errorDetail = "Unrecognized first parameter, initFont.";
            return ERR_METHOD_FAILED;
        }
        initFont = liveFontOf(object);
    }
    libxl::IFontT<wchar_t>* font = book->addFont(initFont);
    if (!font) {
        td->errorDetail = (boost::format(kFontEmpty) % kitError()).str();
        return ERR_METHOD_FAILED;
    }
    return handOutFont(td, font);
}

qlong NVObjWorkbook::methodFormat(tThreadData* td, qshort) {
    qlong number = 0;
    if (!readIndex(td, book->formatSize(),
                   "First parameter, index, is out of range.  Must be between 1 and size of Formats(%d)",
                   number))
        return ERR_BAD_PARAMS;
    // The script's 1-based index becomes the kit's 0-based index, so index 1 reads format(0).
    libxl::IFormatT<wchar_t>* format = book->format(number - 1);
    if (!format) {
        td->errorDetail = (boost::format(kFormatEmpty) % kitError()).str();
        return ERR_METHOD_FAILED;
    }
    return handOutFormat(td, format);
}

qlong NVObjWorkbook::methodFont(tThreadData* td, qshort) {
    qlong number = 0;
    if (!readIndex(td, book->fontSize(),
                   "First parameter, index, is out of range.  Must be between 1 and size of Fonts(%d)",
                   number))
        return ERR_BAD_PARAMS;
    libxl::IFontT<wchar_t>* font = book->font(number - 1);
    if (!font) {
        td->errorDetail = (boost::format(kFontEmpty) % kitError()).str();
        return ERR_METHOD_FAILED;
    }
    return handOutFont(td, font);
}

qlong NVObjWorkbook::methodAddCustomNumFormat(tThreadData* td, qshort) {
    EXTfldval text;
    if (!ZuvanTools::getParamVar(td, 1, text)) {
        td->errorDetail = "First parameter, customNumFormat, is required.";
        return ERR_BAD_PARAMS;
    }
    std::wstring numFormat;
    const bool whole = ZuvanTools::getKitTextFromEXTFldVal(text, numFormat);
    // When the text holds a NUL character, whole is false, the kit is never called, and id stays
    // 0. Because of this, both a refused text and a kit id of 0 reach the same failure branch.
    const int id = whole ? book->addCustomNumFormat(numFormat.c_str()) : 0;
    if (id == 0) {
        td->errorDetail = (boost::format("Unable to create custom number format.  Error: %s") %
                           (whole ? kitError() : "number format holds a NUL character"))
                              .str();
        return ERR_METHOD_FAILED;
    }
    ZuvanTools::addIntResult(td, id);
    return RESULT_OK;
}

qlong NVObjWorkbook::methodCustomNumFormat(tThreadData* td, qshort) {
    qlong id = 0;
    if (!ZuvanTools::getParamLong(td, 1, id)) {
        td->errorDetail = "First parameter, fmt, is required.";
        return ERR_BAD_PARAMS;
    }
    // The id is passed to the kit without a range check; the kit's answer decides the result.
    const wchar_t* format = book->customNumFormat(id);
    // The kit says why it has no format of that id, and nothing when it has.
    if (format) answerOkForBook(book);
    ZuvanTools::addTextResult(td, format);
    return RESULT_OK;
}
