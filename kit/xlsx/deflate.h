// Raw deflate of a whole part and the CRC-32 the zip container needs, through
// libdeflate when it is available (faster and smaller than zlib at equal
// levels), else zlib.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kit::xlsx {

class Deflater {
public:
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Largest output compress can produce for size bytes.
    std::size_t bound(std::size_t size);
    // Deflates data into out (capacity bytes); the compressed size, or 0
    // when it does not fit or memory runs out.
    std::size_t compress(const void* data, std::size_t size, void* out, std::size_t capacity);

private:
    int level_;
    void* compressor_ = nullptr;
};

std::uint32_t crc32Of(const void* data, std::size_t size);

}  // namespace kit::xlsx
