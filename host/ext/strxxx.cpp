/*
 * Fills and extends fixed-capacity strings, cutting off any text past the capacity without notice;
 * UTF-8 input is decoded first and then appended the same way.
 */
#include "strxxx.h"

#include <algorithm>

#include "chrconv.h"

// The capacity is clamped to 1..255: a request of 0 gives 1, and 300 gives 255.
strxxx::strxxx(qshort capacity) : mCapacity(std::max<qshort>(1, std::min(capacity, kMaxCapacity))) {}

void strxxx::set(const qchar* text, qlong len) {
    mLength = 0;
    append(text, len);
}

void strxxx::append(const qchar* text, qlong len) {
    if (!text || len <= 0) return;
    qlong room = mCapacity - mLength;
    qlong n = std::min(room, len);
    std::copy(text, text + n, mChars + mLength);
    mLength = static_cast<qshort>(mLength + n);
}

void strxxx::append(const strxxx& other) {
    append(other.mChars, other.mLength);
}

void strxxx::setUtf8(const char* text, qlong byteLen) {
    mLength = 0;
    if (!text || byteLen <= 0) return;
    // Each UTF-8 character takes at least one byte, so byteLen slots hold the decoded text.
    std::unique_ptr<qchar[]> chars(new qchar[byteLen]);
    qlong n = CHRunicode::utf8ToChar(reinterpret_cast<const qbyte*>(text), byteLen, chars.get());
    append(chars.get(), n);
}
