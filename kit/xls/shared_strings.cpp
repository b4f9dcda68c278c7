#include "shared_strings.h"

#include <algorithm>

#include "record_ids.h"

namespace kit::xls {

uint32_t SharedStringsWriter::add(const wchar_t* text) {
    ++uses_;
    return indexOf(std::wstring_view(text ? text : L""), true);
}

uint32_t SharedStringsWriter::addInterned(uint32_t id, const wchar_t* text) {
    if (id >= byId_.size()) byId_.resize(std::max<size_t>(size_t(id) + 1, byId_.size() * 2), 0);
    // Keyed like a copied text (up to its first NUL), so both ways share entries.
    uint32_t index = indexOf(std::wstring_view(text ? text : L""), false);
    byId_[id] = index + 1;
    return index;
}

uint32_t SharedStringsWriter::indexOf(std::wstring_view key, bool owned) {
    auto it = index_.find(key);
    if (it != index_.end()) return it->second;
    if (owned) key = copies_.emplace_back(key);
    uint32_t index = uint32_t(texts_.size());
    texts_.push_back(key);
    index_.emplace(key, index);
    return index;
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

// UTF-16 units, each as one byte when none needs two, else little-endian.
void putChars(std::vector<uint8_t>& out, const char16_t* chars, size_t n, bool wide) {
    const size_t at = out.size();
    out.resize(at + n * (wide ? 2 : 1));
    uint8_t* p = out.data() + at;
    for (size_t k = 0; k < n; ++k) {
        *p++ = uint8_t(chars[k]);
        if (wide) *p++ = uint8_t(chars[k] >> 8);
    }
}

}  // namespace

void SharedStringsWriter::write(RecordWriter& w, size_t streamOffset) const {
    size_t perBucket = std::max<size_t>(8, texts_.size() / 128 + 1);
    std::vector<std::pair<uint32_t, uint16_t>> buckets;
    ContinuedRecord rec(w, kSst);
    w.u32(uses_);
    w.u32(uint32_t(texts_.size()));
    std::u16string s;
    for (size_t i = 0; i < texts_.size(); ++i) {
        s = toUtf16(texts_[i]);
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
            putChars(w.buffer(), s.data() + done, n, wide);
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
