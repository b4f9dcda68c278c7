// The per-message call context: the host's call information, the name of the
// running method and the detail text of its failure. Lives for one message.
#pragma once
#include <string>

#include "extcompinfo.h"

namespace ZuvanTools {

struct tThreadData {
    explicit tThreadData(EXTCompInfo* info) : callInfo(info) {}

    EXTCompInfo* callInfo;    // not owned
    std::string methodName;   // UTF-8, such as "$cell"
    std::string errorDetail;  // UTF-8
};

}  // namespace ZuvanTools
