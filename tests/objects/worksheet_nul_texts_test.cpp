// Texts that the kit takes as C strings: one holding a NUL character would
// reach it cut short, so each is refused whole, with the method's usual
// failure, and nothing of it is stored.
#include <sys/stat.h>

#include <functional>

#include "worksheet_fixture.h"

namespace sheettest {
namespace {

// The result really contains the NUL, so its length counts both parts. For example, withNul(L"Da",
// L"ta") has length 5, while reading it as a C string gives only "Da".
std::wstring withNul(const std::wstring& before, const std::wstring& after) {
    return before + L'\0' + after;
}

// stat succeeds only when something exists at the path. This lets the save case show that no file
// was written under the part before the NUL.
bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class NulTexts : public SheetTest {};

TEST_F(NulTexts, AreRefusedWholeWithTheMethodsUsualFailure) {
    const Instance c = cell(1, 1);
    const std::string cutPath = tempFile("cut.xls");
    // The test defines "Kept" here so that a later delete by a NUL name starting with "Kept" can
    // be shown to leave it in place.
    ASSERT_TRUE(host.call(sheet, "$setNamedRange", {T(L"Kept"), I(1), I(1), I(1), I(1)}).asBool());
    // A header and footer that are not empty let a refused assignment be recognised by reading
    // back "Before".
    host.set(sheet, "$header", T(L"Before"));
    host.set(sheet, "$footer", T(L"Before"));
    // The current default font name is captured here so that a refused rename can be compared
    // against it.
    const std::wstring fontName = host.get(book, "$defaultFontName").asText();
    struct Case {
        const char* label;
        std::function<Value()> call;
        qlong code;  // 0: nothing reported
        std::wstring detail;
        std::string result;                 // the call's result, as describe() gives it
        std::function<bool()> nothingKept;  // nothing of the text was stored
    };
    // Code -2 marks methods that report through $error and -102 marks the path check. Code 0 marks
    // calls that only return false or leave the old value, without reporting.
    const Case cases[] = {
        {"sheet name", [&] { return host.call(book, "$addSheet", {T(withNul(L"Da", L"ta"))}); }, -2,
         L"Worksheet object returned empty. Error: sheet name holds a NUL character", "empty",
         [&] { return host.get(book, "$sheetCount").asInt() == 1; }},
        {"comment", [&] { return host.call(c, "$setComment", {T(withNul(L"no", L"te"))}); }, -2,
         L"Unable to write the comment.  Error: comment holds a NUL character", "empty", nullptr},
        {"comment author",
         [&] {
             return host.call(c, "$setComment", {T(L"note"), T(withNul(L"A", L"nn"))});
         },
         -2, L"Unable to write the comment.  Error: comment author holds a NUL character", "empty", nullptr},
        {"header", [&] { return Value::integer(host.set(sheet, "$header", T(withNul(L"He", L"ad")))); }, 0,
         L"", "Integer 1", [&] { return host.get(sheet, "$header").asText() == L"Before"; }},
        {"footer", [&] { return Value::integer(host.set(sheet, "$footer", T(withNul(L"Fo", L"ot")))); }, 0,
         L"", "Integer 1", [&] { return host.get(sheet, "$footer").asText() == L"Before"; }},
        {"custom number format",
         [&] { return host.call(book, "$addCustomNumFormat", {T(withNul(L"0.0", L"\"kg\""))}); }, -2,
         L"Unable to create custom number format.  Error: number format holds a NUL character", "empty",
         [&] { return host.call(book, "$customNumFormat", {I(164)}).isEmpty(); }},
        {"new named range",
         [&] {
             // The cut name would be "Na". Deleting "Na" afterwards returns false, which shows
             // that no range was stored under the prefix.
             return host.call(sheet, "$setNamedRange", {T(withNul(L"Na", L"me")), I(1), I(2), I(1), I(2)});
         },
         0, L"", "Boolean false", [&] { return !host.call(sheet, "$delNamedRange", {T(L"Na")}).asBool(); }},
        {"named range deleted",
         [&] { return host.call(sheet, "$delNamedRange", {T(withNul(L"Kept", L"x"))}); }, 0, L"",
         "Boolean false", [&] { return host.call(sheet, "$delNamedRange", {T(L"Kept")}).asBool(); }},
        {"formula", [&] { return host.call(c, "$writeFormula", {T(withNul(L"1+2", L"junk"))}); }, 0, L"",
         "Boolean false", [&] { return !host.get(c, "$isFormula").asBool(); }},
        {"default font name",
         [&] { return Value::integer(host.set(book, "$defaultFontName", T(withNul(L"Ar", L"ial")))); }, 0,
         L"", "Integer 1", [&] { return host.get(book, "$defaultFontName").asText() == fontName; }},
        {"path", [&] { return host.call(book, "$save", {T(withNul(wide(cutPath), L".bak"))}); }, -102,
         L"Path holds a NUL character: \"" + withNul(wide(cutPath), L".bak") + L"\"", "empty",
         [&] { return !fileExists(cutPath); }},
    };
    // The errors are cleared before each case, so the counts below belong to that one call alone.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        host.clearErrors();
        const Value result = k.call();
        if (k.code == 0) {
            expectNoError(k.label);
        } else {
            EXPECT_EQ(host.errors().size(), 1u);
            // This guard keeps the loop from indexing into an empty error list when the count
            // check above has already failed.
            if (!host.errors().empty()) {
                EXPECT_EQ(host.errors()[0].code, k.code);
                EXPECT_EQ(host.errors()[0].detail, k.detail);
            }
            host.clearErrors();
        }
        EXPECT_EQ(describe(result), k.result);
        // Rows with a null check are comment cases, which have no read-back to verify.
        if (k.nothingKept) {
            EXPECT_TRUE(k.nothingKept());
        }
    }
}

// Those that report nothing through $error say why in $errorMessage, in the
// words of the other refusals, until the book's next operation answers.
TEST_F(NulTexts, ThoseThatReportNothingSayWhyInErrorMessage) {
    const Instance c = cell(1, 1);
    const Instance font = host.instanceOf(host.call(book, "$addFont"));
    struct Case {
        const char* label;
        std::function<void()> refused;
        std::string reason;
    };
    const Case cases[] = {
        {"new named range",
         [&] {
             host.call(sheet, "$setNamedRange", {T(withNul(L"Na", L"me")), I(1), I(2), I(1), I(2)});
         },
         "name holds a NUL character"},
        {"named range deleted", [&] { host.call(sheet, "$delNamedRange", {T(withNul(L"Na", L"me"))}); },
         "name holds a NUL character"},
        {"formula", [&] { host.call(c, "$writeFormula", {T(withNul(L"1+2", L"junk"))}); },
         "formula holds a NUL character"},
        {"header", [&] { host.set(sheet, "$header", T(withNul(L"He", L"ad"))); },
         "header holds a NUL character"},
        {"footer", [&] { host.set(sheet, "$footer", T(withNul(L"Fo", L"ot"))); },
         "footer holds a NUL character"},
        {"default font name", [&] { host.set(book, "$defaultFontName", T(withNul(L"Ar", L"ial"))); },
         "font name holds a NUL character"},
        {"font name", [&] { host.set(font, "$name", T(withNul(L"Ar", L"ial"))); },
         "font name holds a NUL character"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // A successful header assignment resets the book's message to "ok". Each round therefore
        // starts clean, whatever the round before it left behind.
        host.set(sheet, "$header", T(L"Before"));
        ASSERT_EQ(bookError(), "ok");
        k.refused();
        EXPECT_EQ(bookError(), k.reason);
        // Reading it again, or reading the cell, keeps it.
        EXPECT_EQ(bookError(), k.reason);
        host.get(c, "$value");
        EXPECT_EQ(bookError(), k.reason);
        // The next operation answers for itself.
        host.set(sheet, "$header", T(L"Again"));
        EXPECT_EQ(bookError(), "ok");
        k.refused();
        // A row of 0 makes $setRow fail with its own reason. That reason replaces the NUL reason,
        // so the message is neither that reason nor "ok".
        EXPECT_FALSE(host.call(sheet, "$setRow", {I(0), I(10)}).asBool());
        EXPECT_NE(bookError(), k.reason);
        EXPECT_NE(bookError(), "ok");
        // This clears anything $setRow reported, so the next round starts without errors.
        host.clearErrors();
    }
}

// A method whose last kit call gives no answer says "ok" itself when it
// succeeds, rather than leave an earlier failure's reason.
TEST_F(SheetTest, SuccessAfterAFailureSaysOk) {
    struct Case {
        const char* label;
        std::function<void()> succeeds;
    };
    // Gives the sheet a filled cell, so that $extractList has data to return.
    host.call(cell(2, 2), "$setValue", {T(L"text")});
    // The format added here is read back by the $customNumFormat case as "0.000" at index 164.
    ASSERT_FALSE(host.call(book, "$addCustomNumFormat", {T(L"0.000")}).isEmpty());
    const Instance format = host.instanceOf(host.call(book, "$addFormat"));
    const Case cases[] = {
        {"$getSheet", [&] { EXPECT_FALSE(host.call(book, "$getSheet", {I(1)}).isEmpty()); }},
        {"$extractList", [&] { EXPECT_FALSE(host.call(book, "$extractList", {I(0)}).isEmpty()); }},
        {"$customNumFormat",
         [&] { EXPECT_EQ(describe(host.call(book, "$customNumFormat", {I(164)})), "Character 0.000"); }},
        {"$cell",
         [&] {
             EXPECT_FALSE(host.call(sheet, "$cell", {I(1), I(1)}).isEmpty());
         }},
        {"$clearPrintArea", [&] { host.call(sheet, "$clearPrintArea"); }},
        {"$clearPrintRepeats", [&] { host.call(sheet, "$clearPrintRepeats"); }},
        {"$setBorder", [&] { host.call(format, "$setBorder", {I(1)}); }},
        {"$setBorderColor", [&] { host.call(format, "$setBorderColor", {I(1)}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // Each round starts from a failure, a row of 0, so that "ok" afterwards can only come from
        // the method under test.
        EXPECT_FALSE(host.call(sheet, "$setRow", {I(0), I(10)}).asBool());
        ASSERT_NE(bookError(), "ok");
        k.succeeds();
        expectNoError(k.label);
        EXPECT_EQ(bookError(), "ok");
    }
}

}  // namespace
}  // namespace sheettest
