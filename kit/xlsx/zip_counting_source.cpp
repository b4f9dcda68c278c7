/*
 * Serves an archive held in memory to libzip as a source callback, answering its open, read, seek,
 * tell, stat and error commands over one byte range while counting what is read. create registers
 * the static callback with this object as its context, and callback forwards each command to
 * serve. offset_ is the read position; read_ only ever grows, so bytesRead counts bytes read again
 * after a seek too.
 */
#include "zip_counting_source.h"

#include <algorithm>
#include <cstring>

namespace kit::xlsx {

zip_source_t* CountingSource::create(zip_error_t* error) {
    return zip_source_function_create(&CountingSource::callback, this, error);
}

zip_int64_t CountingSource::callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<CountingSource*>(self)->serve(data, length, command);
}

zip_int64_t CountingSource::serve(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
        case ZIP_SOURCE_OPEN:
            offset_ = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // A read never runs past size_: with offset_ at size_, n is 0, which libzip takes as
            // the end of the data.
            const std::uint64_t n = std::min<std::uint64_t>(length, size_ - offset_);
            std::memcpy(data, data_ + offset_, static_cast<std::size_t>(n));
            offset_ += n;
            read_ += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        // The bytes are described as one stored, unencrypted blob of size_ bytes.
        case ZIP_SOURCE_STAT: {
            zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
            if (!st) return -1;
            zip_stat_init(st);
            st->size = size_;
            st->comp_size = size_;
            st->comp_method = ZIP_CM_STORE;
            st->encryption_method = ZIP_EM_NONE;
            st->valid =
                ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t at = zip_source_seek_compute_offset(offset_, size_, data, length, &error_);
            if (at < 0) return -1;
            offset_ = static_cast<std::uint64_t>(at);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(offset_);
        case ZIP_SOURCE_SUPPORTS:
            // Seekable support lets libzip jump to the directory and to each part's data.
            return ZIP_SOURCE_SUPPORTS_SEEKABLE;
        default:
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

}  // namespace kit::xlsx
