/*
 * Writes BIFF8 records whose declared lengths are checked against the bytes actually written.
 * ContinuedRecord writes a body in place with a placeholder length, patches each part's length
 * when the part closes, and starts a CONTINUE part when kMaxRecordBody is reached. putStringRecord
 * and record() build on these two.
 */
#include "record_writer.h"

#include <algorithm>

#include "record_ids.h"

namespace kit::xls {

void RecordWriter::begin(uint16_t id, size_t length) {
    id_ = id;
    declared_ = length;
    // Only the first fault is kept. The header is still written, so the caller's writes stay in
    // step with the buffer.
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

// Writes a length of zero as a placeholder. close patches it at header_ + 2 once the part's body
// size is known.
void ContinuedRecord::open(uint16_t id) {
    header_ = w_.size();
    w_.u16(id);
    w_.u16(0);
    bodyStart_ = w_.size();
}

void ContinuedRecord::close() {
    w_.patch16(header_ + 2, unsigned(w_.size() - bodyStart_));
}

void ContinuedRecord::next() {
    close();
    open(kContinue);
}

void ContinuedRecord::chars(const std::u16string& s, bool wide) {
    const size_t width = wide ? 2 : 1;
    size_t from = 0;
    while (true) {
        // Takes as many units as fit. For example, 10 bytes of room with wide text takes 5 units.
        // If the fifth is a high surrogate whose pair is still to come, it takes 4, and the pair
        // opens the next part after its flag byte.
        size_t n = std::min(s.size() - from, room() / width);
        if (n > 0 && from + n < s.size() && isHighSurrogate(s[from + n - 1])) --n;
        std::vector<uint8_t>& out = w_.buffer();
        const size_t at = out.size();
        out.resize(at + n * width);
        uint8_t* p = out.data() + at;
        for (size_t k = from; k < from + n; ++k) {
            *p++ = uint8_t(s[k]);
            if (wide) *p++ = uint8_t(s[k] >> 8);
        }
        from += n;
        if (from == s.size()) return;
        // Each continuation repeats the width flag before its characters.
        next();
        w_.u8(wide ? 1 : 0);
    }
}

void putStringRecord(RecordWriter& w, uint16_t id, const std::u16string& s) {
    ContinuedRecord r(w, id);
    const bool wide = !fitsLatin1(s);
    w.u16(unsigned(s.size()));
    w.u8(wide ? 1 : 0);
    r.chars(s, wide);
    r.close();
}

// The do-loop writes one zero-length record even for an empty body. A 10000-byte body becomes the
// record with 8224 bytes, followed by a CONTINUE with 1776.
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
