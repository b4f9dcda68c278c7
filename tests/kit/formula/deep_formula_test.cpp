// Formulas whose syntax tree is as deep as their length allows: chains of
// operators build a tree one level deeper per operator, with no parentheses
// to count. Checking, compiling and decompiling them, and the tokens the
// compiler makes, must end with an answer, never by running out of stack.
#include <gtest/gtest.h>

#include "fake_book.h"
#include "kit/formula/formula.h"
#include "libxl.h"

namespace kit::formula::testing {
namespace {

std::wstring repeat(const std::wstring& s, size_t n) {
    std::wstring out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

struct Deep {
    const char* name;
    std::wstring text;
};

// Each at most 8,192 characters, the longest formula text there is.
std::vector<Deep> deepFormulas() {
    return {
        {"additions", L"1" + repeat(L"+1", 4095)},
        {"power chain", L"2" + repeat(L"^1", 4095)},
        {"concatenations", L"\"a\"" + repeat(L"&\"a\"", 2047)},
        {"comparisons", L"1" + repeat(L"=1", 4095)},
        {"percent signs", L"1" + repeat(L"%", 8191)},
        {"intersections", L"A1" + repeat(L" A1", 2729)},
        {"unions", L"SUM((A1" + repeat(L",A1", 2725) + L"))"},
        {"ranges", L"A1" + repeat(L":A1", 2729)},
        {"unary signs", repeat(L"-", 8191) + L"1"},
        {"parentheses", repeat(L"(", 4095) + L"1" + repeat(L")", 4095)},
        {"nested calls", repeat(L"ABS(", 1637) + L"1" + repeat(L")", 1637)},
    };
}

TEST(DeepFormula, CheckCompileAndDecompileAnswer) {
    for (const Deep& d : deepFormulas()) {
        SCOPED_TRACE(d.name);
        ASSERT_LE(d.text.size(), 8192u);
        std::string error;
        check(d.text, error);
        checkXls(d.text, error);
        FakeBook book;
        CompileResult out;
        if (!compile(d.text, book, Kind::Cell, 0, out, error)) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        std::wstring back;
        if (decompile(out.rgce.data(), out.rgce.size(), out.extra.data(), out.extra.size(), book, 0, 0, back,
                      error)) {
            EXPECT_FALSE(back.empty());
        }
    }
}

// Long sums of cells are real formulas: as many terms as an xls formula's
// 1,800 bytes of tokens hold compile and come back as written.
TEST(DeepFormula, LongSumsStillCompile) {
    std::wstring text = L"A1";
    for (int i = 2; i <= 300; ++i) text += L"+A" + std::to_wstring(i);
    FakeBook book;
    CompileResult out;
    std::string error;
    ASSERT_TRUE(compile(text, book, Kind::Cell, 0, out, error)) << error;
    std::wstring back;
    ASSERT_TRUE(decompile(out.rgce.data(), out.rgce.size(), out.extra.data(), out.extra.size(), book, 0, 0,
                          back, error))
        << error;
    EXPECT_EQ(back, text);
}

// Through a book: written, saved as xls (compiled), loaded (decompiled).
TEST(DeepFormula, XlsBooksSaveAndLoadThem) {
    for (const Deep& d : deepFormulas()) {
        SCOPED_TRACE(d.name);
        libxl::Book* book = xlCreateBookW();
        ASSERT_NE(book, nullptr);
        libxl::Sheet* s = book->addSheet(L"Sheet1");
        s->writeFormula(1, 1, d.text.c_str());
        const char* image = nullptr;
        unsigned size = 0;
        if (book->saveRaw(&image, &size)) {
            std::string copy(image, size);
            libxl::Book* again = xlCreateBookW();
            again->loadRaw(copy.data(), size);
            again->release();
        }
        book->release();
    }
}

}  // namespace
}  // namespace kit::formula::testing
