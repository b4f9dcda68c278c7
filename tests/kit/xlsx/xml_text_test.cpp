// Escaping and parsing of the small texts the package is made of: XML text
// and attributes, _xHHHH_ escapes, cell references, ISO dates, defined names.
#include <gtest/gtest.h>

#include "kit/xlsx/cell_ref.h"
#include "kit/xlsx/iso_date.h"
#include "kit/xlsx/xml_reader.h"
#include "kit/xlsx/xml_writer.h"

namespace {

using namespace kit::xlsx;

// The third argument selects attribute mode, which also writes quotes, newlines and tabs as
// character references. Control characters and U+FFFE/U+FFFF become _xHHHH_ in both modes. A
// literal _x with four hex digits and a closing underscore gets its leading underscore written as
// _x005F_, while shorter or non-hex forms are left alone.
TEST(XmlEscaping, TextAndAttributes) {
    struct Case {
        std::wstring in;
        const char* text;
        const char* attribute;
    };
    const Case cases[] = {
        {L"a<b>&c", "a&lt;b&gt;&amp;c", "a&lt;b&gt;&amp;c"},
        {L"say \"hi\"", "say \"hi\"", "say &quot;hi&quot;"},
        {L"line\nnext\ttab", "line\nnext\ttab", "line&#10;next&#9;tab"},
        {L"cr\r", "cr&#13;", "cr&#13;"},
        {L"bell\x07 nul-free \x1F", "bell_x0007_ nul-free _x001F_", "bell_x0007_ nul-free _x001F_"},
        {L"\xFFFE\xFFFF", "_xFFFE__xFFFF_", "_xFFFE__xFFFF_"},
        {L"_x0041_ and _x41_ and _xZZZZ_", "_x005F_x0041_ and _x41_ and _xZZZZ_",
         "_x005F_x0041_ and _x41_ and _xZZZZ_"},
        {L"\u00e9\u4e2d", "\xC3\xA9\xE4\xB8\xAD", "\xC3\xA9\xE4\xB8\xAD"},
        {L"\U0001F600", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // raw UTF-8, never &#...;
    };
    for (const Case& c : cases) {
        std::string text, attribute;
        appendEscaped(text, c.in, false);
        appendEscaped(attribute, c.in, true);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(attribute, c.attribute);
    }
}

// The bytes are widened one per character, which matches the text only because this escaped output
// is ASCII. The two escaped surrogate halves must decode to the same text as the literal emoji.
TEST(XmlEscaping, EscapesDecodeBackToTheText) {
    for (std::wstring original :
         {std::wstring(L"_x0041_"), std::wstring(L"a\x01z"), std::wstring(L"_x005F_")}) {
        std::string xml;
        appendEscaped(xml, original, false);
        std::wstring back(xml.begin(), xml.end());
        decodeEscapes(back);
        EXPECT_EQ(back, original);
    }
    std::wstring pair = L"_xD83D__xDE00_";
    decodeEscapes(pair);
    EXPECT_EQ(pair, L"\U0001F600");
}

// Leading or trailing space and newlines call for xml:space="preserve", but inner spaces and empty
// text do not. textElementW adds the attribute on its own.
TEST(XmlEscaping, SpacePreserveWhereReadersWouldTrim) {
    EXPECT_TRUE(needsSpacePreserve(L" lead"));
    EXPECT_TRUE(needsSpacePreserve(L"trail "));
    EXPECT_TRUE(needsSpacePreserve(L"two\nlines"));
    EXPECT_FALSE(needsSpacePreserve(L"inner space"));
    EXPECT_FALSE(needsSpacePreserve(L""));
    std::string out;
    XmlWriter(out).textElementW("t", L" x ");
    EXPECT_EQ(out, "<t xml:space=\"preserve\"> x </t>");
}

// Each number must be written as the shortest text that reads back to the same double. Negative
// zero is written as "0", and very large or small values use exponent form.
TEST(XmlEscaping, NumbersAreShortestRoundTrip) {
    const std::pair<double, const char*> cases[] = {{0.1, "0.1"},      {1.0 / 3, "0.3333333333333333"},
                                                    {1e300, "1e+300"}, {-0.0, "0"},
                                                    {42, "42"},        {5e-324, "5e-324"}};
    for (auto [value, text] : cases) {
        std::string out;
        appendNumber(out, value);
        EXPECT_EQ(out, text);
    }
}

// Rows and columns are zero-based: column 26 is AA, 701 is ZZ and 702 is AAA, and (1048575, 16383)
// is the last cell, XFD1048576. The bad cases cover missing parts, row 0, a column past XFD, a row
// past 1048576, trailing characters, four letters and too many digits.
TEST(CellRefs, FormatAndParse) {
    const std::tuple<int, int, const char*> cases[] = {{0, 0, "A1"},     {9, 25, "Z10"},
                                                       {0, 26, "AA1"},   {0, 701, "ZZ1"},
                                                       {0, 702, "AAA1"}, {1048575, 16383, "XFD1048576"}};
    for (auto [row, col, ref] : cases) {
        std::string out;
        appendCellRef(out, row, col);
        EXPECT_EQ(out, ref);
        int r = -1, c = -1;
        EXPECT_TRUE(parseCellRef(ref, r, c));
        EXPECT_EQ(r, row);
        EXPECT_EQ(c, col);
    }
    int r, c;
    for (const char* bad :
         {"", "A", "1", "A0", "XFE1", "A1048577", "A1B", "$", "AAAA1", "A-1", "A99999999999"})
        EXPECT_FALSE(parseCellRef(bad, r, c)) << bad;
    // Dollar signs and lower-case letters are accepted: $b$7 parses to row 6, column 1.
    EXPECT_TRUE(parseCellRef("$b$7", r, c));
    EXPECT_EQ(r, 6);
    EXPECT_EQ(c, 1);
}

// A fraction of .25 s is read as msec 250. A time on its own leaves hasDate false, and a zone
// offset is accepted. An out-of-range month, day, hour or minute, trailing junk or a bare dot is
// refused, while 2024-02-29 passes as a leap day.
TEST(IsoDates, ParseDatesTimesAndRefuseNonsense) {
    DateTime d;
    ASSERT_TRUE(parseIsoDateTime("2024-02-29T13:45:10.25Z", d));
    EXPECT_TRUE(d.hasDate);
    EXPECT_EQ(std::vector<int>({d.year, d.month, d.day, d.hour, d.minute, d.second, d.msec}),
              std::vector<int>({2024, 2, 29, 13, 45, 10, 250}));
    ASSERT_TRUE(parseIsoDateTime("06:30:00", d));
    EXPECT_FALSE(d.hasDate);
    EXPECT_EQ(d.hour, 6);
    EXPECT_TRUE(parseIsoDateTime("1999-12-31", d));
    EXPECT_TRUE(parseIsoDateTime("1999-12-31T23:59:59+02:00", d));
    for (const char* bad : {"", "2024", "2024-13-01", "2024-01-32", "24-01-01", "2024-01-01T25:00",
                            "2024-01-01 junk", "12:61", "2024-01-01T10:00:00."})
        EXPECT_FALSE(parseIsoDateTime(bad, d)) << bad;
}

}  // namespace
