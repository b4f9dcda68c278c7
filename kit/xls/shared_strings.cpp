/*
 * Collects shared strings while cells are written, then emits them as an SST record plus its
 * EXTSST index; readSharedStrings parses an SST back into strings. texts_ holds views in table
 * order. Each view is backed either by a copy in copies_ or by an interned text the caller keeps
 * alive. index_ maps each text to its index so equal texts share one entry, and byId_ lets an
 * interned id skip the text lookup after the first time.
 */
#include "shared_strings.h"

#include <algorithm>

#include "record_ids.h"

namespace kit::xls {

// A null text counts as the empty string. Every call counts one use, duplicates included; the
// total goes first in the SST.
uint32_t SharedStringsWriter::add(const wchar_t* text) {
    ++uses_;
    return indexOf(std::wstring_view(text ? text : L""), true);
}

uint32_t SharedStringsWriter::addInterned(uint32_t id, const wchar_t* text) {
    // Grows to at least twice the old size, so ids that rise one at a time do not resize on every
    // call.
    if (id >= byId_.size()) byId_.resize(std::max<size_t>(size_t(id) + 1, byId_.size() * 2), 0);
    // Keyed like a copied text (up to its first NUL), so both ways share entries.
    uint32_t index = indexOf(std::wstring_view(text ? text : L""), false);
    // Stored as index + 1 so that zero can mean "not seen yet".
    byId_[id] = index + 1;
    return index;
}

uint32_t SharedStringsWriter::indexOf(std::wstring_view key, bool owned) {
    auto it = index_.find(key);
    if (it != index_.end()) return it->second;
    // A deque leaves earlier strings in place as it grows, so the views already held in texts_ and
    // index_ stay valid.
    if (owned) key = copies_.emplace_back(key);
    uint32_t index = uint32_t(texts_.size());
    texts_.push_back(key);
    index_.emplace(key, index);
    return index;
}

void SharedStringsWriter::write(RecordWriter& w, size_t streamOffset) const {
    // Sets how many strings share one EXTSST bucket: at least 8, sized for about 128 buckets. For
    // example, 2000 strings give 2000/128 + 1 = 16 per bucket, and 125 buckets.
    size_t perBucket = std::max<size_t>(8, texts_.size() / 128 + 1);
    std::vector<std::pair<uint32_t, uint16_t>> buckets;
    ContinuedRecord rec(w, kSst);
    w.u32(uses_);
    w.u32(uint32_t(texts_.size()));
    std::u16string s;
    for (size_t i = 0; i < texts_.size(); ++i) {
        s = toUtf16(texts_[i]);
        bool wide = !fitsLatin1(s);
        // The header and the first character (both halves of a pair) never start a continuation.
        size_t firstUnits = s.size() > 1 && isHighSurrogate(s[0]) ? 2 : 1;
        // Needs 3 bytes for the count and flag plus the first character. Wide text starting with a
        // surrogate pair therefore needs 7 bytes of room, or a new part opens first.
        if (rec.room() < 3 + firstUnits * (wide ? 2 : 1)) rec.next();
        if (i % perBucket == 0)
            buckets.emplace_back(uint32_t(streamOffset + w.size()), uint16_t(rec.recordOffset()));
        w.u16(unsigned(s.size()));
        w.u8(wide ? 1 : 0);
        rec.chars(s, wide);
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
    // The first field, the total use count, is read past and not kept.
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
