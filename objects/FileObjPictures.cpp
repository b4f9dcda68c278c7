// Pictures added to the book from files and from binary values.
#include <boost/format.hpp>
#include <vector>

#include "FileObj.h"
#include "PathParam.h"
#include "ResultCodes.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

qlong NVObjWorkbook::methodAddPicture(tThreadData* td, qshort) {
    EXTfldval path;
    if (!readPathParam(td, path)) return ERR_BAD_PARAMS;
    const int id = book->addPicture(ZuvanTools::getWStringFromEXTFldVal(path).c_str());
    // The id is put in the result before it is checked, so a failed add still returns -1 alongside
    // the error detail.
    ZuvanTools::addIntResult(td, id);
    if (id == -1) {
        td->errorDetail = (boost::format("Unable to add picture: \"%s\".  Error: %s") %
                           ZuvanTools::getStringFromEXTFldVal(path) % kitError())
                              .str();
        return ERR_METHOD_FAILED;
    }
    return RESULT_OK;
}

qlong NVObjWorkbook::methodAddPictureRaw(tThreadData* td, qshort) {
    EXTfldval data;
    if (!ZuvanTools::getParamVar(td, 1, data)) return ERR_BAD_PARAMS;
    const qlong length = data.getBinLen();
    // A missing or empty binary value is refused before any buffer is made.
    if (length <= 0) {
        td->errorDetail = "No binary data in parameter";
        return ERR_BAD_PARAMS;
    }
    int id = -1;
    {
        // The bytes live only inside this block, so the buffer is freed once the kit call returns.
        std::vector<qbyte> bytes(static_cast<std::size_t>(length));
        qlong copied = 0;
        data.getBinary(length, bytes.data(), copied);
        // A copied count outside 0..length is read as zero, so the kit is never told to read past
        // the buffer: 12 bytes reported and 20 copied would pass 0.
        if (copied < 0 || copied > length) copied = 0;
        id = book->addPicture2(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(copied));
    }
    ZuvanTools::addIntResult(td, id);
    if (id == -1) {
        td->errorDetail = (boost::format("Unable to add picture from binary.  Error: %s") % kitError()).str();
        return ERR_METHOD_FAILED;
    }
    return RESULT_OK;
}
