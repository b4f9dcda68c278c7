/*
 * Recognises a picture from its leading bytes and reads its width and height from that format's
 * own header. inspectPicture tests the signatures in a fixed order and hands the buffer to one
 * reader per format. Each reader returns the type even when it finds no size, leaving width and
 * height 0. Bytes gives big- and little-endian reads, and its has() guards offsets before the
 * reads that depend on them. Every size passes through clampSize.
 */
#include "model/picture_info.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kit::model {

namespace {

struct Bytes {
    const unsigned char* p;
    std::size_t n;
    // Tests at first and then len against what remains after at, so no sum is formed that could
    // wrap.
    bool has(std::size_t at, std::size_t len) const { return at <= n && len <= n - at; }
    std::uint32_t be16(std::size_t at) const { return (p[at] << 8) | p[at + 1]; }
    std::uint32_t be32(std::size_t at) const { return (be16(at) << 16) | be16(at + 2); }
    std::uint32_t le16(std::size_t at) const { return p[at] | (p[at + 1] << 8); }
    std::uint32_t le32(std::size_t at) const { return le16(at) | (le16(at + 2) << 16); }
    bool starts(const char* magic, std::size_t len) const {
        return n >= len && std::memcmp(p, magic, len) == 0;
    }
};

// For example, -640 becomes 640, and 2000000 becomes 0, the same as a header that gives no size.
int clampSize(long long v) {
    if (v < 0) v = -v;
    return v > 1000000 ? 0 : static_cast<int>(v);
}

PictureInfo png(const Bytes& b) {
    PictureInfo info{libxl::PICTURETYPE_PNG};
    // Width and height are the first two fields of the IHDR chunk, big-endian at 16 and 20, after
    // the 8-byte signature and the chunk's length and type.
    if (b.has(16, 8)) {
        info.width = clampSize(b.be32(16));
        info.height = clampSize(b.be32(20));
    }
    return info;
}

PictureInfo jpeg(const Bytes& b) {
    PictureInfo info{libxl::PICTURETYPE_JPEG};
    // Starts past the SOI marker and walks the segments: FF, a marker byte and, for most markers,
    // a big-endian length that counts its own two bytes.
    std::size_t at = 2;
    while (b.has(at, 4)) {
        if (b.p[at] != 0xFF) break;
        unsigned marker = b.p[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // SOI, TEM and RST0-RST7 carry no length, so only their two marker bytes are skipped.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        std::size_t length = b.be16(at + 2);
        // The SOF markers C0-CF, leaving out C4, C8 and CC; the payload holds the precision at
        // at+4, then the height and width.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && b.has(at + 5, 4)) {
            info.height = clampSize(b.be16(at + 5));
            info.width = clampSize(b.be16(at + 7));
            break;
        }
        // EOI or SOS ends the search, and so does a length below 2, which would not move past the
        // segment.
        if (marker == 0xD9 || marker == 0xDA || length < 2) break;
        at += 2 + length;
    }
    return info;
}

PictureInfo gif(const Bytes& b) {
    PictureInfo info{libxl::PICTURETYPE_GIF};
    // The logical screen size, little-endian, directly after the 6-byte signature.
    if (b.has(6, 4)) {
        info.width = clampSize(b.le16(6));
        info.height = clampSize(b.le16(8));
    }
    return info;
}

PictureInfo bmp(const Bytes& b) {
    PictureInfo info{libxl::PICTURETYPE_DIB};
    if (!b.has(14, 4)) return info;
    // The DIB header size decides the layout: 12 means 16-bit sizes; 40 or more means signed
    // 32-bit sizes. There a negative height (rows top-down) comes out as its magnitude.
    std::uint32_t header = b.le32(14);
    if (header == 12 && b.has(18, 4)) {
        info.width = clampSize(b.le16(18));
        info.height = clampSize(b.le16(20));
    } else if (header >= 40 && b.has(18, 8)) {
        info.width = clampSize(static_cast<std::int32_t>(b.le32(18)));
        info.height = clampSize(static_cast<std::int32_t>(b.le32(22)));
    }
    return info;
}

PictureInfo wmf(const Bytes& b) {
    PictureInfo info{libxl::PICTURETYPE_WMF};
    // Only a placeable header gives a size: a box in logical units and units per inch.
    if (b.le32(0) == 0x9AC6CDD7u && b.has(6, 10)) {
        auto s16 = [&](std::size_t at) { return static_cast<std::int16_t>(b.le16(at)); };
        long long width = static_cast<long long>(s16(10)) - s16(6);
        long long height = static_cast<long long>(s16(12)) - s16(8);
        std::uint32_t inch = b.le16(14);
        if (inch > 0) {
            // For example, a box 1440 units wide at 1440 units per inch gives 1440*96/1440 = 96
            // pixels.
            info.width = clampSize(width * 96 / inch);
            info.height = clampSize(height * 96 / inch);
        }
    }
    return info;
}

PictureInfo emf(const Bytes& b) {
    PictureInfo info{libxl::PICTURETYPE_EMF};
    // Bounds in device pixels, inclusive.
    auto s32 = [&](std::size_t at) { return static_cast<long long>(static_cast<std::int32_t>(b.le32(at))); };
    // The bounds are left, top, right and bottom at offsets 8 to 20; for example, left 0 and right
    // 99 give 100 pixels.
    info.width = clampSize(s32(16) - s32(8) + 1);
    info.height = clampSize(s32(20) - s32(12) + 1);
    return info;
}

PictureInfo tiff(const Bytes& b) {
    PictureInfo info{libxl::PICTURETYPE_TIFF};
    bool little = b.p[0] == 'I';
    auto u16 = [&](std::size_t at) { return little ? b.le16(at) : b.be16(at); };
    auto u32 = [&](std::size_t at) { return little ? b.le32(at) : b.be32(at); };
    std::size_t ifd = u32(4);
    if (!b.has(ifd, 2)) return info;
    std::size_t entries = u16(ifd);
    for (std::size_t i = 0; i < entries && b.has(ifd + 2 + i * 12, 12); ++i) {
        std::size_t at = ifd + 2 + i * 12;
        unsigned tag = u16(at), type = u16(at + 2);
        // Type 3 (SHORT) keeps its value in the first two bytes of the value field; anything else
        // is read as 32 bits. Tags 256 and 257 are the image width and length.
        std::uint32_t value = type == 3 ? u16(at + 8) : u32(at + 8);
        if (tag == 256) info.width = clampSize(value);
        if (tag == 257) info.height = clampSize(value);
    }
    return info;
}

}  // namespace

PictureInfo inspectPicture(const unsigned char* data, std::size_t size) {
    Bytes b{data, size};
    // Eight bytes cover the longest signature and the unguarded reads of the first words.
    if (!data || size < 8) return {};
    if (b.starts("\x89PNG\r\n\x1a\n", 8)) return png(b);
    if (b.p[0] == 0xFF && b.p[1] == 0xD8 && b.p[2] == 0xFF) return jpeg(b);
    if (b.starts("GIF87a", 6) || b.starts("GIF89a", 6)) return gif(b);
    if (b.starts("BM", 2) && size >= 26) return bmp(b);
    if (b.starts("II*\0", 4) || b.starts("MM\0*", 4)) return tiff(b);
    // An EMF header record: type 1 at offset 0 and a fixed signature word at offset 40.
    if (size >= 44 && b.le32(0) == 1 && b.le32(40) == 0x464D4520u) return emf(b);
    if (b.le32(0) == 0x9AC6CDD7u && size >= 22) return wmf(b);
    // A WMF without a placeable header: METAHEADER type 1 or 2, header size 9 words.
    if (size >= 18 && (b.le16(0) == 1 || b.le16(0) == 2) && b.le16(2) == 9) return wmf(b);
    return {};
}

}  // namespace kit::model
