// The cell's methods: picture, value, comment and formula.
#include "CellObj.h"
#include "FormatObj.h"
#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

namespace {

// Comment box size when the script gives none.
const int kCommentWidth = 75;
const int kCommentHeight = 129;

// Pictures move and size with the cell they are anchored at.
const libxl::Position kPictureAtCell = libxl::POSITION_MOVE_AND_SIZE;

// Returns parameter n as an int, or fallback when the host gives no integer there. The qlong is
// narrowed to int on return.
int longParamOr(tThreadData* td, qshort n, int fallback) {
    qlong value = 0;
    return ZuvanTools::getParamLong(td, n, value) ? value : fallback;
}

}  // namespace

// paramCount includes the picture id. Two means id and scale, three means id, height and width,
// and any other count is refused with detail text.
qlong NVObjCell::methodSetPicture(tThreadData* td, qshort paramCount) {
    qlong pictureId = 0;
    // A missing picture id answers ERR_BAD_PARAMS without setting any detail text.
    if (!ZuvanTools::getParamLong(td, 1, pictureId)) return ERR_BAD_PARAMS;
    if (paramCount == 2) {
        EXTfldval scale;
        if (!ZuvanTools::getParamVar(td, 2, scale)) {
            td->errorDetail = "Second parameter, scale, is required.";
            return ERR_BAD_PARAMS;
        }
        // The two zero offsets place the picture at the cell itself.
        sheet->setPicture(row, col, pictureId, ZuvanTools::getDoubleFromEXTFldVal(scale), 0, 0,
                          kPictureAtCell);
        return RESULT_OK;
    }
    if (paramCount == 3) {
        qlong height = 0, width = 0;
        if (!ZuvanTools::getParamLong(td, 2, height)) {
            td->errorDetail = "Second parameter, height, is required.";
            return ERR_BAD_PARAMS;
        }
        if (!ZuvanTools::getParamLong(td, 3, width)) {
            td->errorDetail = "Third parameter, width, is required.";
            return ERR_BAD_PARAMS;
        }
        // The script passes height before width, but setPicture2 takes width first, so the two are
        // swapped here.
        sheet->setPicture2(row, col, pictureId, width, height, 0, 0, kPictureAtCell);
        return RESULT_OK;
    }
    td->errorDetail = "Invalid number of parameters. Takes 2 or 3 parameters.";
    return ERR_BAD_PARAMS;
}

qlong NVObjCell::methodSetValue(tThreadData* td) {
    EXTfldval value;
    if (!ZuvanTools::getParamVar(td, 1, value)) {
        td->errorDetail = "First parameter, value, is required.";
        return ERR_BAD_PARAMS;
    }
    libxl::IFormatT<wchar_t>* format = nullptr;
    EXTfldval formatValue;
    // The format is optional; without one, format stays null and is passed on as null.
    if (ZuvanTools::getParamVar(td, 2, formatValue)) {
        NVObjFormat* object = ZuvanTools::getObjForEXTfldval<NVObjFormat>(td, formatValue);
        if (!object) {
            td->errorDetail = "Unrecognized second parameter, format.  Expected Format object.";
            return ERR_BAD_PARAMS;
        }
        format = object->getFormat();
    }
    qlong code = kCellValueByType;
    // If getParamLong fails, code is reset to kCellValueByType, in case the failed read wrote to
    // it.
    if (!ZuvanTools::getParamLong(td, 3, code)) code = kCellValueByType;
    return setCellForEXTfldval(td, value, code, format) ? RESULT_OK : ERR_METHOD_FAILED;
}

qlong NVObjCell::methodSetComment(tThreadData* td) {
    EXTfldval commentValue;
    if (!ZuvanTools::getParamVar(td, 1, commentValue)) {
        td->errorDetail = "First parameter, comment, is required.";
        return ERR_BAD_PARAMS;
    }
    std::wstring comment;
    const bool wholeComment = ZuvanTools::getKitTextFromEXTFldVal(commentValue, comment);
    EXTfldval authorValue;
    const bool hasAuthor = ZuvanTools::getParamVar(td, 2, authorValue);
    std::wstring author;
    // Without an author there is nothing to convert, so the author counts as whole and null is
    // passed to the kit.
    const bool wholeAuthor = !hasAuthor || ZuvanTools::getKitTextFromEXTFldVal(authorValue, author);
    // Width and height fall back to 75 and 129 when the script omits them.
    const int width = longParamOr(td, 3, kCommentWidth);
    const int height = longParamOr(td, 4, kCommentHeight);
    // A comment the kit refuses is lost: the script learns why.
    std::string reason;
    if (!wholeComment || !wholeAuthor) {
        // When both texts hold a NUL, only the comment's fault is named.
        reason = wholeComment ? "comment author holds a NUL character" : "comment holds a NUL character";
    } else if (!sheet->writeComment(row, col, comment.c_str(), hasAuthor ? author.c_str() : nullptr, width,
                                    height)) {
        const char* message = book->errorMessage();
        // The book's own message is used when it is non-empty; otherwise a fixed text is used.
        reason = message && *message ? message : "the kit refused it";
    }
    if (!reason.empty()) {
        td->errorDetail = "Unable to write the comment.  Error: " + reason;
        return ERR_METHOD_FAILED;
    }
    return RESULT_OK;
}

qlong NVObjCell::methodReadFormula(tThreadData* td) {
    // Only a formula cell answers; any other cell is refused with detail text.
    if (!sheet->isFormula(row, col)) {
        td->errorDetail = "Cannot return formula for the cell.  Cell does not contain a formula value.";
        return ERR_METHOD_FAILED;
    }
    ZuvanTools::addTextResult(td, sheet->readFormula(row, col, nullptr));
    return RESULT_OK;
}

qlong NVObjCell::methodWriteFormula(tThreadData* td) {
    EXTfldval formula;
    if (!ZuvanTools::getParamVar(td, 1, formula)) {
        td->errorDetail = "Parameter 1 is unrecognized.  Expected Character containing formula.";
        return ERR_METHOD_FAILED;
    }
    std::wstring text;
    const bool whole = ZuvanTools::getKitTextFromEXTFldVal(formula, text);
    // A formula holding a NUL is handed to answerNulRefused with the book, and the short-circuit
    // below then skips the write.
    if (!whole) answerNulRefused(book, "formula");
    const bool written = whole && sheet->writeFormula(row, col, text.c_str(), nullptr);
    // Unlike the other handlers, this one answers RESULT_DONE even when the write fails, adding
    // false as the result and setting no detail text.
    ZuvanTools::addBoolResult(td, written);
    return RESULT_DONE;
}
