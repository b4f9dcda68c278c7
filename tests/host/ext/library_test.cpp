// The library's own operations: parameter chain, registry, resource strings,
// descriptor answers, text to integer and path conversion.
#include <gtest/gtest.h>

#include <cstring>

#include "extcomp.h"

namespace {

// Stands in for a library's string table: it returns null for any id not listed, so ids 3, 9, 11
// and 13 have no text. Id 50 holds 40 characters, more than a str31 holds.
const char* fakeResources(int id) {
    switch (id) {
        case 1:
            return "One";
        case 2:
            return "\u00c9t\u00e9";
        case 10:
            return "~first:1";
        case 12:
            return "~third:3";
        case 50:
            return "0123456789012345678901234567890123456789";
        default:
            return nullptr;
    }
}

// One static instance is shared by every call, and its resourceText is set again each time.
HINSTANCEstruct* fakeLibrary() {
    static HINSTANCEstruct inst;
    inst.resourceText = fakeResources;
    return &inst;
}

std::u32string text(const strxxx& s) {
    return std::u32string(s.chars(), s.chars() + s.length());
}

// A record marked kMemberRecord at the head of the chain gives the member id, 2005, but is not
// counted as a parameter. Params added with numbers 1 and 2 are counted; the two unnumbered adds
// go to number 0, the result, where the second replaces the first and the count stays 2.
TEST(LibraryTest, ParamChainNumbersResultAndChanges) {
    EXTCompInfo eci;
    EXPECT_EQ(0, ECOgetParamCount(&eci));
    EXPECT_EQ(0, ECOgetMemberId(&eci));
    auto* member = new EXTParamInfo;
    member->mParamId = 2005;
    member->mParamNum = EXTParamInfo::kMemberRecord;
    eci.mParamFirst = member;
    EXTfldval a;
    a.setLong(1);
    ECOaddParam(&eci, &a, 0, 0, 0, 1);
    ECOaddParam(&eci, &a, 0, 0, 0, 2);
    EXPECT_EQ(2, ECOgetParamCount(&eci));
    EXPECT_EQ(2005, ECOgetMemberId(&eci));
    EXTfldval r;
    r.setChar(U"first");
    ECOaddParam(&eci, &r);
    r.setChar(U"second");
    ECOaddParam(&eci, &r);
    EXTParamInfo* result = ECOfindParamNum(&eci, 0);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(U"second", result->mData.text);
    EXPECT_EQ(2, ECOgetParamCount(&eci));
    ECOsetParameterChanged(&eci, 2);
    // Only the parameter passed to ECOsetParameterChanged is marked; number 3 and a null info find
    // nothing.
    EXPECT_TRUE(ECOfindParamNum(&eci, 2)->mChanged);
    EXPECT_FALSE(ECOfindParamNum(&eci, 1)->mChanged);
    EXPECT_EQ(nullptr, ECOfindParamNum(&eci, 3));
    EXPECT_EQ(nullptr, ECOfindParamNum(nullptr, 1));
}

// Objects are keyed by owner and id. A second insert under a taken key keeps the first object,
// another owner sees nothing, and a second remove answers null; the count returning to its old
// value shows nothing leaked into the registry.
TEST(LibraryTest, RegistryIsPerOwner) {
    HINSTANCEstruct ownerA, ownerB;
    NVObjBase* object = reinterpret_cast<NVObjBase*>(0x10);
    std::size_t before = ECOregisteredCount();
    ECOinsertNVObject(&ownerA, 7, object);
    ECOinsertNVObject(&ownerA, 7, reinterpret_cast<NVObjBase*>(0x20));  // refused: key taken
    EXPECT_EQ(object, ECOfindNVObject(&ownerA, 7));
    EXPECT_EQ(nullptr, ECOfindNVObject(&ownerB, 7));
    EXPECT_EQ(object, ECOremoveNVObject(&ownerA, 7));
    EXPECT_EQ(nullptr, ECOremoveNVObject(&ownerA, 7));
    EXPECT_EQ(before, ECOregisteredCount());
}

TEST(LibraryTest, ResourceStringsAreCutToCapacity) {
    str255 s;
    // Resource 2 is UTF-8 and loads as three characters; the 40-character resource 50 is cut to
    // str31's 31; a missing id or a null library leaves s empty even though it held text before.
    RESloadString(fakeLibrary(), 2, s);
    EXPECT_EQ(U"\u00c9t\u00e9", text(s));
    str31 small;
    RESloadString(fakeLibrary(), 50, small);
    EXPECT_EQ(31, small.length());
    RESloadString(fakeLibrary(), 3, s);
    EXPECT_TRUE(s.empty());
    RESloadString(nullptr, 1, s);
    EXPECT_TRUE(s.empty());
}

TEST(LibraryTest, ConstantsAnswerSkipsIdsWithoutText) {
    EXTCompInfo eci;
    // Of ids 9 to 13 only 10 and 12 have text, so the list has two rows. Row 2 holds id 12 in
    // column 1 and the whole resource text in column 2.
    EXPECT_EQ(1, ECOreturnConstants(fakeLibrary(), &eci, 9, 13));
    EXTParamInfo* result = ECOfindParamNum(&eci, 0);
    ASSERT_NE(nullptr, result);
    EXTqlist list(result->mData.list);
    ASSERT_EQ(2, list.rowCnt());
    EXTfldval cell;
    list.getColVal(2, 1, cell);
    EXPECT_EQ(12, cell.getLong());
    list.getColVal(2, 2, cell);
    EXPECT_EQ(U"~third:3", cell.textForm());
}

TEST(LibraryTest, MethodAnswerNestsParametersAndAppends) {
    static const ECOparam params[] = {{1, fftCharacter, EXTD_FLAG_PARAMOPT, 0}};
    static const ECOmethodEvent methods[] = {{1, 1, fftBoolean, 1, params, 0, 0},
                                             {2, 2, fftNone, 0, nullptr, 0, 0}};
    EXTCompInfo eci;
    // The first call adds two rows and the second appends one more rather than replacing them,
    // giving 3. Row 1 takes its text from resource 1, "One", and column 6 holds a nested list of
    // its one parameter, whose column 3 carries the flags.
    ECOreturnMethodEvents(fakeLibrary(), &eci, methods, 2);
    ECOreturnMethodEvents(fakeLibrary(), &eci, methods, 1);
    EXTqlist list(ECOfindParamNum(&eci, 0)->mData.list);
    ASSERT_EQ(3, list.rowCnt());
    EXTfldval cell;
    list.getColVal(1, 2, cell);
    EXPECT_EQ(U"One", cell.textForm());
    list.getColVal(1, 6, cell);
    EXTqlist nested;
    cell.getList(nested);
    ASSERT_EQ(1, nested.rowCnt());
    EXTfldval flags;
    nested.getColVal(1, 3, flags);
    EXPECT_EQ(EXTD_FLAG_PARAMOPT, flags.getLong());
}

struct IntegerText {
    const char32_t* text;
    bool ok;
    qlong value;
};

// A comma between digits is skipped, and a minus after digits still negates, so "4-2" reads as
// -42. The range stops at 2147483647 on both sides, so -2147483648 is refused. Eleven digits are
// refused although their value is 1.
const IntegerText kIntegerTexts[] = {
    {U"", true, 0},
    {U" -42", true, -42},
    {U"+7", true, 7},
    {U"1,000", true, 1000},
    {U"4-2", true, -42},
    {U"12a", false, 0},
    {U"1.5", false, 0},
    {U"--1", false, 0},
    {U"2147483647", true, 2147483647},
    {U"2147483648", false, 0},
    {U"-2147483648", false, 0},
    {U"00000000001", false, 0},
};

TEST(LibraryTest, StringToSignedInteger) {
    for (const IntegerText& c : kIntegerTexts) {
        str255 s;
        std::u32string t(c.text);
        s.set(t.data(), qlong(t.size()));
        qlong out = 0;
        // out is compared only when the text is accepted.
        EXPECT_EQ(c.ok, ECOstringToSignedInteger(s, out)) << std::string(t.begin(), t.end());
        if (c.ok) {
            EXPECT_EQ(c.value, out);
        }
    }
}

struct PathCase {
    const char32_t* hfs;
    bool ok;
    const char32_t* posix;
};

// A named volume maps under /Volumes, the startup volume maps to /, a '/' inside a name becomes
// ':', text without a colon stays as it is, a leading colon gives a relative path, and empty text
// fails.
const PathCase kPaths[] = {
    {U"Data:reports:q1.xlsx", true, U"/Volumes/Data/reports/q1.xlsx"},
    {U"Macintosh HD:Users:me:a.xls", true, U"/Users/me/a.xls"},
    {U"Macintosh HD:", true, U"/"},
    {U"Data:a/b.xls", true, U"/Volumes/Data/a:b.xls"},
    {U"relative/file.xls", true, U"relative/file.xls"},
    {U":sub:file.xls", true, U"sub/file.xls"},
    {U"", false, U""},
};

TEST(LibraryTest, ColonPathsBecomePosixPaths) {
    for (const PathCase& c : kPaths) {
        std::u32string out;
        EXPECT_EQ(c.ok, hfsToPosixPath(c.hfs, out))
            << std::string(c.hfs, c.hfs + std::char_traits<char32_t>::length(c.hfs));
        if (c.ok) {
            EXPECT_EQ(std::u32string(c.posix), out);
        }
    }
    str255 in, out;
    // An empty str255 is refused, as in the empty case above, with a nonzero answer.
    EXPECT_NE(0, ECOconvertHFSToPosix(in, out));
}

TEST(LibraryTest, PathsWhosePosixFormDoesNotFitAreRefusedNotCut) {
    // "Data:" + n characters becomes "/Volumes/Data/" + n characters.
    const std::u32string fits = U"Data:" + std::u32string(241, U'x');
    // 241 characters plus the 14 of "/Volumes/Data/" make exactly 255, which fits a str255; one
    // more character makes 256, which is refused rather than cut.
    str255 in, out;
    in.set(fits.data(), qlong(fits.size()));
    ASSERT_EQ(0, ECOconvertHFSToPosix(in, out));
    EXPECT_EQ(255, out.length());
    const std::u32string tooLong = fits + U"y";
    in.set(tooLong.data(), qlong(tooLong.size()));
    EXPECT_NE(0, ECOconvertHFSToPosix(in, out));
}

}  // namespace
