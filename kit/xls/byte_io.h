// Little-endian views and buffers for BIFF8 records. A reader never reads past
// its end: an overrun yields zeros and clears ok(), which the record reader
// turns into "record N truncated".
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf.h"

namespace kit::xls {

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const uint8_t* data, size_t size, const std::vector<size_t>* breaks = nullptr)
        : data_(data), size_(size), breaks_(breaks) {}

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    size_t pos() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - pos_; }
    const uint8_t* here() const { return data_ + pos_; }
    const uint8_t* data() const { return data_; }

    bool has(size_t n) {
        if (n > remaining()) {
            ok_ = false;
            return false;
        }
        return true;
    }
    void skip(size_t n) {
        if (has(n)) pos_ += n;
    }
    void seek(size_t p) {
        if (p > size_) {
            ok_ = false;
            pos_ = size_;
        } else {
            pos_ = p;
        }
    }
    uint8_t u8() { return has(1) ? data_[pos_++] : 0; }
    uint16_t u16() {
        if (!has(2)) return 0;
        uint16_t v = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    int16_t i16() { return int16_t(u16()); }
    uint32_t u32() {
        if (!has(4)) return 0;
        uint32_t v;
        std::memcpy(&v, data_ + pos_, 4);
        pos_ += 4;
        return v;
    }
    double f64() {
        if (!has(8)) return 0;
        double v;
        std::memcpy(&v, data_ + pos_, 8);
        pos_ += 8;
        return v;
    }

    // Characters of an XLUnicodeString body. Where the record was continued
    // inside the characters, the continuation opens with a fresh flag byte.
    std::wstring chars(size_t count, bool highByte);
    // cch (8 or 16 bit), flags, characters; rich-text runs and phonetic data skipped.
    std::wstring unicodeString(bool shortLength);

private:
    size_t nextBreakAfter(size_t p) const;

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool ok_ = true;
    const std::vector<size_t>* breaks_ = nullptr;
};

// Appends little-endian values to a byte vector.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    std::vector<uint8_t>& buffer() { return out_; }
    size_t size() const { return out_.size(); }
    void u8(unsigned v) { out_.push_back(uint8_t(v)); }
    void u16(unsigned v) {
        uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        out_.insert(out_.end(), b, b + 2);
    }
    void u32(uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        out_.insert(out_.end(), b, b + 4);
    }
    void f64(double v) {
        uint8_t b[8];
        std::memcpy(b, &v, 8);
        out_.insert(out_.end(), b, b + 8);
    }
    void bytes(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    void zeros(size_t n) { out_.insert(out_.end(), n, 0); }
    void patch16(size_t at, unsigned v) {
        out_[at] = uint8_t(v);
        out_[at + 1] = uint8_t(v >> 8);
    }
    void patch32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out_[at + i] = uint8_t(v >> (8 * i));
    }

private:
    std::vector<uint8_t>& out_;
};

// True when every unit fits one byte (the compressed form).
bool fitsLatin1(const std::u16string& s);

// Byte size of an XLUnicodeString (lengthBytes 1 or 2) holding s.
size_t unicodeStringSize(const std::u16string& s, int lengthBytes);
void putUnicodeString(ByteWriter& w, const std::u16string& s, int lengthBytes);
// The flag byte and characters, without a count.
void putUnicodeChars(ByteWriter& w, const std::u16string& s);

}  // namespace kit::xls
