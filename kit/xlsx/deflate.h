// Raw deflate of a whole part and the CRC-32 the zip container needs, through
// libdeflate when it is available (faster and smaller than zlib at equal
// levels), else zlib.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kit::xlsx {

class Deflater {
public:
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Replaces out with the raw deflate stream of data; false when out of memory.
    bool compress(const void* data, std::size_t size, std::string& out);

private:
    int level_;
    void* compressor_ = nullptr;
};

std::uint32_t crc32Of(const void* data, std::size_t size);

}  // namespace kit::xlsx
