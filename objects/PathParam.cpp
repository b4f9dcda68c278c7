#include "PathParam.h"

#include <boost/format.hpp>
#include <string>

#include "ZuvanTools.h"

bool readPathParam(ZuvanTools::tThreadData* td, EXTfldval& path) {
    if (!ZuvanTools::getParamVar(td, 1, path)) return false;
    // The detail quotes the path as given, before conversion.
    const std::string original = ZuvanTools::getStringFromEXTFldVal(path);
    // Cut at a NUL, a path would name another file.
    if (!ZuvanTools::fitsCString(ZuvanTools::getWStringFromEXTFldVal(path))) {
        td->errorDetail = (boost::format("Path holds a NUL character: \"%s\"") % original).str();
        return false;
    }
    if (!ZuvanTools::ensurePosixPath(path)) {
        td->errorDetail = (boost::format("Unable to convert HFS Path to Posix: \"%s\"") % original).str();
        return false;
    }
    return true;
}
