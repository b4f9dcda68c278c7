// Character converters and fixed strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extcomp.h"

namespace {

std::string utf8Of(const std::u32string& s) {
    std::vector<qchar> buffer(s.begin(), s.end());
    buffer.push_back(0);
    qbyte* bytes = reinterpret_cast<qbyte*>(buffer.data());
    qlong n = CHRunicode::charToUtf8(buffer.data(), qlong(s.size()), bytes);  // in place
    return std::string(reinterpret_cast<char*>(bytes), std::size_t(n));
}

std::u32string charsOf(const std::string& s) {
    std::vector<qchar> out(s.size() + 1);
    qlong n = CHRunicode::utf8ToChar(reinterpret_cast<const qbyte*>(s.data()), qlong(s.size()), out.data());
    return std::u32string(out.data(), out.data() + n);
}

// A string of two four-byte UTF-8 characters must come to 4 + 4 = 8 bytes, which checks the byte
// count that charToUtf8 returns.
TEST(ChrConvTest, Utf8RoundTripInPlace) {
    const std::u32string texts[] = {U"", U"plain", U"\u00e9t\u00e9", U"\u20ac 5", U"\U0001F600\U00010348x"};
    for (const std::u32string& t : texts) EXPECT_EQ(t, charsOf(utf8Of(t)));
    EXPECT_EQ(8u, utf8Of(U"\U0001F600\U00010348").size());
}

TEST(ChrConvTest, MalformedUtf8NeverGivesMoreCharactersThanBytes) {
    // Each input is an invalid or cut-off UTF-8 sequence, and each must decode to at least one
    // U+FFFD.
    const std::string inputs[] = {"\xff",         "\xc3",     "a\xe2\x82",
                                  "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80"};
    for (const std::string& in : inputs) {
        std::u32string out = charsOf(in);
        // charsOf sizes its buffer at one unit more than the byte count, so this bound is what
        // keeps utf8ToChar inside that buffer.
        EXPECT_LE(out.size(), in.size());
        EXPECT_NE(std::u32string::npos, out.find(U'\uFFFD')) << in.size();
    }
}

TEST(ChrConvTest, NoCodePointBecomesReplacement) {
    // A lone surrogate and a value above U+10FFFF are not code points, so each must be written as
    // U+FFFD, whose UTF-8 form is these three bytes.
    EXPECT_EQ("\xef\xbf\xbd", utf8Of(std::u32string(1, char32_t(0xD800))));
    EXPECT_EQ("\xef\xbf\xbd", utf8Of(std::u32string(1, char32_t(0x110000))));
}

TEST(ChrConvTest, Utf32CopiesUnitForUnit) {
    std::u32string text = U"a\U0001F600";
    // Each code point takes one unit, so a character above U+FFFF gives no surrogate pair and the
    // length stays 2.
    CHRconvToUtf32FromChar to(text.data(), qlong(text.size()));
    ASSERT_EQ(2, to.len());
    EXPECT_EQ(0x1F600u, to.dataPtr()[1]);
    CHRconvFromUtf32ToChar back(to.dataPtr(), to.len());
    EXPECT_EQ(text, std::u32string(back.dataPtr(), back.dataPtr() + back.len()));
    // A null pointer with zero length must give an empty result.
    CHRconvToUtf32FromChar empty(nullptr, 0);
    EXPECT_EQ(0, empty.len());
}

// str15 keeps the first 15 characters "0123456789abcde" and ignores the appended text once it is
// full; big then holds "ab" plus those 15, so index 16 is s[14], 'e'.
TEST(StrxxxTest, CapacityCutsText) {
    str15 s;
    s.setUtf8("0123456789abcdefXYZ", 19);
    EXPECT_EQ(15, s.length());
    s.append(U"more", 4);
    EXPECT_EQ(15, s.length());
    str255 big;
    big.set(U"ab", 2);
    big.append(s);
    EXPECT_EQ(17, big.length());
    EXPECT_EQ(U'e', big[16]);
}

}  // namespace
