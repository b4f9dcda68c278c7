/*
 * Slow paths of RecordBuffer, kept out of the inline writes: growing the storage, and setting the
 * first fault message when a record is too long or its body differs from its declared length.
 */
#include "record_buffer.h"

#include <algorithm>

#include "record_ids.h"

namespace kit::xls {

void RecordBuffer::grow(size_t n) {
    // New capacity is the largest of the needed size, double the old capacity and 4096. For
    // example, an empty buffer asked for 10 bytes gets 4096.
    const size_t capacity = std::max(size_ + n, std::max<size_t>(capacity_ * 2, 4096));
    std::unique_ptr<uint8_t[]> data(new uint8_t[capacity]);
    if (size_) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void RecordBuffer::noteTooLong() {
    const char* name = recordName(id_);
    fault_ = std::string("record ") + (name ? name : "?") + " too long";
}

void RecordBuffer::noteLengthFault(size_t written) {
    const char* name = recordName(id_);
    fault_ = std::string("internal error: record ") + (name ? name : "?") + " declared " +
             std::to_string(declared_) + " bytes, wrote " + std::to_string(written);
}

}  // namespace kit::xls
