/*
 * Gives each libxl picture type a file extension and content type for the package, and turns
 * picture bytes into the bytes stored as media. Only a device-independent bitmap without a "BM"
 * mark is changed: it gets a 14-byte BMP file header whose pixel offset is worked out from its
 * info header.
 */
#include "media.h"

#include <cstdint>

namespace kit::xlsx {

const MediaType kMediaTypes[7] = {
    {libxl::PICTURETYPE_PNG, "png", "image/png"},   {libxl::PICTURETYPE_JPEG, "jpeg", "image/jpeg"},
    {libxl::PICTURETYPE_GIF, "gif", "image/gif"},   {libxl::PICTURETYPE_WMF, "wmf", "image/x-wmf"},
    {libxl::PICTURETYPE_DIB, "bmp", "image/bmp"},   {libxl::PICTURETYPE_EMF, "emf", "image/x-emf"},
    {libxl::PICTURETYPE_TIFF, "tiff", "image/tiff"}};

// Searches the seven entries in order and returns null when none has this type.
const MediaType* mediaTypeOf(libxl::PictureType type) {
    for (const MediaType& m : kMediaTypes)
        if (m.type == type) return &m;
    return nullptr;
}

namespace {

// Reads four bytes as an unsigned little-endian value.
std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string mediaBytes(libxl::PictureType type, const char* data, unsigned size) {
    // Other types, data under 16 bytes, and data that already starts as a BMP file are stored
    // unchanged.
    if (type != libxl::PICTURETYPE_DIB || size < 16 || (data[0] == 'B' && data[1] == 'M'))
        return std::string(data, size);
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    std::uint32_t headerSize = le32(p);
    std::uint32_t colors = 0;
    std::uint32_t masks = 0;
    if (headerSize >= 40 && size >= 40) {
        unsigned bitCount = p[14] | (p[15] << 8);
        std::uint32_t compression = le32(p + 16);
        colors = le32(p + 32);
        // A zero palette count at 8 bits or fewer means a full palette. At 8 bits that is 256
        // entries of 4 bytes, so with a 40-byte header the pixels start at 14 + 40 + 1024 = 1078.
        if (colors == 0 && bitCount <= 8) colors = 1u << bitCount;
        if (headerSize == 40 && (compression == 3 || compression == 6)) masks = compression == 3 ? 12 : 16;
        colors *= 4;
    } else if (headerSize == 12) {
        unsigned bitCount = p[10] | (p[11] << 8);
        colors = bitCount <= 8 ? (1u << bitCount) * 3 : 0;
    }
    std::uint64_t offset = 14ull + headerSize + masks + colors;
    // An offset past the end of the data falls back to just after the file header.
    if (offset > 14ull + size) offset = 14;
    std::string out = "BM";
    put32(out, size + 14);
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(offset));
    out.append(data, size);
    return out;
}

}  // namespace kit::xlsx
