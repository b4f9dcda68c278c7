/*
 * Checks what a book does with objects it handed out once their content is discarded by a load or
 * a sheet deletion, for both book types chosen by the bool parameter. fillBook creates a sheet, a
 * font, a format, a named range and a formula, and returns the pointers and strings a caller could
 * keep. expectDiscarded then checks that the book no longer owns any of them and is back to one
 * format and one font. It also checks that the stale objects still read but refuse every change
 * and every use in the live book.
 */
#include <gtest/gtest.h>

#include <string>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

class Lifetime : public ::testing::TestWithParam<bool> {
protected:
    BookPtr book = makeBook(GetParam());
};

INSTANTIATE_TEST_SUITE_P(Kit, Lifetime, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

// Everything a caller may still hold after the book's content was discarded.
struct Stale {
    libxl::Sheet* sheet;
    libxl::Format* format;
    libxl::Font* font;
    // Read before the discard and compared afterwards, so the book must keep this string's memory
    // alive.
    const wchar_t* text;
    const wchar_t* formula;
};

Stale fillBook(libxl::Book& book) {
    libxl::Sheet* sheet = book.addSheet(L"Old");
    libxl::Font* font = book.addFont();
    libxl::Format* format = book.addFormat();
    format->setFont(font);
    sheet->writeStr(0, 0, L"kept alive", format);
    sheet->setNamedRange(L"Old", 0, 0, 0, 0);
    sheet->writeFormula(1, 0, L"A1&\"!\"");
    return Stale{sheet, format, font, sheet->readStr(0, 0), sheet->readFormula(1, 0)};
}

void expectDiscarded(libxl::Book& book, const Stale& stale) {
    EXPECT_FALSE(book.ownsSheet(stale.sheet));
    EXPECT_FALSE(book.ownsFormat(stale.format));
    EXPECT_FALSE(book.ownsFont(stale.font));
    // Only one format and one font remain, the ones at index 0; those fillBook added are gone.
    EXPECT_EQ(book.formatSize(), 1);
    EXPECT_EQ(book.fontSize(), 1);
    EXPECT_TRUE(book.ownsFormat(book.format(0)));
    EXPECT_TRUE(book.ownsFont(book.font(0)));
    // Stale objects stay readable memory and refuse changes.
    EXPECT_STREQ(stale.text, L"kept alive");
    EXPECT_STREQ(stale.formula, L"A1&\"!\"");
    // The stale sheet answers calls but reports no cell.
    EXPECT_EQ(stale.sheet->cellType(0, 0), libxl::CELLTYPE_EMPTY);
    EXPECT_FALSE(stale.sheet->writeNum(0, 0, 1));
    EXPECT_EQ(stale.sheet->namedRangeSize(), 0);
    EXPECT_FALSE(stale.sheet->setNamedRange(L"N", 0, 0, 0, 0));
    EXPECT_NE(stale.format->font(), nullptr);
    EXPECT_FALSE(stale.format->setFont(book.font(0)));
    EXPECT_FALSE(stale.font->setName(L"Other"));
    // A stale format of this book is no format for cells of the live book.
    libxl::Sheet* fresh = book.addSheet(L"Fresh");
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->writeNum(0, 0, 1, stale.format));
    EXPECT_EQ(book.addFormat(stale.format), nullptr);
    // Copying from a discarded sheet gives nullptr rather than a copy of its old content.
    EXPECT_EQ(book.addSheet(L"Copy", stale.sheet), nullptr);
}

TEST_P(Lifetime, LoadInfoDiscardsEverything) {
    Stale stale = fillBook(*book);
    // The path does not exist, so the load fails; the discard must happen even so.
    book->loadInfo(L"/nonexistent/book.xlsx");
    EXPECT_EQ(book->sheetCount(), 0);
    expectDiscarded(*book, stale);
}

TEST_P(Lifetime, LoadKeepsTheColourModeButNotTheDateSystem) {
    book->setRgbMode(true);
    book->setDate1904(true);
    book->loadInfo(L"/nonexistent/book.xlsx");
    EXPECT_TRUE(book->rgbMode());
    // rgbMode survives the load, while the 1904 date flag returns to false.
    EXPECT_FALSE(book->isDate1904());
}

TEST_P(Lifetime, LoadRawDiscardsEverything) {
    Stale stale = fillBook(*book);
    const char junk[] = "PK\x03\x04 not really";
    EXPECT_FALSE(book->loadRaw(junk, sizeof junk));
    expectDiscarded(*book, stale);
}

TEST_P(Lifetime, ReleaseFreesTheGraveyard) {
    // Under AddressSanitizer a leak here fails the run.
    for (int i = 0; i < 3; ++i) {
        // Each round strands a sheet through delSheet and then everything else through loadInfo;
        // all of it must be freed when BookPtr releases the book.
        fillBook(*book);
        book->delSheet(0);
        book->loadInfo(L"/nonexistent");
    }
    EXPECT_EQ(book->sheetCount(), 0);
}

TEST_P(Lifetime, SaveRawKeepsTheImageUntilTheNextSaveRaw) {
    book->addSheet(L"S")->writeNum(0, 0, 1);
    const char* data = nullptr;
    unsigned size = 0;
    if (!book->saveRaw(&data, &size)) {
        // The codec cannot write yet; the refusal must say why.
        EXPECT_STRNE(book->errorMessage(), "ok");
        EXPECT_EQ(data, nullptr);
        return;
    }
    ASSERT_GT(size, 0u);
    std::string first(data, size);
    // Loading our own image back must work even though it lives in the book.
    EXPECT_TRUE(book->loadRaw(data, size)) << book->errorMessage();
    EXPECT_EQ(book->sheetCount(), 1);
    EXPECT_EQ(book->getSheet(0)->readNum(0, 0), 1);
    // The image is byte for byte unchanged after the load, so loading does not release or rewrite
    // it.
    EXPECT_EQ(std::string(data, size), first);
}

TEST_P(Lifetime, CopyWithinTheBookSharesFormats) {
    libxl::Sheet* source = book->addSheet(L"Source");
    libxl::Format* format = book->addFormat();
    source->writeNum(0, 0, 5, format);
    source->writeFormulaStr(1, 0, L"\"a\"", L"a");
    libxl::Sheet* copy = book->addSheet(L"Copy", source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->cellFormat(0, 0), format);
    // Two formats, the one at index 0 and the one added; copying within one book adds none.
    EXPECT_EQ(book->formatSize(), 2);
    EXPECT_STREQ(copy->readStr(1, 0), L"a");
    copy->writeFormulaNum(1, 0, L"2", 2);
    // Overwriting the copy's formula leaves the source's formula, so the two sheets do not share
    // it.
    EXPECT_STREQ(source->readFormula(1, 0), L"\"a\"");
    // The name differs from Copy only by case and is refused.
    EXPECT_EQ(book->addSheet(L"copy", source), nullptr);
}

}  // namespace
