/*
 * Builds a PNG image in memory from a computed colour gradient. It first lays out one scanline per
 * row of raw RGB bytes, deflates them with zlib, and then wraps the result in the PNG signature
 * and the IHDR, IDAT and IEND chunks. putChunk frames each chunk with its big-endian length, type,
 * data and a CRC-32 over type and data. Sizes outside 1 to 4096 on either side throw before any
 * work is done.
 */
#include "GradientPng.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace demo {

namespace {

// Most significant byte first: 32 becomes 00 00 00 20.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Length, type, data and the CRC over type and data.
void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The offset of the type is kept so that the CRC covers type and data but not the length in
    // front of them.
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> gradientPng(int width, int height) {
    // At the 4096 x 4096 limit the raw buffer is 4096 * (1 + 3 * 4096) = 50,335,744 bytes.
    if (width < 1 || height < 1 || width > 4096 || height > 4096) {
        throw std::invalid_argument("gradientPng: size out of range");
    }
    // Each scanline: filter byte 0 (none), then RGB triples.
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * width));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            // For width 32, x = 0 gives red 0 and x = 31 gives 255 * 31 / 31 = 255; a width of 1
            // divides by 1 instead of 0.
            raw.push_back(static_cast<std::uint8_t>(255 * x / (width > 1 ? width - 1 : 1)));
            raw.push_back(96);
            raw.push_back(static_cast<std::uint8_t>(255 * y / (height > 1 ? height - 1 : 1)));
        }
    }
    // compressBound gives the worst-case output size; compress2 then lowers packedSize to the
    // actual length, which the resize below keeps.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
        throw std::runtime_error("gradientPng: zlib compression failed");
    }
    packed.resize(packedSize);

    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit depth, RGB, deflate, no filter, no interlace

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    // IEND carries no data, so its length field is 0.
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace demo
