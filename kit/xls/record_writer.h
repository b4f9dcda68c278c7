// Writes BIFF8 records. Every record declares its length up front and end()
// checks the bytes written against it, so a wrong length is caught where it
// is made instead of in the reader of the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "byte_io.h"

namespace kit::xls {

// Largest record body BIFF8 allows.
constexpr size_t kMaxRecordBody = 8224;

class RecordWriter : public ByteWriter {
public:
    explicit RecordWriter(std::vector<uint8_t>& out) : ByteWriter(out) {}

    void begin(uint16_t id, size_t length);
    void end();
    // A record whose body is already assembled; bodies over the limit go on in CONTINUE records.
    void record(uint16_t id, const std::vector<uint8_t>& body);
    void emptyRecord(uint16_t id) {
        begin(id, 0);
        end();
    }
    void record16(uint16_t id, unsigned value) {
        begin(id, 2);
        u16(value);
        end();
    }
    void recordDouble(uint16_t id, double value) {
        begin(id, 8);
        f64(value);
        end();
    }

    // First fault found (a length mismatch), empty when none.
    const std::string& fault() const { return fault_; }

private:
    size_t start_ = 0;
    size_t declared_ = 0;
    uint16_t id_ = 0;
    std::string fault_;
};

// A record written as it goes whose body runs on into CONTINUE records when
// it fills; each part's length is set when the part is closed.
class ContinuedRecord {
public:
    ContinuedRecord(RecordWriter& w, uint16_t id) : w_(w) { open(id); }
    // Bytes left in the current part.
    size_t room() const { return kMaxRecordBody - (w_.size() - bodyStart_); }
    // Offset of the next byte from the start of the current part's header.
    size_t recordOffset() const { return w_.size() - bodyStart_ + 4; }
    // Ends the current part and opens a CONTINUE record.
    void next();
    void close();
    // The characters of s, one byte each unless wide. Where the part fills,
    // the text goes on in a CONTINUE record that opens with the flag byte
    // again. A surrogate pair is never split between parts: readers decode
    // each part on its own and refuse half a pair.
    void chars(const std::u16string& s, bool wide);

private:
    void open(uint16_t id);

    RecordWriter& w_;
    size_t header_ = 0;
    size_t bodyStart_ = 0;
};

// A record holding only an XLUnicodeString (16-bit count), continued as its
// length needs.
void putStringRecord(RecordWriter& w, uint16_t id, const std::u16string& s);

}  // namespace kit::xls
