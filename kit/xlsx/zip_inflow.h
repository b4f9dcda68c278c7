// One part of an open archive, inflated chunk by chunk with the archive's
// limits applied as the bytes arrive.
#pragma once
#include <zip.h>

#include <cstdint>
#include <string>

#include "zip_reader.h"

namespace kit::xlsx {

class ZipReader::Inflow {
public:
    Inflow(ZipReader& zip, const std::string& part, std::uint64_t maxBytes);
    ~Inflow();
    Inflow(const Inflow&) = delete;
    Inflow& operator=(const Inflow&) = delete;

    bool open(std::string& error);
    // Bytes read into buffer: the count, 0 at the end, -1 on a fault (error set).
    long long pull(char* buffer, std::size_t capacity, std::string& error);
    // The inflated size the archive declares; 0 when unknown.
    std::uint64_t declaredSize() const { return declared_; }

private:
    ZipReader& zip_;
    std::string part_;
    std::uint64_t maxBytes_;
    zip_file_t* file_ = nullptr;
    std::uint64_t declared_ = 0, total_ = 0;
    std::uint64_t consumedBefore_ = 0;  // the archive's bytes read before the part's first
};

}  // namespace kit::xlsx
