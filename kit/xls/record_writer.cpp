#include "record_writer.h"

#include <algorithm>

#include "record_ids.h"

namespace kit::xls {

void RecordWriter::begin(uint16_t id, size_t length) {
    id_ = id;
    declared_ = length;
    if (length > kMaxRecordBody && fault_.empty()) {
        const char* name = recordName(id);
        fault_ = std::string("record ") + (name ? name : "?") + " too long";
    }
    u16(id);
    u16(unsigned(length));
    start_ = size();
}

void RecordWriter::end() {
    if (size() - start_ != declared_ && fault_.empty()) {
        const char* name = recordName(id_);
        fault_ = std::string("internal error: record ") + (name ? name : "?") + " declared " +
                 std::to_string(declared_) + " bytes, wrote " + std::to_string(size() - start_);
    }
}

void RecordWriter::record(uint16_t id, const std::vector<uint8_t>& body) {
    size_t done = 0;
    uint16_t rid = id;
    do {
        size_t n = std::min(kMaxRecordBody, body.size() - done);
        begin(rid, n);
        bytes(body.data() + done, n);
        end();
        done += n;
        rid = kContinue;
    } while (done < body.size());
}

}  // namespace kit::xls
