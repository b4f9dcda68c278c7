// An xls file stores texts in UTF-16 and holds at most each limit in units,
// so an xls book counts a character past U+FFFF as two against its limits and
// refuses what its file could not hold whole; an xlsx book counts characters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "book_fixture.h"
#include "utf16_text.h"

namespace kit_model_test {
namespace {

struct LimitCase {
    const char* label;
    int limit;
    // Stores the text in a book with a sheet "S"; true when the kit took it.
    std::function<bool(libxl::Book&, const std::wstring&)> store;
};

const LimitCase kCases[] = {
    {"new sheet name", 31,
     [](libxl::Book& b, const std::wstring& t) { return b.addSheet(t.c_str()) != nullptr; }},
    {"sheet renamed", 31,
     [](libxl::Book& b, const std::wstring& t) { return b.getSheet(0)->setName(t.c_str()); }},
    {"copy from an xlsx book", 31,
     [](libxl::Book& b, const std::wstring& t) {
         BookPtr other = makeBook(true);
         libxl::Sheet* source = other->addSheet(L"Source");
         source->writeNum(0, 0, 1);
         return b.addSheet(t.c_str(), source) != nullptr;
     }},
    {"header", 255,
     [](libxl::Book& b, const std::wstring& t) { return b.getSheet(0)->setHeader(t.c_str()); }},
    {"footer", 255,
     [](libxl::Book& b, const std::wstring& t) { return b.getSheet(0)->setFooter(t.c_str()); }},
    {"defined name", 255,
     [](libxl::Book& b, const std::wstring& t) {
         return b.getSheet(0)->setNamedRange(t.c_str(), 0, 0, 0, 0);
     }},
    {"custom number format", 255,
     [](libxl::Book& b, const std::wstring& t) { return b.addCustomNumFormat(t.c_str()) != 0; }},
    {"cell text", 32767,
     [](libxl::Book& b, const std::wstring& t) { return b.getSheet(0)->writeStr(0, 0, t.c_str()); }},
    {"comment author", 255,
     [](libxl::Book& b, const std::wstring& t) {
         return b.getSheet(0)->writeComment(0, 0, L"note", t.c_str());
     }},
};

class Utf16Limits : public ::testing::TestWithParam<bool> {};

TEST_P(Utf16Limits, XlsCountsUnitsAndXlsxCountsCharacters) {
    const bool xlsx = GetParam();
    for (const LimitCase& c : kCases) {
        SCOPED_TRACE(c.label);
        for (int units : {c.limit, c.limit + 1}) {
            SCOPED_TRACE(units);
            std::wstring text = textOfUnits(units);
            // A defined name starts with letters: two of them take the first pair's place.
            if (std::string(c.label) == "defined name") text = L"nx" + text.substr(1);
            BookPtr book = makeBook(xlsx);
            ASSERT_NE(book->addSheet(L"S"), nullptr);
            const bool withinUnits = units <= c.limit;
            EXPECT_EQ(c.store(*book, text), withinUnits || xlsx) << err(*book);
            if (!withinUnits && !xlsx) {
                EXPECT_NE(err(*book).find("is longer than " + std::to_string(c.limit) +
                                          " characters (a character past U+FFFF counts as two)"),
                          std::string::npos)
                    << err(*book);
                EXPECT_EQ(book->sheetCount(), 1);
                EXPECT_STREQ(book->getSheetName(0), L"S");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothBookTypes, Utf16Limits, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return bookTypeName(info.param); });

}  // namespace
}  // namespace kit_model_test
