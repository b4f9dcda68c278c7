// Result codes of method handlers. 2, 1, 0 and -1 report nothing; every other
// code is reported through the object's error instance.
#pragma once
#include "exttypes.h"

enum ResultCode : qlong {
    RESULT_OK = 2,               // done, with or without a result value
    RESULT_DONE = 1,             // done
    RESULT_NOTHING = 0,          // nothing to report (also an unknown method id)
    RESULT_QUIET = -1,           // nothing to report
    ERR_METHOD_FAILED = -2,      // "Method failed."
    ERR_BAD_METHOD = -101,       // "Invalid method called. Internal method index error."
    ERR_BAD_PARAMS = -102,       // "Invalid parameters"
    ERR_NO_MEMORY = -103,        // "Out of memory."
    ERR_NOT_SUPPORTED = -104,    // "The feature is not supported"
    ERR_BAD_CALCULATION = -105,  // "Calculation is invalid"
    ERR_NOT_IMPLEMENTED = -999,  // "Feature not implemented."
};

// The shared message of every reported code; any other code has none.
struct ResultMessage {
    qlong code;
    const char* text;
};

constexpr ResultMessage kResultMessages[] = {
    {ERR_METHOD_FAILED, "Method failed."},
    {ERR_BAD_METHOD, "Invalid method called. Internal method index error."},
    {ERR_BAD_PARAMS, "Invalid parameters"},
    {ERR_NO_MEMORY, "Out of memory."},
    {ERR_NOT_SUPPORTED, "The feature is not supported"},
    {ERR_BAD_CALCULATION, "Calculation is invalid"},
    {ERR_NOT_IMPLEMENTED, "Feature not implemented."},
};

// True for the codes that are reported.
inline bool isReportedCode(qlong code) {
    return code < -1 || code > 2;
}

// Detail text of every object that lacks its book or kit object.
constexpr const char* kDependencyError = "Internal Error.  Object dependencies are not setup.";
