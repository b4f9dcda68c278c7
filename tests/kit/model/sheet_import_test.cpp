// The import interface: text cells written by pool id behave as writeStr
// does (same refusals and reasons, same format rules, the same text handed
// back); formulas keep the text and cached result a file gives them.
#include <gtest/gtest.h>

#include <cwchar>
#include <limits>

#include "book_fixture.h"
#include "kit/model/import.h"

namespace kit_model_test {
namespace {

using kit::model::SheetImpl;
using kit::model::SheetImport;
using kit::model::StringPool;

SheetImpl& impl(libxl::Sheet* sheet) {
    return dynamic_cast<SheetImpl&>(*sheet);
}

TEST(SheetImport, InternRefusesTextsPastTheBooksLimit) {
    BookPtr book = makeBook(false);
    SheetImport s(impl(book->addSheet(L"S")));
    StringPool::Id id = 0;
    EXPECT_TRUE(s.intern(std::wstring(32767, L'a'), id));
    EXPECT_FALSE(s.intern(std::wstring(32768, L'a'), id));
}

TEST(SheetImport, WritesLikeWriteStr) {
    BookPtr book = makeBook(false);
    libxl::Sheet* sheet = book->addSheet(L"S");
    SheetImport s(impl(sheet));
    libxl::Format* bold = book->addFormat();
    StringPool::Id id = 0;
    ASSERT_TRUE(s.intern(L"text", id));

    ASSERT_TRUE(s.writeStr(0, 0, id, bold));
    EXPECT_STREQ(L"text", sheet->readStr(0, 0));
    EXPECT_EQ(bold, sheet->cellFormat(0, 0));
    EXPECT_STREQ("ok", book->errorMessage());

    // No format given: the cell keeps the one it had, as with writeStr.
    sheet->writeNum(1, 0, 5, bold);
    ASSERT_TRUE(s.writeStr(1, 0, id, nullptr));
    EXPECT_EQ(libxl::CELLTYPE_STRING, sheet->cellType(1, 0));
    EXPECT_EQ(bold, sheet->cellFormat(1, 0));

    // Same text, same pointer: the id is the book's own.
    EXPECT_EQ(sheet->readStr(0, 0), sheet->readStr(1, 0));
}

TEST(SheetImport, RefusesWhatWriteStrRefuses) {
    BookPtr book = makeBook(false);
    BookPtr other = makeBook(false);
    libxl::Sheet* sheet = book->addSheet(L"S");
    SheetImport s(impl(sheet));
    StringPool::Id id = 0;
    ASSERT_TRUE(s.intern(L"text", id));
    struct Case {
        int row, col;
        libxl::Format* format;
    } cases[] = {{65536, 0, nullptr}, {0, 256, nullptr}, {-1, 0, nullptr}, {0, 0, other->addFormat()}};
    for (const Case& c : cases) {
        EXPECT_FALSE(sheet->writeStr(c.row, c.col, L"text", c.format));
        const std::string reason = err(*book);
        EXPECT_FALSE(s.writeStr(c.row, c.col, id, c.format));
        EXPECT_EQ(reason, err(*book));
    }
    EXPECT_EQ(libxl::CELLTYPE_EMPTY, sheet->cellType(0, 0));

    ASSERT_TRUE(book->delSheet(0));
    EXPECT_FALSE(s.writeStr(0, 0, id, nullptr));
    EXPECT_STREQ("sheet no longer belongs to the book", book->errorMessage());
}

kit::model::CachedResult result(libxl::CellType type, double number = 0, const wchar_t* text = L"",
                                bool boolean = false, int error = 0) {
    kit::model::CachedResult r;
    r.type = type;
    r.number = number;
    r.text = text;
    r.boolean = boolean;
    r.error = error;
    return r;
}

// A file's formula keeps its text and cached result of every kind, also text
// the kit's own check refuses.
TEST(SheetImport, FormulasKeepTheTextAndResultAFileGives) {
    BookPtr book = makeBook(true);
    libxl::Sheet* sheet = book->addSheet(L"S");
    SheetImport s(impl(sheet));
    libxl::Format* bold = book->addFormat();
    ASSERT_TRUE(s.writeFormula(0, 0, L"MYUDF(B1)", result(libxl::CELLTYPE_NUMBER, 2.5), bold));
    EXPECT_EQ(sheet->cellType(0, 0), libxl::CELLTYPE_NUMBER);
    EXPECT_EQ(sheet->readNum(0, 0), 2.5);
    EXPECT_STREQ(sheet->readFormula(0, 0), L"MYUDF(B1)");
    EXPECT_EQ(sheet->cellFormat(0, 0), bold);
    ASSERT_TRUE(s.writeFormula(1, 0, L"Table1[[#This Row],[Col]]", result(libxl::CELLTYPE_STRING, 0, L"text"),
                               nullptr));
    EXPECT_EQ(sheet->cellType(1, 0), libxl::CELLTYPE_STRING);
    EXPECT_STREQ(sheet->readStr(1, 0), L"text");
    ASSERT_TRUE(
        s.writeFormula(2, 0, L"[1]Sheet1!$A$1>0", result(libxl::CELLTYPE_BOOLEAN, 0, L"", true), nullptr));
    EXPECT_TRUE(sheet->readBool(2, 0));
    ASSERT_TRUE(s.writeFormula(
        3, 0, L"1/0", result(libxl::CELLTYPE_ERROR, 0, L"", false, libxl::ERRORTYPE_DIV_0), nullptr));
    EXPECT_EQ(sheet->cellType(3, 0), libxl::CELLTYPE_ERROR);
    EXPECT_EQ(sheet->readError(3, 0), libxl::ERRORTYPE_DIV_0);
    ASSERT_TRUE(s.writeFormula(4, 0, L"NOW()", result(libxl::CELLTYPE_BLANK), nullptr));
    EXPECT_EQ(sheet->cellType(4, 0), libxl::CELLTYPE_BLANK);
    EXPECT_TRUE(sheet->isFormula(4, 0));
    EXPECT_STREQ("ok", book->errorMessage());
}

// What the model cannot hold of a result is left out, the formula kept; text
// that does not parse even as a file's is refused with the model's reason.
TEST(SheetImport, FormulaResultsTheModelCannotHoldAreLeftOut) {
    BookPtr book = makeBook(false);
    libxl::Sheet* sheet = book->addSheet(L"S");
    SheetImport s(impl(sheet));
    const kit::model::CachedResult dropped[] = {
        result(libxl::CELLTYPE_ERROR, 0, L"", false, 0x2B),
        result(libxl::CELLTYPE_NUMBER, std::numeric_limits<double>::quiet_NaN()),
        result(libxl::CELLTYPE_NUMBER, std::numeric_limits<double>::infinity()),
    };
    for (const auto& r : dropped) {
        ASSERT_TRUE(s.writeFormula(0, 0, L"A2", r, nullptr));
        EXPECT_EQ(sheet->cellType(0, 0), libxl::CELLTYPE_BLANK);
        EXPECT_STREQ(sheet->readFormula(0, 0), L"A2");
    }
    const std::wstring longText(40000, L'x');
    ASSERT_TRUE(s.writeFormula(1, 0, L"A2", result(libxl::CELLTYPE_STRING, 0, longText.c_str()), nullptr));
    EXPECT_EQ(std::wcslen(sheet->readStr(1, 0)), 32767u);

    EXPECT_FALSE(sheet->writeFormula(2, 0, L"SUM(1"));
    const std::string reason = err(*book);
    EXPECT_FALSE(s.writeFormula(2, 0, L"SUM(1", result(libxl::CELLTYPE_BLANK), nullptr));
    EXPECT_EQ(reason, err(*book));
    EXPECT_EQ(sheet->cellType(2, 0), libxl::CELLTYPE_EMPTY);
}

}  // namespace
}  // namespace kit_model_test
