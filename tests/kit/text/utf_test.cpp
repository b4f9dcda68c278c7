// The kit's text conversions: every library encodes and decodes through these,
// so each rule for a character that is no scalar value is pinned here.
#include "kit/text/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One wide text and the result each conversion must give for it; utf16Length is the unit count
// utf16Length reports, which is not always the size of the utf16 field.
struct Encoding {
    const char* what;
    std::wstring wide;
    std::string utf8;      // toUtf8: what files and messages hold
    std::string pathUtf8;  // toPathUtf8: what the system is asked for
    std::u16string utf16;
    std::size_t utf16Length;
};

// Each case goes through every conversion, so one rule for a non-scalar character is checked on
// all of them at once.
TEST(TextUtf, EachCharacterEncodesAsItsRuleSays) {
    const Encoding cases[] = {
        {"ascii", L"Ab", "Ab", "Ab", u"Ab", 2},
        {"two and three bytes", L"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC",
         u"\u00E9\u20AC", 2},
        {"outside the BMP", L"\U0001D11E", "\xF0\x9D\x84\x9E", "\xF0\x9D\x84\x9E", u"\xD834\xDD1E", 2},
        {"highest scalar", L"\U0010FFFF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", 2},
        {"lone high surrogate", std::wstring(1, wchar_t(0xD800)), "\xEF\xBF\xBD", "\xED\xA0\x80", u"\xD800",
         1},
        {"lone low surrogate", std::wstring(1, wchar_t(0xDFFF)), "\xEF\xBF\xBD", "\xED\xBF\xBF", u"\xDFFF",
         1},
        {"past U+10FFFF", std::wstring(1, wchar_t(0x110000)), "\xEF\xBF\xBD", "\xEF\xBF\xBD", u"\uFFFD", 2},
        {"negative unit", std::wstring(1, wchar_t(-1)), "\xEF\xBF\xBD", "\xEF\xBF\xBD", u"\uFFFD", 2},
    };
    for (const Encoding& c : cases) {
        EXPECT_EQ(kit::toUtf8(std::wstring_view(c.wide)), c.utf8) << c.what;
        // The view and the null-terminated forms of toUtf8 must agree.
        EXPECT_EQ(kit::toUtf8(c.wide.c_str()), c.utf8) << c.what;
        // Only the path form keeps a lone surrogate, as its own three-byte sequence; a value past
        // U+10FFFF becomes U+FFFD here as well.
        EXPECT_EQ(kit::toPathUtf8(c.wide.c_str()), c.pathUtf8) << c.what;
        EXPECT_EQ(kit::toUtf16(std::wstring_view(c.wide)), c.utf16) << c.what;
        EXPECT_EQ(kit::utf16Length(c.wide), c.utf16Length) << c.what;
    }
}

// U+FFFD in the text is a valid character, so it survives both round trips, repairText reports
// nothing to repair and validText returns the text unchanged.
TEST(TextUtf, ValidTextRoundTripsThroughUtf8AndUtf16) {
    const std::wstring text = L"a\u00E9\u20AC\U0001D11E\U0010FFFF\uFFFD z";
    EXPECT_EQ(kit::toWide(kit::toUtf8(text)), text);
    const std::u16string units = kit::toUtf16(text);
    EXPECT_EQ(kit::fromUtf16(units.data(), units.size()), text);
    std::wstring repaired;
    EXPECT_FALSE(kit::repairText(text, repaired));
    EXPECT_EQ(kit::validText(text), text);
}

// 0xDBFF is followed by 'b', not a low half, so it pairs with nothing; each bad unit gives one
// U+FFFD and the letters between stay in place.
TEST(TextUtf, RepairReplacesEachNonScalarByOneReplacementCharacter) {
    std::wstring text = L"a";
    text += wchar_t(0xDBFF);
    text += L"b";
    text += wchar_t(0x110000);
    std::wstring repaired;
    ASSERT_TRUE(kit::repairText(text, repaired));
    EXPECT_EQ(repaired, L"a\uFFFDb\uFFFD");
    EXPECT_EQ(kit::validText(text), repaired);
}

// Each byte that starts no valid sequence gives its own U+FFFD, so an overlong pair gives two and
// a four-byte lead past U+10FFFF gives four; a valid byte after a broken lead, as '(' here, is
// kept.
TEST(TextUtf, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* what;
        std::string utf8;
        std::wstring wide;
    };
    const Case cases[] = {
        {"stray continuation", "a\x80z", L"a\uFFFDz"},
        {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"lead past U+10FFFF", "\xF5\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut at the end", "a\xE2\x82", L"a\uFFFD\uFFFD"},
        {"broken sequence", "\xE2(z", L"\uFFFD(z"},
    };
    for (const Case& c : cases) EXPECT_EQ(kit::toWide(c.utf8), c.wide) << c.what;
}

// 0xDC00 has no high half before it, 0xD800 is followed by 'b' and 0xD83D ends the input, so each
// becomes one U+FFFD.
TEST(TextUtf, Utf16LoneHalvesBecomeReplacementCharacters) {
    const char16_t units[] = {u'a', 0xDC00, 0xD800, u'b', 0xD83D};
    EXPECT_EQ(kit::fromUtf16(units, 5), L"a\uFFFD\uFFFDb\uFFFD");
}

TEST(TextUtf, LimitedUtf16NeverEndsInHalfAPair) {
    const std::wstring text = L"ab\U0001D11E";
    EXPECT_EQ(kit::toUtf16(text.c_str(), 4), u"ab\xD834\xDD1E");
    // A limit of 3 would split the pair after "ab", so the whole pair is dropped rather than half
    // written.
    EXPECT_EQ(kit::toUtf16(text.c_str(), 3), u"ab");
    EXPECT_EQ(kit::toUtf16(text.c_str(), 2), u"ab");
    // A null pointer gives empty text, with or without a limit.
    EXPECT_EQ(kit::toUtf16(nullptr, 5), u"");
    EXPECT_EQ(kit::toUtf16(static_cast<const wchar_t*>(nullptr)), u"");
}

}  // namespace
