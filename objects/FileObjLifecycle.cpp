// Making, loading and saving the workbook's book.
#include <vector>

#include "FileObj.h"
#include "PathParam.h"
#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

// A missing parameter leaves the type as xls. Any value other than kBookTypeXlsx (11) also gives
// xls; for example, 12 produces an xls book.
qlong NVObjWorkbook::methodInitialize(tThreadData* td, qshort) {
    qlong type = kBookTypeXls;
    ZuvanTools::getParamLong(td, 1, type);
    bookType = type == kBookTypeXlsx ? kBookTypeXlsx : kBookTypeXls;
    // The previous book is replaced even when it held sheets. Objects that shared the old book
    // keep that old book.
    initialize();
    return RESULT_OK;
}

qlong NVObjWorkbook::methodLoad(tThreadData* td, qshort) {
    EXTfldval path;
    if (!readPathParam(td, path)) return ERR_BAD_PARAMS;
    // The book is replaced before loading, so bookType decides which kind of book reads the file.
    // A failed load therefore leaves a new, empty book, not the previous one.
    initialize();
    if (!book) {
        td->errorDetail = kDependencyError;
        return ERR_METHOD_FAILED;
    }
    const std::wstring file = ZuvanTools::getWStringFromEXTFldVal(path);
    // A failed load is reported as a false result with RESULT_OK, not as an error code.
    ZuvanTools::addBoolResult(td, book->load(file.c_str(), nullptr));
    return RESULT_OK;
}

qlong NVObjWorkbook::methodSave(tThreadData* td, qshort) {
    EXTfldval path;
    if (!readPathParam(td, path)) return ERR_BAD_PARAMS;
    const std::wstring file = ZuvanTools::getWStringFromEXTFldVal(path);
    ZuvanTools::addBoolResult(td, book->save(file.c_str(), false));
    return RESULT_OK;
}

qlong NVObjWorkbook::methodLoadRaw(tThreadData* td, qshort) {
    EXTfldval data;
    if (!ZuvanTools::getParamVar(td, 1, data)) return ERR_BAD_PARAMS;
    const qlong length = data.getBinLen();
    // Empty data is refused before initialize(), so the current book survives this failure.
    if (length <= 0) {
        td->errorDetail = "No data in parameter";
        return ERR_BAD_PARAMS;
    }
    initialize();
    if (!book) {
        td->errorDetail = kDependencyError;
        return ERR_METHOD_FAILED;
    }
    std::vector<qbyte> bytes(static_cast<std::size_t>(length));
    qlong copied = 0;
    data.getBinary(length, bytes.data(), copied);
    // A copied count outside 0 to length becomes 0, so the kit never reads beyond the buffer.
    if (copied < 0 || copied > length) copied = 0;
    const bool loaded =
        book->loadRaw(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(copied), -1, -1, -1);
    ZuvanTools::addBoolResult(td, loaded);
    return RESULT_OK;
}

qlong NVObjWorkbook::methodSaveRaw(tThreadData* td, qshort) {
    EXTfldval target;
    if (!ZuvanTools::getParamVar(td, 1, target)) return ERR_BAD_PARAMS;
    const char* image = nullptr;
    unsigned size = 0;
    const bool saved = book->saveRaw(&image, &size);
    if (saved && (!image || size == 0)) {
        // A success without an image would silently lose the caller's work.
        td->errorDetail = "No data read from file";
        return ERR_METHOD_FAILED;
    }
    if (saved) {
        // The kit keeps its image; the value gets its own copy.
        target.setBinary(fftBinary, reinterpret_cast<const qbyte*>(image), static_cast<qlong>(size), 255);
        // Parameter 1 is marked as changed so the host writes the binary back to the caller's
        // variable.
        ECOsetParameterChanged(td->callInfo, 1);
    }
    ZuvanTools::addBoolResult(td, saved);
    return RESULT_OK;
}
