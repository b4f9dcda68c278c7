// A comment whose author is longer than a book keeps stays, its author cut to
// 255 characters; an xls save of it cuts the author again to the format's 255
// UTF-16 units, leaving out a surrogate pair the limit would split, which
// xlrd reads back.
#include <gtest/gtest.h>

#include "libxl.h"
#include "support/independent_readers.h"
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

    // The same sheet in an xls book: 255 UTF-16 units hold the letters, not the pair.
    BookPtr xls(xlCreateBookW());
    ASSERT_NE(xls->addSheet(L"S", sheet), nullptr) << xls->errorMessage();
    const std::string path = tempPath("long_author.xls");
    ASSERT_TRUE(xls->save(std::wstring(path.begin(), path.end()).c_str())) << xls->errorMessage();
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    std::string output;
    EXPECT_EQ(runPython("import sys, xlrd\n"
                        "note = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0).cell_note_map[(1, 1)]\n"
                        "print(note.text, len(note.author), note.author.strip('a'))\n",
                        {path}, output),
              0)
        << output;
    EXPECT_EQ(output, "kept 254 \n");
}

}  // namespace
