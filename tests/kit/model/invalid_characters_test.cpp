// A character that is no Unicode scalar value (half of a surrogate pair on
// its own, a value past U+10FFFF) cannot be written as UTF-8 or UTF-16, so a
// book stores U+FFFD in its place, whichever way the text comes in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/model/book_fixture.h"

namespace kit_model_test {
namespace {

// "a", a lone high and a lone low surrogate, a value past U+10FFFF, then a
// character beyond the plane of 16-bit units, which stays.
std::wstring invalidText() {
    std::wstring text = L"a";
    text += wchar_t(0xD800);
    text += L'b';
    text += wchar_t(0xDFFF);
    text += wchar_t(0x110000);
    text += L"\U0001F600";
    return text;
}
const std::wstring kRepaired = L"a\uFFFDb\uFFFD\uFFFD\U0001F600";

struct EntryPoint {
    const char* name;
    // Stores text through the entry point and answers what the book then holds.
    std::function<std::wstring(libxl::Book&, libxl::Sheet&, const std::wstring&)> storeAndRead;
};

std::wstring orEmpty(const wchar_t* text) {
    return text ? text : L"(null)";
}

const EntryPoint kEntryPoints[] = {
    {"cell text",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) {
         s.writeStr(0, 0, t.c_str());
         return orEmpty(s.readStr(0, 0));
     }},
    {"formula result",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) {
         s.writeFormulaStr(0, 0, L"\"x\"", t.c_str());
         return orEmpty(s.readStr(0, 0));
     }},
    {"formula text",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) {
         s.writeFormula(0, 0, (L"\"" + t + L"\"").c_str());
         std::wstring f = orEmpty(s.readFormula(0, 0));
         return f.size() > 2 ? f.substr(1, f.size() - 2) : f;
     }},
    {"comment",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) {
         s.writeComment(0, 0, t.c_str());
         return orEmpty(s.readComment(0, 0));
     }},
    {"comment author",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) {
         s.writeComment(0, 0, L"note", t.c_str());
         const wchar_t* author = nullptr;
         s.comment(0, nullptr, nullptr, &author);
         return orEmpty(author);
     }},
    {"new sheet name",
     [](libxl::Book& b, libxl::Sheet&, const std::wstring& t) {
         libxl::Sheet* added = b.addSheet(t.c_str());
         return added ? orEmpty(added->name()) : L"(refused)";
     }},
    {"sheet rename",
     [](libxl::Book& b, libxl::Sheet& s, const std::wstring& t) {
         s.setName(t.c_str());
         return orEmpty(b.getSheetName(0));
     }},
    {"header",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) {
         s.setHeader(t.c_str());
         return orEmpty(s.header());
     }},
    {"footer",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) {
         s.setFooter(t.c_str());
         return orEmpty(s.footer());
     }},
    {"number format",
     [](libxl::Book& b, libxl::Sheet&, const std::wstring& t) {
         std::wstring code = L"0\"" + t + L"\"";
         std::wstring read = orEmpty(b.customNumFormat(b.addCustomNumFormat(code.c_str())));
         return read.size() > 3 ? read.substr(2, read.size() - 3) : read;
     }},
    {"font name",
     [](libxl::Book& b, libxl::Sheet&, const std::wstring& t) {
         libxl::Font* f = b.addFont();
         f->setName(t.c_str());
         return orEmpty(f->name());
     }},
    {"default font",
     [](libxl::Book& b, libxl::Sheet&, const std::wstring& t) {
         b.setDefaultFont(t.c_str(), 11);
         return orEmpty(b.defaultFont(nullptr));
     }},
};

class InvalidCharacters : public testing::TestWithParam<bool> {};

TEST_P(InvalidCharacters, EveryTextEntryPointStoresReplacementCharacters) {
    for (const EntryPoint& entry : kEntryPoints) {
        SCOPED_TRACE(entry.name);
        BookPtr book = makeBook(GetParam());
        libxl::Sheet* sheet = book->addSheet(L"S");
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(entry.storeAndRead(*book, *sheet, invalidText()), kRepaired) << err(*book);
    }
}

TEST_P(InvalidCharacters, RepairedTextsAreOneTextWithTheirValidForm) {
    BookPtr book = makeBook(GetParam());
    libxl::Sheet* sheet = book->addSheet(L"S");
    ASSERT_NE(sheet, nullptr);
    // A name cannot hold U+FFFD, so one with a lone surrogate is refused, not stored as written.
    std::wstring name = L"Rate" + std::wstring(1, wchar_t(0xDBFF));
    EXPECT_FALSE(sheet->setNamedRange(name.c_str(), 0, 0, 0, 0));
    EXPECT_EQ(sheet->namedRangeSize(), 0);
    // A sheet named with a lone surrogate is the sheet named with U+FFFD there.
    std::wstring sheetName = L"T" + std::wstring(1, wchar_t(0xDC00));
    ASSERT_NE(book->addSheet(sheetName.c_str()), nullptr) << err(*book);
    EXPECT_EQ(book->addSheet(L"T\uFFFD"), nullptr);
    ASSERT_TRUE(sheet->writeFormula(1, 0, (L"'" + sheetName + L"'!A1").c_str())) << err(*book);
    EXPECT_EQ(orEmpty(sheet->readFormula(1, 0)), L"'T\uFFFD'!A1");
}

INSTANTIATE_TEST_SUITE_P(BothBookTypes, InvalidCharacters, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return bookTypeName(info.param); });

}  // namespace
}  // namespace kit_model_test
