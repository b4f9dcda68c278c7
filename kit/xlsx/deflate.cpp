/*
 * Compresses a part to raw deflate and computes its CRC-32, in one of two builds. With
 * KIT_HAVE_LIBDEFLATE, one compressor is created on the first bound call and reused by every later
 * compress, so bound must come before compress, which otherwise returns 0. Without it, each
 * compress call sets up and ends its own zlib stream.
 */
#include "deflate.h"

#include <zlib.h>

#include <climits>
#ifdef KIT_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace kit::xlsx {

#ifdef KIT_HAVE_LIBDEFLATE

Deflater::Deflater(int level) : level_(level) {}

Deflater::~Deflater() {
    if (compressor_) libdeflate_free_compressor(static_cast<libdeflate_compressor*>(compressor_));
}

std::size_t Deflater::bound(std::size_t size) {
    // If allocation fails, bound returns 0 and later compress calls also return 0.
    if (!compressor_) compressor_ = libdeflate_alloc_compressor(level_);
    auto* c = static_cast<libdeflate_compressor*>(compressor_);
    return c ? libdeflate_deflate_compress_bound(c, size) : 0;
}

std::size_t Deflater::compress(const void* data, std::size_t size, void* out, std::size_t capacity) {
    auto* c = static_cast<libdeflate_compressor*>(compressor_);
    return c ? libdeflate_deflate_compress(c, data, size, out, capacity) : 0;
}

std::uint32_t crc32Of(const void* data, std::size_t size) {
    return libdeflate_crc32(0, data, size);
}

#else

Deflater::Deflater(int level) : level_(level) {}
Deflater::~Deflater() = default;

std::size_t Deflater::bound(std::size_t size) {
    // This is a fixed margin over the input; for example, 100000 bytes allow 100164.
    return size + size / 1000 + 64;
}

std::size_t Deflater::compress(const void* data, std::size_t size, void* out, std::size_t capacity) {
    z_stream zs{};
    // Negative window bits select raw deflate with no zlib header or trailer, as a zip entry
    // needs.
    if (deflateInit2(&zs, level_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    zs.avail_in = static_cast<uInt>(size);
    zs.next_out = static_cast<Bytef*>(out);
    zs.avail_out = static_cast<uInt>(capacity);
    int rc = deflate(&zs, Z_FINISH);
    std::size_t n = zs.total_out;
    deflateEnd(&zs);
    // Any result short of Z_STREAM_END, such as output that does not fit in capacity, gives 0
    // rather than a partial size.
    return rc == Z_STREAM_END ? n : 0;
}

std::uint32_t crc32Of(const void* data, std::size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* p = static_cast<const Bytef*>(data);
    while (size > 0) {
        // zlib's crc32 takes a uInt length, so larger inputs are fed in chunks of at most UINT_MAX
        // bytes.
        auto chunk = static_cast<uInt>(size > UINT_MAX ? UINT_MAX : size);
        crc = crc32(crc, p, chunk);
        p += chunk;
        size -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

#endif

}  // namespace kit::xlsx
