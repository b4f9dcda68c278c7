// Writes a zip archive into memory, one entry at a time: each part is
// deflated whole (libdeflate has no streaming interface, and libzip would
// deflate a second time with zlib), then framed with its local header, and
// the central directory closes the archive. No zip64: an archive that would
// need it is refused.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deflate.h"

namespace kit::xlsx {

class ZipWriter {
public:
    ZipWriter(std::vector<unsigned char>& out, int level);

    // False with a reason when the archive would pass the zip limits.
    bool add(std::string_view name, std::string_view data, std::string& error);
    bool finish(std::string& error);

private:
    struct Entry {
        std::string name;
        std::uint32_t crc, compressedSize, size, offset;
        std::uint16_t method;
    };
    void put16(std::uint32_t v);
    void put32(std::uint32_t v);

    std::vector<unsigned char>& out_;
    Deflater deflater_;
    std::vector<Entry> entries_;
};

}  // namespace kit::xlsx
