// The error-type table: host error codes 1-8 and the kit's error types (the
// BIFF error codes, 0xFF for none).
#include "CellObj.h"

std::map<qlong, libxl::ErrorType> NVObjCell::errorTypeLookup;
std::map<libxl::ErrorType, qlong> NVObjCell::zuvanErrorTypeLookup;

namespace {

const libxl::ErrorType kErrorTypes[] = {
    libxl::ERRORTYPE_NULL, libxl::ERRORTYPE_DIV_0, libxl::ERRORTYPE_VALUE, libxl::ERRORTYPE_REF,
    libxl::ERRORTYPE_NAME, libxl::ERRORTYPE_NUM,   libxl::ERRORTYPE_NA,    libxl::ERRORTYPE_NOERROR,
};

}  // namespace

void NVObjCell::buildErrorTypeLookup() {
    if (!errorTypeLookup.empty()) return;
    qlong host = 1;
    for (libxl::ErrorType kit : kErrorTypes) errorTypeLookup[host++] = kit;
    for (const auto& entry : errorTypeLookup) zuvanErrorTypeLookup[entry.second] = entry.first;
}

qlong NVObjCell::getZuvanErrorType(libxl::ErrorType kitError) {
    buildErrorTypeLookup();
    auto found = zuvanErrorTypeLookup.find(kitError);
    return found == zuvanErrorTypeLookup.end() ? 0 : found->second;
}
