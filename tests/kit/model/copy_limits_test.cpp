// A copy into another book applies that book's text limits to every text it
// carries: an xlsx book counts characters, an xls book UTF-16 units, so a
// sheet or format of an xlsx book may hold a text an xls file would cut. Such
// a copy is refused whole with the reason; the target book stays as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "book_fixture.h"
#include "utf16_text.h"

namespace kit_model_test {
namespace {

using Put = std::function<bool(libxl::Book&, libxl::Sheet&, const std::wstring&)>;
using Read = std::function<std::wstring(libxl::Book&, libxl::Sheet&)>;

// This turns a missing text into an empty one so the comparisons and substr calls below work on
// it.
std::wstring orEmpty(const wchar_t* text) {
    return text ? text : L"";
}

// The custom code of a format; empty for a built-in one.
std::wstring codeOf(libxl::Book& book, const libxl::Format* format) {
    // orEmpty covers the null that customNumFormat gives for a built-in id.
    return format ? orEmpty(book.customNumFormat(format->numFormat())) : L"";
}

libxl::Format* formatWithCode(libxl::Book& book, const std::wstring& code) {
    libxl::Format* format = book.addFormat();
    const int id = book.addCustomNumFormat(code.c_str());
    // Both the format and a non-zero id are needed; otherwise the put lambdas receive null and
    // report failure.
    if (!format || !id) return nullptr;
    format->setNumFormat(id);
    return format;
}

// limit counts UTF-16 units for an xls target. A null read means the case only checks whether the
// copy is accepted or refused.
struct CopyCase {
    const char* label;
    int limit;
    const char* what;  // how the reason names the text
    Put put;           // stores the text in the source sheet
    Read read;         // the text as the copy holds it
};

// Each case places its text in cell B3 (row 2, column 1), in column C, or on the sheet itself, and
// what must match the reason's wording exactly.
const CopyCase kCases[] = {
    {"cell text", 32767, "the text of cell B3",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) { return s.writeStr(2, 1, t.c_str()); },
     [](libxl::Book&, libxl::Sheet& s) { return orEmpty(s.readStr(2, 1)); }},
    {"formula result", 32767, "the formula result of cell B3",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) {
         return s.writeFormulaStr(2, 1, L"A1", t.c_str());
     },
     [](libxl::Book&, libxl::Sheet& s) { return orEmpty(s.readStr(2, 1)); }},
    {"comment", 32767, "the comment of cell B3",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) { return s.writeComment(2, 1, t.c_str()); },
     [](libxl::Book&, libxl::Sheet& s) { return orEmpty(s.readComment(2, 1)); }},
    {"comment author", 255, "the comment author of cell B3",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) {
         return s.writeComment(2, 1, L"note", t.c_str());
     },
     nullptr},
    {"header", 255, "the header",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) { return s.setHeader(t.c_str()); },
     [](libxl::Book&, libxl::Sheet& s) { return orEmpty(s.header()); }},
    {"footer", 255, "the footer",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) { return s.setFooter(t.c_str()); },
     [](libxl::Book&, libxl::Sheet& s) { return orEmpty(s.footer()); }},
    {"local name", 255, "a name local to the sheet",
     [](libxl::Book&, libxl::Sheet& s, const std::wstring& t) {
         // A name starts with letters: two of them take the first pair's place.
         return s.setNamedRange((L"nx" + t.substr(1)).c_str(), 0, 0, 0, 0);
     },
     [](libxl::Book&, libxl::Sheet& s) {
         // This undoes the swap made by put, putting back the character past U+FFFF in place of
         // the two letters so the whole text can be compared.
         int r1, r2, c1, c2;
         return L"\U0001F600" + orEmpty(s.namedRange(0, &r1, &r2, &c1, &c2)).substr(2);
     }},
    {"number format of a cell", 255, "the number format of cell B3",
     [](libxl::Book& b, libxl::Sheet& s, const std::wstring& t) {
         libxl::Format* format = formatWithCode(b, t);
         return format && s.writeNum(2, 1, 1, format);
     },
     [](libxl::Book& b, libxl::Sheet& s) { return codeOf(b, s.cellFormat(2, 1)); }},
    {"number format of a column", 255, "the number format of column C",
     [](libxl::Book& b, libxl::Sheet& s, const std::wstring& t) {
         libxl::Format* format = formatWithCode(b, t);
         return format && s.setCol(2, 2, 12, format);
     },
     nullptr},
};

// What a refused copy must leave as it was.
struct BookState {
    // Only counts are recorded, which is enough to show that a refused copy added no sheet,
    // format, font, number format or name.
    int sheets, formats, fonts, numFormats, names;
    explicit BookState(const libxl::Book& b)
        : sheets(b.sheetCount()),
          formats(b.formatSize()),
          fonts(b.fontSize()),
          numFormats(b.customNumFormatSize()),
          names(b.definedNameSize()) {}
    bool operator==(const BookState& o) const {
        return sheets == o.sheets && formats == o.formats && fonts == o.fonts && numFormats == o.numFormats &&
               names == o.names;
    }
};

// For example, "the header" with 255 gives "the header is longer than 255 characters (a character
// past U+FFFF counts as two)".
std::string tooLongReason(const std::string& what, int limit) {
    return what + " is longer than " + std::to_string(limit) +
           " characters (a character past U+FFFF counts as two)";
}

class CopyLimits : public ::testing::TestWithParam<bool> {};

// Each case is tried at its limit and one unit past it. An xlsx target counts characters and
// accepts both lengths. An xls target accepts the limit, and refuses limit+1 with the prefixed
// reason and its counts unchanged.
TEST_P(CopyLimits, ASheetCopyFromAnXlsxBookTakesOnlyTextsTheTargetHoldsWhole) {
    const bool xlsxTarget = GetParam();
    for (const CopyCase& c : kCases) {
        SCOPED_TRACE(c.label);
        for (int units : {c.limit, c.limit + 1}) {
            SCOPED_TRACE(units);
            const std::wstring text = textOfUnits(units);
            BookPtr from = makeBook(true);
            libxl::Sheet* source = from->addSheet(L"Source");
            ASSERT_TRUE(c.put(*from, *source, text)) << err(*from);

            BookPtr to = makeBook(xlsxTarget);
            ASSERT_NE(to->addSheet(L"S"), nullptr);
            const BookState before(*to);
            // Passing the source sheet makes addSheet copy it across books, which is where the
            // target's limits are applied.
            libxl::Sheet* copy = to->addSheet(L"Copy", source);
            if (xlsxTarget || units <= c.limit) {
                ASSERT_NE(copy, nullptr) << err(*to);
                if (c.read) {
                    EXPECT_TRUE(c.read(*to, *copy) == text);
                }
                continue;
            }
            EXPECT_EQ(copy, nullptr);
            EXPECT_EQ(err(*to),
                      "the sheet to copy does not fit this book: " + tooLongReason(c.what, c.limit));
            EXPECT_TRUE(BookState(*to) == before);
        }
    }
}

// The font is made bold so the test also checks that the font travels with the copied format. A
// refused format gets the reason without the sheet-copy prefix.
TEST_P(CopyLimits, AFormatOfAnXlsxBookKeepsItsCodeOrIsRefused) {
    const bool xlsxTarget = GetParam();
    for (int units : {255, 256}) {
        SCOPED_TRACE(units);
        const std::wstring code = textOfUnits(units);
        BookPtr from = makeBook(true);
        libxl::Format* format = formatWithCode(*from, code);
        ASSERT_NE(format, nullptr) << err(*from);
        format->font()->setBold(true);

        BookPtr to = makeBook(xlsxTarget);
        const BookState before(*to);
        libxl::Format* copy = to->addFormat(format);
        if (xlsxTarget || units <= 255) {
            ASSERT_NE(copy, nullptr) << err(*to);
            EXPECT_TRUE(codeOf(*to, copy) == code);
            EXPECT_TRUE(copy->font()->bold());
            continue;
        }
        EXPECT_EQ(copy, nullptr);
        EXPECT_EQ(err(*to), tooLongReason("number format", 255));
        EXPECT_TRUE(BookState(*to) == before);
    }
}

// Both tests run with an xls target and an xlsx target, while the source book is always xlsx.
INSTANTIATE_TEST_SUITE_P(IntoBothBookTypes, CopyLimits, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return bookTypeName(info.param); });

}  // namespace
}  // namespace kit_model_test
