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

bool Deflater::compress(const void* data, std::size_t size, std::string& out) {
    if (!compressor_) compressor_ = libdeflate_alloc_compressor(level_);
    auto* c = static_cast<libdeflate_compressor*>(compressor_);
    if (!c) return false;
    out.resize(libdeflate_deflate_compress_bound(c, size));
    std::size_t n = libdeflate_deflate_compress(c, data, size, out.data(), out.size());
    if (n == 0 && size != 0) return false;
    out.resize(n);
    return true;
}

std::uint32_t crc32Of(const void* data, std::size_t size) { return libdeflate_crc32(0, data, size); }

#else

Deflater::Deflater(int level) : level_(level) {}
Deflater::~Deflater() = default;

bool Deflater::compress(const void* data, std::size_t size, std::string& out) {
    z_stream zs{};
    if (deflateInit2(&zs, level_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out.resize(deflateBound(&zs, size));
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    zs.avail_in = static_cast<uInt>(size);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return rc == Z_STREAM_END;
}

std::uint32_t crc32Of(const void* data, std::size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* p = static_cast<const Bytef*>(data);
    while (size > 0) {
        auto chunk = static_cast<uInt>(size > UINT_MAX ? UINT_MAX : size);
        crc = crc32(crc, p, chunk);
        p += chunk;
        size -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

#endif

}  // namespace kit::xlsx
