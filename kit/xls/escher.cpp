/*
 * Writes and walks the headers of Office drawing records. putHeader packs the version into the low
 * 4 bits and the instance into the upper 12 bits of the first 16-bit word, then adds the type and
 * a 32-bit length. Its returned offset lets patchLength later set that length to the bytes written
 * after the 8-byte header. walk reads the headers one after another and descends into containers,
 * recursing into a container only while depth is below kMaxDepth.
 */
#include "escher.h"

#include <algorithm>

namespace kit::xls::escher {

size_t putHeader(ByteWriter& w, unsigned version, unsigned instance, uint16_t type, uint32_t length) {
    size_t at = w.size();
    w.u16((version & 0xF) | ((instance & 0xFFF) << 4));
    w.u16(type);
    w.u32(length);
    return at;
}

void patchLength(ByteWriter& w, size_t header) {
    w.patch32(header + 4, uint32_t(w.size() - header - 8));
}

namespace {

constexpr int kMaxDepth = 16;

void walkRange(const uint8_t* data, size_t begin, size_t end, int depth,
               const std::function<void(const Header&, int)>& visit) {
    size_t pos = begin;
    while (pos + 8 <= end) {
        ByteReader in(data + pos, 8);
        uint16_t vi = in.u16();
        Header h;
        h.version = vi & 0xF;
        h.instance = vi >> 4;
        h.type = in.u16();
        h.length = in.u32();
        h.body = pos + 8;
        // A length past the enclosing range is clipped to it, so a child can never run past its
        // parent; pos always grows by at least 8, so the loop ends.
        size_t bodyEnd = h.body + std::min<size_t>(h.length, end - h.body);
        h.length = uint32_t(bodyEnd - h.body);
        visit(h, depth);
        if (h.version == kContainerVersion && depth < kMaxDepth)
            walkRange(data, h.body, bodyEnd, depth + 1, visit);
        pos = bodyEnd;
    }
}

}  // namespace

void walk(const uint8_t* data, size_t size, const std::function<void(const Header&, int)>& visit) {
    walkRange(data, 0, size, 0, visit);
}

}  // namespace kit::xls::escher
