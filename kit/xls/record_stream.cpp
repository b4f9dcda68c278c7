/*
 * Reads one record at a time from an in-memory workbook stream. It bounds-checks each 4-byte
 * header and each body, and merges any CONTINUE records that follow into one body, keeping in
 * breaks the offset where each part begins. The joined body lives in buffers the stream reuses, so
 * a continued record's data and breaks stay valid only until the next call to next.
 */
#include "record_stream.h"

#include "record_ids.h"

namespace kit::xls {

std::string truncatedMessage(const Record& r) {
    const char* name = recordName(r.id);
    return "record " + std::to_string(r.number) + " (" +
           (name ? std::string(name) : "id " + std::to_string(r.id)) + ") truncated";
}

bool RecordStream::next(Record& r) {
    // Fewer than four bytes left means there is no header. This is a clean end, and error is left
    // unchanged.
    if (pos_ + 4 > size_) return false;
    const uint8_t* h = data_ + pos_;
    r.id = uint16_t(h[0] | (h[1] << 8));
    size_t len = size_t(h[2] | (h[3] << 8));
    // The count includes CONTINUE parts (see below), so a record's number is its position among
    // all headers in the stream.
    r.number = ++count_;
    r.offset = pos_;
    r.breaks = nullptr;
    // A body that runs past the end moves the position to the end, so every later call returns
    // false at once.
    if (pos_ + 4 + len > size_) {
        r.size = 0;
        error_ = truncatedMessage(r);
        pos_ = size_;
        return false;
    }
    r.data = h + 4;
    r.size = len;
    pos_ += 4 + len;
    // Join following CONTINUE records; each was checked against the stream end.
    bool joined = false;
    while (pos_ + 4 <= size_) {
        const uint8_t* c = data_ + pos_;
        uint16_t id = uint16_t(c[0] | (c[1] << 8));
        size_t clen = size_t(c[2] | (c[3] << 8));
        if (id != kContinue) break;
        if (pos_ + 4 + clen > size_) {
            error_ = truncatedMessage(r);
            pos_ = size_;
            return false;
        }
        // The first continuation copies the record's own body into joined_. Each break is the
        // joined size before a part is added. For example, an 8224-byte body followed by a
        // 100-byte CONTINUE gives breaks {8224} and a size of 8324.
        if (!joined) {
            joined_.assign(r.data, r.data + r.size);
            breaks_.clear();
            joined = true;
        }
        breaks_.push_back(joined_.size());
        joined_.insert(joined_.end(), c + 4, c + 4 + clen);
        pos_ += 4 + clen;
        ++count_;
    }
    if (joined) {
        r.data = joined_.data();
        r.size = joined_.size();
        r.breaks = &breaks_;
    }
    return true;
}

}  // namespace kit::xls
