// Reading with explicit limits, for callers (and tests) that need tighter
// bounds than the codec's defaults.
#pragma once
#include "../codec.h"
#include "zip_reader.h"

namespace kit::xlsx {

bool readPackage(libxl::Book& book, const unsigned char* data, std::size_t size, const ReadRange& range,
                 const ZipLimits& limits, std::string& error);

}  // namespace kit::xlsx
