// The archive's bytes as libzip reads them, counted: how many compressed
// bytes a part has really consumed, which its header cannot misstate.
#pragma once
#include <zip.h>

#include <cstddef>
#include <cstdint>

namespace kit::xlsx {

class CountingSource {
public:
    // The data must outlive the source and this object.
    CountingSource(const unsigned char* data, std::size_t size) : data_(data), size_(size) {
        zip_error_init(&error_);
    }
    ~CountingSource() { zip_error_fini(&error_); }
    CountingSource(const CountingSource&) = delete;
    CountingSource& operator=(const CountingSource&) = delete;

    // A libzip source over the bytes, null on failure (error set); this object must outlive it.
    zip_source_t* create(zip_error_t* error);
    // Bytes libzip has read so far, every read counted.
    std::uint64_t bytesRead() const { return read_; }

private:
    static zip_int64_t callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t serve(void* data, zip_uint64_t length, zip_source_cmd_t command);

    const unsigned char* data_;
    std::size_t size_;
    std::uint64_t offset_ = 0, read_ = 0;
    zip_error_t error_;
};

}  // namespace kit::xlsx
