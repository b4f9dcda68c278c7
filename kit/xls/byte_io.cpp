/*
 * Decodes and encodes the XLUnicodeString text of BIFF8 records. The reader may hold a sorted list
 * of offsets where a record was continued. At each such offset inside the characters, a fresh flag
 * byte chooses between one-byte and two-byte units, so chars reads in spans that end at the next
 * break. On write, the one-byte form is chosen whenever every unit fits, and unicodeStringSize
 * gives the byte count that putUnicodeString appends.
 */
#include "byte_io.h"

#include <algorithm>

namespace kit::xls {

// Gives the first break strictly after p, or the end of the data when there are no breaks.
// upper_bound relies on breaks_ being sorted in ascending order.
size_t ByteReader::nextBreakAfter(size_t p) const {
    if (!breaks_) return size_;
    auto it = std::upper_bound(breaks_->begin(), breaks_->end(), p);
    return it == breaks_->end() ? size_ : *it;
}

std::wstring ByteReader::chars(size_t count, bool highByte) {
    std::u16string units;
    // Never reserve more than the bytes present could hold.
    units.reserve(std::min(count, remaining()));
    while (count > 0 && ok_) {
        if (breaks_ && std::binary_search(breaks_->begin(), breaks_->end(), pos_)) {
            if (!has(1)) break;
            highByte = (data_[pos_++] & 1) != 0;
        }
        size_t width = highByte ? 2 : 1;
        // Takes as many units as fit before the next break. For example, with 10 two-byte units
        // wanted and a break 7 bytes ahead, 7/2 = 3 units are read now. A span too short for even
        // one unit gives n 0, and the string is refused.
        size_t n = std::min(count, (nextBreakAfter(pos_) - pos_) / width);
        if (n == 0) {
            ok_ = false;
            break;
        }
        const uint8_t* p = data_ + pos_;
        if (highByte) {
            for (size_t i = 0; i < n; ++i) units.push_back(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
        } else {
            units.append(p, p + n);
        }
        pos_ += n * width;
        count -= n;
    }
    if (!ok_) return {};
    return fromUtf16(units.data(), units.size());
}

std::wstring ByteReader::unicodeString(bool shortLength) {
    size_t cch = shortLength ? u8() : u16();
    uint8_t flags = u8();
    size_t runs = (flags & 0x08) ? u16() : 0;
    size_t ext = (flags & 0x04) ? u32() : 0;
    if (!ok_) return {};
    std::wstring s = chars(cch, flags & 1);
    if (runs > remaining() / 4) {
        ok_ = false;
        return {};
    }
    skip(runs * 4);
    skip(ext);
    return s;
}

bool fitsLatin1(const std::u16string& s) {
    for (char16_t c : s)
        if (c > 0xFF) return false;
    return true;
}

size_t unicodeStringSize(const std::u16string& s, int lengthBytes) {
    return size_t(lengthBytes) + 1 + s.size() * (fitsLatin1(s) ? 1 : 2);
}

void putUnicodeChars(ByteWriter& w, const std::u16string& s) {
    if (fitsLatin1(s)) {
        w.u8(0);
        for (char16_t c : s) w.u8(c);
    } else {
        w.u8(1);
        for (char16_t c : s) w.u16(c);
    }
}

void putUnicodeString(ByteWriter& w, const std::u16string& s, int lengthBytes) {
    if (lengthBytes == 1)
        w.u8(unsigned(s.size()));
    else
        w.u16(unsigned(s.size()));
    putUnicodeChars(w, s);
}

}  // namespace kit::xls
