/*
 * Converts book pictures to blip records and back. makeBlip chooses the store type, record type
 * and instance, and the bytes that go before the data. It also trims the file headers that the
 * blip does not keep. pictureFromBlip takes a blip body, skips its identifiers, and rebuilds the
 * bitmap file header or the WMF placeable header as needed.
 */
#include "picture_blips.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "byte_io.h"
#include "escher.h"

namespace kit::xls {
namespace {

using namespace escher;

constexpr uint8_t kStoreEmf = 2, kStoreWmf = 3, kStoreJpeg = 5, kStorePng = 6, kStoreDib = 7;
constexpr uint16_t kInstEmf = 0x3D4, kInstWmf = 0x216, kInstJpeg = 0x46A, kInstPng = 0x6E0, kInstDib = 0x7A8;
constexpr uint8_t kUncompressed = 0xFE;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr double kEmuPerInch = 914400;

// Little-endian reads, signed.
int32_t i32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
int16_t i16(const uint8_t* p) {
    return int16_t(p[0] | (p[1] << 8));
}

int32_t clampInt(int64_t v) {
    return int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v)));
}

// 34 bytes: size, four bounds, frame width and height, size again, compression byte and filter
// byte. pictureFromBlip expects the compression byte at offset 32 and the data after byte 34.
std::vector<uint8_t> metafileHeader(size_t size, int32_t l, int32_t t, int32_t r, int32_t b, int32_t cx,
                                    int32_t cy) {
    std::vector<uint8_t> h;
    ByteWriter w(h);
    w.u32(uint32_t(size));
    for (int32_t v : {l, t, r, b}) w.u32(uint32_t(v));
    w.u32(uint32_t(cx));
    w.u32(uint32_t(cy));
    w.u32(uint32_t(size));
    w.u8(kUncompressed);
    w.u8(0xFE);
    return h;
}

}  // namespace

bool makeBlip(libxl::PictureType type, const uint8_t* data, size_t size, Blip& out) {
    out.data = data;
    out.size = size;
    // Bitmap blips get one tag byte before the data; pictureFromBlip skips that byte after the
    // identifiers.
    out.header.assign(1, 0xFF);  // tag of bitmap blips
    switch (type) {
        case libxl::PICTURETYPE_PNG:
            out.storeType = kStorePng, out.recordType = kBlipPng, out.instance = kInstPng;
            return true;
        case libxl::PICTURETYPE_JPEG:
            out.storeType = kStoreJpeg, out.recordType = kBlipJpeg, out.instance = kInstJpeg;
            return true;
        case libxl::PICTURETYPE_DIB:
            // The 14-byte BMP file header, starting "BM", is dropped; pictureFromBlip rebuilds it.
            if (size <= 14 || data[0] != 'B' || data[1] != 'M') return false;
            out.storeType = kStoreDib, out.recordType = kBlipDib, out.instance = kInstDib;
            out.data = data + 14;
            out.size = size - 14;
            return true;
        case libxl::PICTURETYPE_EMF: {
            if (size < 40) return false;
            // Bounds in device units; the frame in hundredths of a millimetre (360 EMU each).
            int32_t cx = clampInt((int64_t(i32(data + 32)) - i32(data + 24)) * 360);
            int32_t cy = clampInt((int64_t(i32(data + 36)) - i32(data + 28)) * 360);
            out.storeType = kStoreEmf, out.recordType = kBlipEmf, out.instance = kInstEmf;
            out.header =
                metafileHeader(size, i32(data + 8), i32(data + 12), i32(data + 16), i32(data + 20), cx, cy);
            return true;
        }
        case libxl::PICTURETYPE_WMF: {
            int32_t l = 0, t = 0, r = 0, b = 0, cx = 0, cy = 0;
            // With a placeable header, its bounds and units per inch fill the frame: r-l = 1440 at
            // 1440 per inch gives 914400 EMU. The 22 header bytes are then dropped; without one,
            // bounds and frame stay zero.
            if (size >= 22 && uint32_t(i32(data)) == kPlaceableKey) {
                l = i16(data + 6), t = i16(data + 8), r = i16(data + 10), b = i16(data + 12);
                int inch = uint16_t(i16(data + 14));
                if (inch > 0) {
                    cx = clampInt(int64_t((r - l) * kEmuPerInch / inch));
                    cy = clampInt(int64_t((b - t) * kEmuPerInch / inch));
                }
                data += 22;
                size -= 22;
                out.data = data;
                out.size = size;
            }
            out.storeType = kStoreWmf, out.recordType = kBlipWmf, out.instance = kInstWmf;
            out.header = metafileHeader(size, l, t, r, b, cx, cy);
            return true;
        }
        default:
            return false;
    }
}

std::vector<uint8_t> pictureFromBlip(uint16_t recordType, unsigned instance, const uint8_t* body,
                                     size_t size) {
    // One identifier, or two for the instances marked with the low bit.
    size_t uids = (instance & 1) ? 32 : 16;
    std::vector<uint8_t> out;
    switch (recordType) {
        case kBlipPng:
        case kBlipJpeg:
        case kBlipTiff:
            if (size > uids + 1) out.assign(body + uids + 1, body + size);
            return out;
        case kBlipDib: {
            if (size <= uids + 1 + 16) return out;
            const uint8_t* dib = body + uids + 1;
            size_t n = size - uids - 1;
            uint32_t headerSize = uint32_t(i32(dib));
            if (headerSize > n) return out;
            uint32_t palette = 0;
            // Core headers use 3-byte palette entries. Info headers use 4-byte entries counted
            // from the used colours (at most 256) or the bit depth, plus masks for compressions 3
            // and 6. An 8-bit 40-byte header with no used count gives offset 14+40+1024 = 1078.
            if (headerSize == 12) {
                unsigned bits = uint16_t(i16(dib + 10));
                palette = bits >= 1 && bits <= 8 ? (1u << bits) * 3 : 0;
            } else if (headerSize >= 40 && n >= 40) {
                unsigned bits = uint16_t(i16(dib + 14));
                uint32_t compression = uint32_t(i32(dib + 16)), used = uint32_t(i32(dib + 32));
                uint32_t colors = used                     ? std::min<uint32_t>(used, 256)
                                  : bits >= 1 && bits <= 8 ? (1u << bits)
                                                           : 0;
                uint32_t masks = headerSize == 40 ? (compression == 3 ? 12 : compression == 6 ? 16 : 0) : 0;
                palette = colors * 4 + masks;
            } else {
                return out;
            }
            ByteWriter w(out);
            w.u8('B');
            w.u8('M');
            w.u32(uint32_t(14 + n));
            w.u32(0);
            w.u32(14 + headerSize + palette);
            w.bytes(dib, n);
            return out;
        }
        case kBlipEmf:
        case kBlipWmf: {
            if (size < uids + 34) return out;
            const uint8_t* h = body + uids;
            if (h[32] != kUncompressed) return out;  // deflated metafiles are not read
            const uint8_t* data = h + 34;
            size_t n = size - uids - 34;
            if (recordType == kBlipEmf) {
                out.assign(data, data + n);
                return out;
            }
            // Give the WMF back its placeable header, rebuilt from the bounds.
            int32_t l = i32(h + 4), t = i32(h + 8), r = i32(h + 12), b = i32(h + 16), cx = i32(h + 20);
            // Reverses makeBlip's frame: r-l = 1440 with cx 914400 gives 1440 units per inch;
            // outside 1 to 65535 the metafile is returned without a placeable header.
            double units = cx > 0 ? (double(r) - l) * kEmuPerInch / cx : 0;
            if (!(units >= 1 && units <= 65535)) {
                out.assign(data, data + n);
                return out;
            }
            uint16_t inch = uint16_t(std::lround(units));
            out.reserve(22 + n);
            ByteWriter w(out);
            w.u32(kPlaceableKey);
            w.u16(0);
            for (int32_t v : {l, t, r, b}) w.u16(uint16_t(v));
            w.u16(inch);
            w.u32(0);
            uint16_t sum = 0;
            // The checksum is the XOR of the header's first ten 16-bit words.
            for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(out[i] | (out[i + 1] << 8));
            w.u16(sum);
            w.bytes(data, n);
            return out;
        }
        default:
            return out;
    }
}

}  // namespace kit::xls
