/*
 * Converts text between host characters, UTF-32 units and UTF-8. The two converter classes copy
 * text unit by unit into a buffer they own. A zero or negative length gives an empty copy, but
 * still allocates one element, so the data pointer is never null. The UTF-8 encoder and decoder
 * replace anything that is not a Unicode scalar value with U+FFFD.
 */
#include "chrconv.h"

CHRconvToUtf32FromChar::CHRconvToUtf32FromChar(const qchar* text, qlong len, qbool, qbool)
    : mData(new std::uint32_t[len > 0 ? len : 1]), mLen(len > 0 ? len : 0) {
    // Each unit is widened by a plain cast, with no check; the BOM and swap flags are ignored.
    for (qlong i = 0; i < mLen; ++i) mData[i] = static_cast<std::uint32_t>(text[i]);
}

CHRconvFromUtf32ToChar::CHRconvFromUtf32ToChar(const std::uint32_t* text, qlong len, qbool)
    : mData(new qchar[len > 0 ? len : 1]), mLen(len > 0 ? len : 0) {
    for (qlong i = 0; i < mLen; ++i) mData[i] = static_cast<qchar>(text[i]);
}

namespace CHRunicode {

qlong charToUtf8(const qchar* src, qlong len, qbyte* dest) {
    qlong out = 0;
    for (qlong i = 0; i < len; ++i) {
        // Read the character before writing: dest may overlay src, and the
        // bytes of character i never reach beyond its own four bytes.
        const std::uint32_t c = codePointOrReplacement(static_cast<std::uint32_t>(src[i]));
        // Example: U+00E9 takes the two-byte branch, giving 0xC0|(0xE9>>6) = 0xC3 and then
        // 0x80|(0xE9&0x3F) = 0xA9.
        if (c < 0x80) {
            dest[out++] = static_cast<qbyte>(c);
        } else if (c < 0x800) {
            dest[out++] = static_cast<qbyte>(0xC0 | (c >> 6));
            dest[out++] = static_cast<qbyte>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            dest[out++] = static_cast<qbyte>(0xE0 | (c >> 12));
            dest[out++] = static_cast<qbyte>(0x80 | ((c >> 6) & 0x3F));
            dest[out++] = static_cast<qbyte>(0x80 | (c & 0x3F));
        } else {
            // Only code points up to 0x10FFFF reach this branch, so the lead byte is at most
            // 0xF0|4 = 0xF4.
            dest[out++] = static_cast<qbyte>(0xF0 | (c >> 18));
            dest[out++] = static_cast<qbyte>(0x80 | ((c >> 12) & 0x3F));
            dest[out++] = static_cast<qbyte>(0x80 | ((c >> 6) & 0x3F));
            dest[out++] = static_cast<qbyte>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

qlong utf8ToChar(const qbyte* src, qlong len, qchar* dest, qbool) {
    static const std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    qlong out = 0;
    qlong i = 0;
    while (i < len) {
        qbyte b = src[i];
        // The lead byte's high bits give the number of continuation bytes: 110xxxxx means one,
        // 1110xxxx two and 11110xxx three. A stray continuation byte, or any byte from 0xF8 up,
        // gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra == 0) {
            dest[out++] = b;
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the input, so a sequence cut off at the end
        // counts as malformed.
        bool ok = extra > 0 && i + extra < len;
        // 0x3F >> extra keeps the lead byte's payload bits: 5 for a two-byte form, 4 for three
        // bytes and 3 for four.
        std::uint32_t c = ok ? (b & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            qbyte cont = src[i + k];
            if ((cont & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cont & 0x3F);
        }
        // kMin rejects overlong forms: C0 80 decodes to 0, which is below 0x80. Encoded surrogates
        // such as ED A0 80 fail isCodePoint.
        if (!ok || c < kMin[extra] || !isCodePoint(c)) {
            // One replacement per malformed byte: never more characters than bytes.
            dest[out++] = kReplacementChar;
            // Only the lead byte is skipped. The bytes after it are decoded afresh, so each stray
            // continuation byte gets its own replacement.
            ++i;
            continue;
        }
        dest[out++] = static_cast<qchar>(c);
        i += extra + 1;
    }
    return out;
}

}  // namespace CHRunicode
