// A byte buffer that records are written into through a plain pointer. Cell
// records are a few bytes each and make up most of a large file, so a row's
// records are stored into room reserved once for the row, without a call per
// field; each record still checks its body against its declared length.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "record_writer.h"

namespace kit::xls {

class RecordBuffer {
public:
    RecordBuffer() = default;
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;

    const uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    void clear() { size_ = 0; }

    // Where the next bytes go, with room for at least n of them. The pointer
    // stays valid until the next call to room.
    uint8_t* room(size_t n) {
        if (capacity_ - size_ < n) grow(n);
        return data_.get() + size_;
    }
    // Takes the bytes from the last room's pointer up to end.
    void commit(const uint8_t* end) { size_ = size_t(end - data_.get()); }

    // Record header; the body that follows is checked by close.
    uint8_t* open(uint8_t* at, uint16_t id, size_t length) {
        id_ = id;
        declared_ = length;
        if (length > kMaxRecordBody && fault_.empty()) noteTooLong();
        at = put16(at, id);
        at = put16(at, unsigned(length));
        body_ = at;
        return at;
    }
    void close(const uint8_t* end) {
        if (size_t(end - body_) != declared_ && fault_.empty()) noteLengthFault(size_t(end - body_));
    }
    // First fault found (a length mismatch), empty when none.
    const std::string& fault() const { return fault_; }

    static uint8_t* put8(uint8_t* at, unsigned v) {
        *at = uint8_t(v);
        return at + 1;
    }
    static uint8_t* put16(uint8_t* at, unsigned v) {
        at[0] = uint8_t(v);
        at[1] = uint8_t(v >> 8);
        return at + 2;
    }
    static uint8_t* put32(uint8_t* at, uint32_t v) {
        at[0] = uint8_t(v);
        at[1] = uint8_t(v >> 8);
        at[2] = uint8_t(v >> 16);
        at[3] = uint8_t(v >> 24);
        return at + 4;
    }
    static uint8_t* putDouble(uint8_t* at, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        put32(at, uint32_t(bits));
        return put32(at + 4, uint32_t(bits >> 32));
    }
    static uint8_t* putBytes(uint8_t* at, const void* p, size_t n) {
        if (n) std::memcpy(at, p, n);
        return at + n;
    }

private:
    void grow(size_t n);
    void noteLengthFault(size_t written);
    void noteTooLong();

    std::unique_ptr<uint8_t[]> data_;
    size_t size_ = 0, capacity_ = 0;
    uint8_t* body_ = nullptr;
    size_t declared_ = 0;
    uint16_t id_ = 0;
    std::string fault_;
};

}  // namespace kit::xls
