// Character converters between host characters, UTF-32 and UTF-8.
#pragma once
#include <memory>

#include "exttypes.h"

// A copy of host text as UTF-32 units (host characters are UTF-32 already).
class CHRconvToUtf32FromChar {
public:
    CHRconvToUtf32FromChar(const qchar* text, qlong len, qbool addBom = qfalse, qbool swap = qfalse);
    const std::uint32_t* dataPtr() const { return mData.get(); }
    qlong len() const { return mLen; }

private:
    std::unique_ptr<std::uint32_t[]> mData;
    qlong mLen;
};

// A copy of UTF-32 units as host text.
class CHRconvFromUtf32ToChar {
public:
    CHRconvFromUtf32ToChar(const std::uint32_t* text, qlong len, qbool swap = qfalse);
    const qchar* dataPtr() const { return mData.get(); }
    qlong len() const { return mLen; }

private:
    std::unique_ptr<qchar[]> mData;
    qlong mLen;
};

namespace CHRunicode {
// What stands for a character that is no code point.
const qchar kReplacementChar = 0xFFFD;
// A Unicode scalar value: at most U+10FFFF and no surrogate (in text of
// 32-bit characters a surrogate, paired or not, is no character).
inline bool isCodePoint(std::uint32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}
// The character itself when it is a code point, else U+FFFD.
inline qchar codePointOrReplacement(std::uint32_t c) {
    return isCodePoint(c) ? static_cast<qchar>(c) : kReplacementChar;
}
// Writes UTF-8 bytes for len characters into dest, which may be the source
// buffer itself; answers the byte count. Characters that are no code point
// become U+FFFD.
qlong charToUtf8(const qchar* src, qlong len, qbyte* dest);
// Decodes len bytes of UTF-8 into dest (room for len characters); answers the
// character count. Malformed bytes become U+FFFD, one per byte.
qlong utf8ToChar(const qbyte* src, qlong len, qchar* dest, qbool unused = qfalse);
}  // namespace CHRunicode
