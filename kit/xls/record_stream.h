// Walks the records of a workbook stream. Each record is a bounds-checked
// view; CONTINUE records are joined to the record they continue, with the
// offsets where each continuation starts kept for string readers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "byte_io.h"

namespace kit::xls {

struct Record {
    uint16_t id = 0;
    const uint8_t* data = nullptr;
    size_t size = 0;
    const std::vector<size_t>* breaks = nullptr;  // null when not continued
    size_t number = 0;                            // 1-based count in the walk, for messages
    size_t offset = 0;                            // of the header in the stream

    ByteReader reader() const { return ByteReader(data, size, breaks); }
};

// "record 12 (FONT) truncated"
std::string truncatedMessage(const Record& r);

class RecordStream {
public:
    RecordStream(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    void seek(size_t offset) { pos_ = offset <= size_ ? offset : size_; }
    size_t position() const { return pos_; }
    // The next record; false at the end of the stream or when a header or body
    // runs past it (then error() says which record).
    bool next(Record& r);
    const std::string& error() const { return error_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    size_t count_ = 0;
    std::string error_;
    std::vector<uint8_t> joined_;
    std::vector<size_t> breaks_;
};

}  // namespace kit::xls
