// Texts that the kit takes as C strings: one holding a NUL character would
// reach it cut short, so each is refused whole, with the method's usual
// failure, and nothing of it is stored.
#include <sys/stat.h>

#include <functional>

#include "worksheet_fixture.h"

namespace sheettest {
namespace {

std::wstring withNul(const std::wstring& before, const std::wstring& after) {
    return before + L'\0' + after;
}

bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class NulTexts : public SheetTest {};

TEST_F(NulTexts, AreRefusedWholeWithTheMethodsUsualFailure) {
    const Instance c = cell(1, 1);
    const std::string cutPath = tempFile("cut.xls");
    ASSERT_TRUE(host.call(sheet, "$setNamedRange", {T(L"Kept"), I(1), I(1), I(1), I(1)}).asBool());
    host.set(sheet, "$header", T(L"Before"));
    host.set(sheet, "$footer", T(L"Before"));
    const std::wstring fontName = host.get(book, "$defaultFontName").asText();
    struct Case {
        const char* label;
        std::function<Value()> call;
        qlong code;  // 0: nothing reported
        std::wstring detail;
        std::string result;                 // the call's result, as describe() gives it
        std::function<bool()> nothingKept;  // nothing of the text was stored
    };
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
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        host.clearErrors();
        const Value result = k.call();
        if (k.code == 0) {
            expectNoError(k.label);
        } else {
            EXPECT_EQ(host.errors().size(), 1u);
            if (!host.errors().empty()) {
                EXPECT_EQ(host.errors()[0].code, k.code);
                EXPECT_EQ(host.errors()[0].detail, k.detail);
            }
            host.clearErrors();
        }
        EXPECT_EQ(describe(result), k.result);
        if (k.nothingKept) {
            EXPECT_TRUE(k.nothingKept());
        }
    }
}

}  // namespace
}  // namespace sheettest
