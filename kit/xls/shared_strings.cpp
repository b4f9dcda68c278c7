#include "shared_strings.h"

#include <algorithm>

#include "record_ids.h"

namespace kit::xls {

uint32_t SharedStringsWriter::add(const wchar_t* text) {
    ++uses_;
    std::wstring_view key(text ? text : L"");
    auto it = index_.find(key);
    if (it != index_.end()) return it->second;
    texts_.emplace_back(key);
    uint32_t id = uint32_t(texts_.size() - 1);
    index_.emplace(std::wstring_view(texts_.back()), id);
    return id;
}

namespace {

// Streams records whose body may run over into CONTINUE records.
class ContinuedRecord {
public:
    ContinuedRecord(RecordWriter& w, uint16_t id) : w_(w) { open(id); }
    size_t room() const { return kMaxRecordBody - (w_.size() - bodyStart_); }
    size_t recordOffset() const { return w_.size() - bodyStart_ + 4; }
    void open(uint16_t id) {
        header_ = w_.size();
        w_.u16(id);
        w_.u16(0);
        bodyStart_ = w_.size();
    }
    void close() { w_.patch16(header_ + 2, unsigned(w_.size() - bodyStart_)); }
    void next() {
        close();
        open(kContinue);
    }

private:
    RecordWriter& w_;
    size_t header_ = 0;
    size_t bodyStart_ = 0;
};

}  // namespace

void SharedStringsWriter::write(RecordWriter& w, size_t streamOffset) const {
    size_t perBucket = std::max<size_t>(8, texts_.size() / 128 + 1);
    std::vector<std::pair<uint32_t, uint16_t>> buckets;
    ContinuedRecord rec(w, kSst);
    w.u32(uses_);
    w.u32(uint32_t(texts_.size()));
    std::u16string s;
    for (size_t i = 0; i < texts_.size(); ++i) {
        s = toUtf16(texts_[i].c_str());
        bool wide = !fitsLatin1(s);
        size_t width = wide ? 2 : 1;
        // The header and the first character never start a continuation.
        if (rec.room() < 3 + width) rec.next();
        if (i % perBucket == 0)
            buckets.emplace_back(uint32_t(streamOffset + w.size()), uint16_t(rec.recordOffset()));
        w.u16(unsigned(s.size()));
        w.u8(wide ? 1 : 0);
        size_t done = 0;
        while (true) {
            size_t n = std::min(s.size() - done, rec.room() / width);
            if (wide) {
                for (size_t k = 0; k < n; ++k) w.u16(s[done + k]);
            } else {
                for (size_t k = 0; k < n; ++k) w.u8(unsigned(s[done + k]));
            }
            done += n;
            if (done == s.size()) break;
            rec.next();
            w.u8(wide ? 1 : 0);
        }
    }
    rec.close();

    w.begin(kExtSst, 2 + 8 * buckets.size());
    w.u16(unsigned(perBucket));
    for (const auto& b : buckets) {
        w.u32(b.first);
        w.u16(b.second);
        w.u16(0);
    }
    w.end();
}

bool readSharedStrings(const Record& r, std::vector<std::wstring>& out, std::string& error) {
    ByteReader in = r.reader();
    in.u32();
    uint32_t unique = in.u32();
    if (!in.ok()) {
        error = truncatedMessage(r);
        return false;
    }
    // Each string takes at least three bytes, which bounds a hostile count.
    out.clear();
    out.reserve(std::min<size_t>(unique, in.remaining() / 3));
    for (uint32_t i = 0; i < unique; ++i) {
        if (in.remaining() == 0) {
            error = "string table inconsistent: " + std::to_string(unique) + " strings declared, " +
                    std::to_string(i) + " present";
            return false;
        }
        out.push_back(in.unicodeString(false));
        if (!in.ok()) {
            error = "string table inconsistent: string " + std::to_string(i) + " runs past its record";
            return false;
        }
    }
    return true;
}

}  // namespace kit::xls
