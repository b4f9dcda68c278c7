// Reading with explicit limits, for callers (and tests) that need tighter
// bounds than the codec's defaults.
#pragma once
#include <cstdint>

#include "../codec.h"
#include "zip_reader.h"

namespace kit::xlsx {

struct PackageLimits {
    ZipLimits zip;
    // Cells of one worksheet. Above what the writer can produce: a part of a
    // zip without zip64 holds under 4 GiB, and the shortest cell it writes
    // (<c r="A1" s="0"/>) takes 17 bytes, so under 253 million cells. At 16
    // bytes a cell the model holds this many in 4 GiB.
    std::uint64_t maxSheetCells = 1ull << 28;
};

bool readPackage(model::BookImport& book, const unsigned char* data, std::size_t size, const ReadRange& range,
                 const PackageLimits& limits, std::string& error);

}  // namespace kit::xlsx
