// Little-endian appends and a bounds-checked reader for token bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kit::formula {

// Appends unsigned values low byte first to a byte vector and reads them back through ByteReader,
// which keeps a position and refuses any read longer than what remains, leaving the position where
// it was. Doubles travel as their 8-byte IEEE pattern, low 32 bits first, so putDouble and f64
// round-trip exactly. patchU16 overwrites two bytes already in the vector and needs at + 1 inside
// it.
inline void putU8(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
}
inline void putU16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void putU32(std::vector<uint8_t>& out, uint32_t v) {
    // The low 16 bits go first: 0x00020001 becomes 01 00 02 00.
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}
inline void putDouble(std::vector<uint8_t>& out, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    putU32(out, static_cast<uint32_t>(bits));
    putU32(out, static_cast<uint32_t>(bits >> 32));
}
inline void patchU16(std::vector<uint8_t>& out, size_t at, unsigned v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Every read checks the remaining length; a failed read leaves the reader failed.
class ByteReader {
public:
    // A null data pointer gives a reader of size zero, so every read then fails.
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    size_t offset() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }

    bool skip(size_t n) {
        if (n > remaining()) return false;
        pos_ += n;
        return true;
    }
    bool u8(unsigned& v) {
        if (remaining() < 1) return false;
        v = data_[pos_++];
        return true;
    }
    bool u16(unsigned& v) {
        if (remaining() < 2) return false;
        // The second byte is the high one: bytes 0x34 0x12 read as 0x1234.
        v = data_[pos_] | (data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        unsigned lo = 0, hi = 0;
        // Checking all four bytes up front means neither u16 call below can fail part way.
        if (remaining() < 4) return false;
        u16(lo);
        u16(hi);
        v = lo | (static_cast<uint32_t>(hi) << 16);
        return true;
    }
    bool f64(double& d) {
        if (remaining() < 8) return false;
        uint64_t bits = 0;
        // Builds the pattern from the last byte down so the first byte lands lowest, giving
        // little-endian order whatever the host's order.
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | data_[pos_ + i];
        std::memcpy(&d, &bits, 8);
        pos_ += 8;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace kit::formula
