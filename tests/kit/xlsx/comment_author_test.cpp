// A comment whose author is longer than a book keeps stays, its author cut to
// 255 characters; an xls book, whose file counts UTF-16 units, refuses a copy
// of it when the cut author still takes more than 255 units.
#include <gtest/gtest.h>

#include "libxl.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// 254 letters, a character beyond the BMP (U+1F600, two UTF-16 units), more letters.
const std::string kLongAuthor = std::string(254, 'a') + "\xF0\x9F\x98\x80" + std::string(60, 'b');

std::string commentsWithLongAuthor() {
    return "<comments xmlns=\"" + kMain + "\"><authors><author>" + kLongAuthor +
           "</author></authors><commentList><comment ref=\"B2\" authorId=\"0\"><text><t>kept</t></text>"
           "</comment></commentList></comments>";
}

TEST(CommentAuthor, ALongAuthorIsCutAndItsCommentKept) {
    std::string error;
    BookPtr book = load(zipOf(commentedPackage("<worksheet xmlns=\"" + kMain + "\"><sheetData/></worksheet>",
                                               commentsWithLongAuthor())),
                        &error);
    ASSERT_TRUE(book) << error;
    libxl::Sheet* sheet = book->getSheet(0);
    ASSERT_EQ(sheet->commentSize(), 1);
    const wchar_t* author = nullptr;
    int row = -1, col = -1;
    EXPECT_STREQ(sheet->comment(0, &row, &col, &author), L"kept");
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(std::wstring(author ? author : L""), std::wstring(254, L'a') + L"\U0001F600");

    // 255 characters, but 256 UTF-16 units: an xls book refuses the sheet
    // rather than have its file cut the author.
    BookPtr xls(xlCreateBookW());
    EXPECT_EQ(xls->addSheet(L"S", sheet), nullptr);
    EXPECT_STREQ(xls->errorMessage(),
                 "the sheet to copy does not fit this book: the comment author of cell B2 is longer than 255 "
                 "characters (a character past U+FFFF counts as two)");
    EXPECT_EQ(xls->sheetCount(), 0);
}

}  // namespace
