// Parameter access, value and text conversions, paths, dates and constants by
// name. These are internal to the bundle, so their units are compiled here
// against the host side's copy of the library and tested alone.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "framework/ConstantsByName.cpp"
#include "framework/ParamAccess.cpp"
#include "framework/PathsAndDates.cpp"
#include "framework/TextConversions.cpp"
#include "framework/ValueConversions.cpp"
#include "framework/ZuvanCall.cpp"

namespace {

using namespace ZuvanTools;

// A call whose parameters 1..n hold the given values.
struct Call {
    // The parameter records hang from this info, and td is constructed from its address, so eci is
    // declared before td.
    EXTCompInfo eci;
    tThreadData td{&eci};

    // Builds the chain a call carries: first a member record holding memberId, then one record per
    // value numbered from 1 in the given order, so Call({integer(1), integer(2)}, 0x12345) yields
    // the member record followed by parameters 1 and 2.
    explicit Call(std::vector<fldvalData> params, qlong memberId = 7) {
        // tail always addresses the pointer the next record goes into, starting at the chain's
        // head, so each record is appended without walking the chain.
        EXTParamInfo** tail = &eci.mParamFirst;
        auto* member = new EXTParamInfo;
        member->mParamId = memberId;
        // Marked as the member record rather than a parameter; getMethodId reads the id from here,
        // and getParamCount does not count it.
        member->mParamNum = EXTParamInfo::kMemberRecord;
        *tail = member;
        tail = &member->mNext;
        for (std::size_t i = 0; i < params.size(); ++i) {
            auto* p = new EXTParamInfo;
            p->mParamId = memberId;
            // Parameters are numbered from 1, matching the positions the getParam functions take;
            // position 0 names no parameter.
            p->mParamNum = static_cast<qshort>(i + 1);
            p->mData = params[i];
            *tail = p;
            tail = &p->mNext;
        }
    }
};

fldvalData integer(qlong i) {
    fldvalData d;
    d.reset(fftInteger);
    d.integer = i;
    return d;
}
// A boolean is held in the integer field as qbTrue or qbFalse, not as a plain 1 or 0.
fldvalData boolean(bool b) {
    fldvalData d;
    d.reset(fftBoolean);
    d.integer = b ? qbTrue : qbFalse;
    return d;
}
fldvalData number(double n) {
    fldvalData d;
    d.reset(fftNumber);
    d.num = n;
    return d;
}
fldvalData text(const std::u32string& s) {
    fldvalData d;
    d.reset(fftCharacter);
    d.text = s;
    return d;
}
// A constant carries both a value and a name; the fetches tested here read only its integer.
fldvalData constant(qlong v) {
    fldvalData d;
    d.reset(fftConstant);
    d.integer = v;
    d.text = U"kSomething";
    return d;
}
// Left as reset makes it, for types the fetches must refuse.
fldvalData ofType(ffttype t) {
    fldvalData d;
    d.reset(t);
    return d;
}

// value is checked only when ok is true; otherwise the output must still hold the sentinel it
// started with.
struct FetchCase {
    fldvalData param;
    bool ok;
    qlong value;
};

// Only 0 and 1 are accepted, whether boolean, integer or constant; 2, -1, a number and even the
// text "1" are refused.
TEST(ParamAccessTest, BoolTakesBooleanIntegerConstantOfZeroOrOne) {
    const FetchCase cases[] = {
        {boolean(true), true, 1}, {integer(1), true, 1},  {boolean(false), true, 0},
        {integer(0), true, 0},    {constant(0), true, 0}, {integer(2), false, 0},
        {integer(-1), false, 0},  {number(1), false, 0},  {text(U"1"), false, 0},
    };
    for (const FetchCase& c : cases) {
        Call call({c.param});
        // 9 is neither true nor false, so any write by a failed fetch shows.
        qbool out = 9;
        EXPECT_EQ(c.ok, getParamBool(&call.td, 1, out));
        EXPECT_EQ(c.ok ? c.value : 9, out);
    }
}

// A number or a numeric text is accepted like an integer, but 256 and -1 fall outside 0..255 and
// are refused.
TEST(ParamAccessTest, ShortIsALongFromZeroTo255) {
    const FetchCase cases[] = {
        {integer(0), true, 0},   {integer(255), true, 255}, {integer(256), false, 0},
        {integer(-1), false, 0}, {number(12), true, 12},    {text(U"12"), true, 12},
    };
    for (const FetchCase& c : cases) {
        Call call({c.param});
        // 999 lies outside the accepted range, so it cannot be mistaken for a fetched value.
        qshort out = 999;
        EXPECT_EQ(c.ok, getParamShort(&call.td, 1, out));
        EXPECT_EQ(c.ok ? c.value : 999, out);
    }
}

// 2.4 gives 2, an empty text gives 0 and " -42" gives -42 despite its leading space; dates,
// binaries, lists, rows, objects and empty values are refused.
TEST(ParamAccessTest, LongTakesNumbersAndIntegerTexts) {
    const FetchCase cases[] = {
        {number(2.4), true, 2},      {boolean(true), true, 1},      {constant(23), true, 23},
        {text(U""), true, 0},        {text(U" -42"), true, -42},    {text(U"x"), false, 0},
        {ofType(fftDate), false, 0}, {ofType(fftBinary), false, 0}, {ofType(fftList), false, 0},
        {ofType(fftRow), false, 0},  {ofType(fftObject), false, 0}, {ofType(fftEmpty), false, 0},
    };
    for (const FetchCase& c : cases) {
        Call call({c.param});
        qlong out = 999;
        EXPECT_EQ(c.ok, getParamLong(&call.td, 1, out));
        EXPECT_EQ(c.ok ? c.value : 999, out);
    }
}

TEST(ParamAccessTest, AbsentParameterLeavesEveryOutputAlone) {
    // Two parameters: position 3 is past the count and position 0 is the member record, so every
    // fetch below fails.
    Call call({integer(1), integer(1)});
    EXTfldval v;
    v.setLong(5);
    qbool b = 9;
    qshort s = 9;
    qlong l = 9;
    EXTqlist list;
    // One column, so a failed list fetch that cleared the list would show in colCnt.
    list.addCol(fftInteger, 0, 0, std::u32string(U"keep"));
    EXPECT_FALSE(getParamVar(&call.td, 3, v));
    EXPECT_FALSE(getParamBool(&call.td, 3, b));
    EXPECT_FALSE(getParamShort(&call.td, 3, s));
    EXPECT_FALSE(getParamLong(&call.td, 3, l));
    EXPECT_FALSE(getParamList(&call.td, 3, list, qtrue));
    EXPECT_FALSE(getParamVar(&call.td, 0, v));
    EXPECT_EQ(5, v.getLong());
    // Adding 0 promotes the qbool to int for the comparison and its message.
    EXPECT_EQ(9, b + 0);
    EXPECT_EQ(9, s);
    EXPECT_EQ(9, l);
    EXPECT_EQ(1, list.colCnt());
}

TEST(ParamAccessTest, ParamVarIsAWritableViewThatIsNotMarkedChanged) {
    Call call({text(U"before")});
    {
        EXTfldval v;
        ASSERT_TRUE(getParamVar(&call.td, 1, v));
        EXPECT_FALSE(v.isReadOnly());
        v.setChar(U"after");
    }
    EXTfldval again;
    getParamVar(&call.td, 1, again);
    EXPECT_EQ(U"after", again.textForm());
    // Writing through the view does not set the record's changed flag.
    EXPECT_FALSE(ECOfindParamNum(&call.eci, 1)->mChanged);
}

// A row is taken only when the last argument is qtrue; a list is taken either way.
TEST(ParamAccessTest, ListTakesRowsOnlyWhenAllowed) {
    fldvalData row = ofType(fftRow);
    // Each value gets its own storage, as a row or list value holds one.
    row.list = std::make_shared<listData>();
    fldvalData list = ofType(fftList);
    list.list = std::make_shared<listData>();
    Call call({row, list});
    EXTqlist out;
    EXPECT_FALSE(getParamList(&call.td, 1, out, qfalse));
    EXPECT_TRUE(getParamList(&call.td, 1, out, qtrue));
    EXPECT_TRUE(getParamList(&call.td, 2, out, qfalse));
}

TEST(ParamAccessTest, MemberIdAndCount) {
    Call call({integer(1), integer(2)}, 0x12345);
    // Only the low four hex digits survive: 0x12345 gives 0x2345.
    EXPECT_EQ(0x2345, getMethodId(&call.td));
    EXPECT_EQ(2, getParamCount(&call.td));
    // With no info at all there is no member record and the method id is 0.
    tThreadData none(nullptr);
    EXPECT_EQ(0, getMethodId(&none));
    EXPECT_FALSE(hasMemberRecord(&none));
}

TEST(ValueConversionsTest, BooleansAndLongs) {
    EXTfldval v;
    getEXTFldValFromBool(v, false);
    EXPECT_EQ(qbFalse, v.getBool());
    EXPECT_FALSE(getBoolFromEXTFldVal(v));
    getEXTFldValFromBool(v, true);
    EXPECT_EQ(qbTrue, v.getBool());
    EXPECT_TRUE(getBoolFromEXTFldVal(v));
    // 4294967297 is 2^32 + 1; it is stored as 1, so only the low 32 bits are kept.
    getEXTFldValFromLong(v, 4294967297LL);
    EXPECT_EQ(1, v.getLong());
    getEXTFldValFromLong(v, -5);
    EXPECT_EQ(-5, getLongFromEXTFldVal(v));
    getEXTFldValFromDouble(v, 2.25);
    EXPECT_EQ(2.25, getDoubleFromEXTFldVal(v));
    EXPECT_EQ(dpFloat, v.getFldVal()->dp);
    EXPECT_EQ(1, getQBoolFromBool(true));
    // 2 is not taken as true even though it is nonzero.
    EXPECT_FALSE(getBoolFromQBool(2));
}

TEST(TextConversionsTest, WideAndUtf8RoundTripsKeepEveryCharacter) {
    const std::wstring wide = L"Gr\u00fc\u00dfe \U0001F600 \u4e2d";
    EXTfldval v;
    getEXTFldValFromWString(v, wide);
    EXPECT_EQ(wide, getWStringFromEXTFldVal(v));
    std::string utf8 = getStringFromEXTFldVal(v);
    EXPECT_EQ(std::string("Gr\xc3\xbc\xc3\x9f"
                          "e \xf0\x9f\x98\x80 \xe4\xb8\xad"),
              utf8);
    EXTfldval back;
    getEXTFldValFromString(back, utf8);
    EXPECT_EQ(wide, getWStringFromEXTFldVal(back));
    EXTfldval astral;
    getEXTFldValFromWString(astral, L"\U0001F600\U0001F601");
    // Each astral character is one code point of four UTF-8 bytes, not a surrogate pair: two give
    // 8.
    EXPECT_EQ(8u, getStringFromEXTFldVal(astral).size());
}

TEST(TextConversionsTest, CharactersThatAreNoCodePointReachTheKitAsReplacement) {
    // Host characters are 32-bit: a surrogate, paired or not, is no character.
    const std::u32string host = {U'a', 0xD800, U'b', 0xDFFF, 0xD83D, 0xDE00, 0x110000, 0x1F600, 0xFFFD};
    const std::wstring expected = L"a\uFFFDb\uFFFD\uFFFD\uFFFD\uFFFD\U0001F600\uFFFD";
    EXTfldval text;
    text.setChar(host);
    EXPECT_EQ(expected, getWStringFromEXTFldVal(text));
    // The buffer starts non-empty to show that the overload replaces its whole content.
    std::wstring buffer = L"earlier";
    getWStringFromEXTFldVal(text, buffer);
    EXPECT_EQ(expected, buffer);
    // A constant's name goes the same way.
    EXTfldval constant;
    constant.setConstant(host.data(), qlong(host.size()));
    EXPECT_EQ(expected, getWStringFromEXTFldVal(constant));
    // The UTF-8 direction follows the same rule.
    EXTfldval back;
    getEXTFldValFromString(back, getStringFromEXTFldVal(text));
    EXPECT_EQ(expected, getWStringFromEXTFldVal(back));
}

TEST(TextConversionsTest, EmptyAndNullTexts) {
    // 9 shows that an empty input still writes a count of 0.
    qlong count = 9;
    std::unique_ptr<qchar[]> a(getQCharFromWString(L"", count));
    EXPECT_EQ(0, count);
    std::unique_ptr<qchar[]> b(getQCharFromString("", count));
    EXPECT_EQ(0, count);
    EXTfldval v;
    v.setLong(3);
    // A null pointer yields an empty character value, replacing the long that was there.
    getEXTFldValFromWChar(v, nullptr);
    EXPECT_EQ(fftCharacter, v.getType());
    EXPECT_TRUE(v.textForm().empty());
    getEXTFldValFromChar(v, "abc");
    EXPECT_EQ(U"abc", v.textForm());
    // A view built over another value's data is read-only, as the bulk access tests show, so the
    // write is refused and v keeps "abc".
    EXTfldval readOnly(v.getFldVal());
    getEXTFldValFromWString(readOnly, L"changed");
    EXPECT_EQ(U"abc", v.textForm());
}

TEST(TextConversionsTest, TextsOfOtherTypes) {
    EXTfldval v;
    v.setNum(5);
    // A whole number converts without decimals: 5 gives "5".
    EXPECT_EQ("5", getStringFromEXTFldVal(v));
    v.setLong(-7);
    EXPECT_EQ(L"-7", getWStringFromEXTFldVal(v));
}

TEST(TextConversionsTest, ReusedWideBufferHoldsExactlyEachText) {
    // One buffer through long, shorter, empty and non-text values: nothing of
    // an earlier text may remain.
    std::wstring buffer;
    EXTfldval v;
    // Long, then shorter, then empty: each text must fully replace the previous one in the reused
    // buffer.
    const std::wstring texts[] = {L"a much longer text 😀 than the next", L"short", L""};
    for (const std::wstring& text : texts) {
        getEXTFldValFromWString(v, text);
        getWStringFromEXTFldVal(v, buffer);
        EXPECT_EQ(text, buffer);
    }
    v.setNum(2.5);
    getWStringFromEXTFldVal(v, buffer);
    EXPECT_EQ(L"2.5", buffer);
    // A constant's text is its name.
    v.setConstant(U"kTwo", 4);
    getWStringFromEXTFldVal(v, buffer);
    EXPECT_EQ(L"kTwo", buffer);
    getEXTFldValFromWChar(v, L"x😁y");
    EXPECT_EQ(U"x😁y", v.textForm());
}

TEST(TextConversionsTest, FixedStringsNeverCut) {
    str31 error = initStr31("$error");
    EXPECT_EQ(6, error.length());
    EXPECT_EQ(U'$', error[0]);
    // Sixteen characters do not fit a str15, and the result is empty rather than cut to 15.
    EXPECT_EQ(0, initStr15("0123456789abcdef").length());
    EXPECT_EQ(15, initStr15("0123456789abcde").length());
    EXPECT_EQ(0, initStr80("").length());
    EXPECT_EQ(255, initStr255(std::string(255, 'x').c_str()).length());
}

struct PathCase {
    const char32_t* in;
    bool ok;
    const char32_t* out;
};

// The first colon component names the volume: "Macintosh HD" maps to "/", any other becomes
// "/Volumes/<name>/". A path starting with "/" or without a colon is kept, and an empty one fails.
TEST(PathsTest, EnsurePosixPath) {
    const PathCase cases[] = {
        {U"/already/posix.xls", true, U"/already/posix.xls"},
        {U"Data:reports:q1.xlsx", true, U"/Volumes/Data/reports/q1.xlsx"},
        {U"Macintosh HD:tmp:a.xls", true, U"/tmp/a.xls"},
        {U"relative.xls", true, U"relative.xls"},
        {U"", false, U""},
    };
    for (const PathCase& c : cases) {
        EXTfldval v;
        v.setChar(std::u32string(c.in));
        EXPECT_EQ(c.ok, ensurePosixPath(v));
        EXPECT_EQ(std::u32string(c.out), v.textForm());
    }
}

// A colon path of 13 + 242 = 255 characters converts; 256 or more is refused and left unchanged.
TEST(PathsTest, LongPathsAreConvertedWholeOrNotAtAll) {
    const std::u32string boot = U"Macintosh HD:";  // 13 characters, becomes "/"
    const std::u32string data = U"Data:";          // becomes "/Volumes/Data/", 14
    struct Case {
        const char* label;
        std::u32string in;
        bool ok;
        std::u32string out;  // the value afterwards
    };
    const Case cases[] = {
        {"255 characters", boot + std::u32string(242, U'a'), true, U"/" + std::u32string(242, U'a')},
        {"256 characters", boot + std::u32string(243, U'a'), false, boot + std::u32string(243, U'a')},
        {"324 characters", boot + std::u32string(311, U'a'), false, boot + std::u32string(311, U'a')},
        // The POSIX form is longer than the colon path.
        {"POSIX form of 259", data + std::u32string(245, U'b'), false, data + std::u32string(245, U'b')},
        // A form filling all 255 characters may have been cut by the host.
        {"POSIX form of 255", data + std::u32string(241, U'b'), false, data + std::u32string(241, U'b')},
        {"POSIX form of 254", data + std::u32string(240, U'b'), true,
         U"/Volumes/Data/" + std::u32string(240, U'b')},
        {"POSIX path of 400", U"/" + std::u32string(399, U'c'), true, U"/" + std::u32string(399, U'c')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXTfldval v;
        v.setChar(c.in);
        EXPECT_EQ(c.ok, ensurePosixPath(v));
        EXPECT_EQ(c.out, v.textForm());
    }
}

struct IsoCase {
    fldvalData date;
    const char* text;
};

fldvalData dateValue(qshort subtype, int y, int mo, int d, int h, int mi, int s, bool sec) {
    fldvalData v;
    v.reset(fftDate, subtype);
    v.date.year = static_cast<qshort>(y);
    v.date.month = static_cast<qbyte>(mo);
    v.date.day = static_cast<qbyte>(d);
    v.date.hour = static_cast<qbyte>(h);
    v.date.minute = static_cast<qbyte>(mi);
    v.date.sec = static_cast<qbyte>(s);
    // A year of 0 marks the date part as absent; the time part is always marked present.
    v.date.mDateOk = y ? 1 : 0;
    v.date.mTimeOk = 1;
    v.date.mSecOk = sec ? 1 : 0;
    return v;
}

TEST(DatesTest, Iso8601TextBySubtype) {
    // Subtype 1 gives only the date, 8 date and time with seconds, and 6 only "T" and the time,
    // without seconds when they are not marked; 4 and 7 give empty text, the year 987 is not
    // padded, and a non-date gives empty text.
    const IsoCase cases[] = {
        {dateValue(1, 2017, 3, 5, 0, 0, 0, false), "2017-03-05"},
        {dateValue(8, 2017, 3, 5, 14, 7, 9, true), "2017-03-05T14:07:09"},
        {dateValue(6, 0, 0, 0, 8, 30, 0, false), "T08:30"},
        {dateValue(4, 2017, 3, 5, 14, 7, 9, true), ""},
        {dateValue(7, 2017, 3, 5, 14, 7, 9, true), ""},
        {dateValue(0, 987, 12, 31, 0, 0, 0, false), "987-12-31"},
        {number(5), ""},
    };
    for (const IsoCase& c : cases) {
        // The view is built over a mutable copy, leaving the const case table untouched.
        fldvalData copy = c.date;
        EXTfldval v(&copy);
        EXPECT_EQ(c.text, getISO8601DateStringFromEXTFldVal(v));
    }
}

// ---- constants by name ------------------------------------------------------------------------

std::map<int, const char*> gTexts = {
    {23000, "k"},
    {100, "~tcRed:1"},
    {101, "~tcGreen:2"},
    {102, "shown ~tcBlue:3:more"},
    {103, "~tcBlank: 12"},
    {104, "~tcExtra:12:x:y"},
    {105, "tcNoTilde:5"},
    {106, "~tcNoValue"},
    {107, "a:b~tcColonFirst"},
    {108, "~tcBig:99999999999"},
    {109, "~tcPlus:+4"},
};
// Counts every text load, found or not, so the tests can tell a scan from a cache hit.
int gLoads = 0;

const char* fakeText(int id) {
    ++gLoads;
    auto it = gTexts.find(id);
    // An id missing from the table loads as null.
    return it == gTexts.end() ? nullptr : it->second;
}

class ConstantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake texts are installed before initialization, and each test terminates afterwards;
        // the load counts below assume each test begins with an empty name cache.
        ECOsetResourceLookup(fakeText);
        __ExtInitialize(nullptr);
    }
    void TearDown() override { __ExtTerminate(); }

    // Resolves the value as a constant over resource ids first..last; -1 means not found.
    qlong lookup(fldvalData d, qlong first, qlong last) {
        EXTfldval v(&d);
        return getIntFromEXTFldVal(v, first, last);
    }
};

TEST_F(ConstantsTest, IntegersAndConstantsPassUnchecked) {
    // An integer or constant is returned as is, even outside the range 100..101.
    EXPECT_EQ(7, lookup(integer(7), 100, 101));
    EXPECT_EQ(7, lookup(constant(7), 100, 101));
}

TEST_F(ConstantsTest, NamesAreFoundByScanAndThenCached) {
    gLoads = 0;
    // Ids 100..109 are ten loads: the scan reads the whole range even though tcBlue is at 102.
    EXPECT_EQ(3, lookup(text(U"tcBlue"), 100, 109));
    EXPECT_EQ(10, gLoads);  // the whole range, not stopping at the name
    gLoads = 0;
    EXPECT_EQ(2, lookup(text(U"tcGreen"), 100, 109));
    // The scan cached every name it read, so tcGreen costs no load and tcRed is answered even for
    // the empty range 0..-1.
    EXPECT_EQ(1, lookup(text(U"tcRed"), 0, -1));  // cached names answer any range
    EXPECT_EQ(0, gLoads);
}

TEST_F(ConstantsTest, UnknownNamesAreScannedAgainEveryTime) {
    gLoads = 0;
    EXPECT_EQ(-1, lookup(text(U"tcNobody"), 100, 103));
    // A miss caches nothing: each scan of 100..103 costs four loads again.
    EXPECT_EQ(4, gLoads);
    EXPECT_EQ(-1, lookup(text(U"tcNobody"), 100, 103));
    EXPECT_EQ(8, gLoads);
    EXPECT_EQ(-1, lookup(number(5), 100, 103));
}

TEST_F(ConstantsTest, ValueTexts) {
    // The value ends at the next colon: "12:x:y" gives 12.
    EXPECT_EQ(12, lookup(text(U"tcExtra"), 100, 109));
    // " 12" has a leading space and is refused, unlike the parameter fetch of " -42".
    EXPECT_EQ(-1, lookup(text(U"tcBlank"), 100, 109));
    // Without a tilde the name runs from the start of the text.
    EXPECT_EQ(5, lookup(text(U"tcNoTilde"), 100, 109));
    EXPECT_EQ(-1, lookup(text(U"tcNoValue"), 100, 109));  // skipped: no ":"
    // 99999999999 does not fit and is refused, while "+4" is accepted.
    EXPECT_EQ(-1, lookup(text(U"tcBig"), 100, 109));
    EXPECT_EQ(4, lookup(text(U"tcPlus"), 100, 109));
}

TEST_F(ConstantsTest, ConstantValueNamesTheResource) {
    struct Case {
        qlong resId, prefix;
        const char32_t* name;
    } cases[] = {
        {102, 23000, U"ktcBlue"},  {102, 0, U"tcBlue"}, {106, 0, U"tcNoValue"},
        {107, 0, U"tcColonFirst"}, {999, 23000, U"k"},  {100, 998, U"tcRed"},
    };
    for (const Case& c : cases) {
        EXTfldval v;
        getEXTFldValFromConstant(v, c.resId, c.prefix);
        EXPECT_EQ(fftConstant, v.getType());
        EXPECT_EQ(std::u32string(c.name), v.textForm());
    }
}

TEST_F(ConstantsTest, NameAndValueTextRules) {
    EXPECT_EQ(U"name", constantNameOf(U"lead~name:1"));
    EXPECT_EQ(U"whole", constantNameOf(U"~whole"));
    // A colon before the tilde does not end the name: it runs to the end.
    EXPECT_EQ(U"y", constantNameOf(U"x:~y"));  // ":" before "~": to the end
    std::u32string value;
    // The value text lies between the first and second colon after the name.
    EXPECT_TRUE(constantValueTextOf(U"~a:-3:z", value));
    EXPECT_EQ(U"-3", value);
    EXPECT_FALSE(constantValueTextOf(U"~a", value));
}

}  // namespace
