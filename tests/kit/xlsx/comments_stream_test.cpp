// A sheet's comments are read as a stream: a comments part beyond the bytes
// a part read whole may have (which the kit's own writer produces for a
// sheet of long notes) loads in full, and a hand-made part reads as the
// element tree read it, whatever order its lists come in. The kit writes the
// part in pieces once it passes one; openpyxl and the kit read both a small
// part and a streamed one back as written, escapes and authors included.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "support/independent_readers.h"
#include "text/utf.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A note of the most characters a comment holds, distinct from every other
// and no more compressible than prose: CJK characters picked by a generator
// seeded with the note's number, three bytes each in the file.
std::wstring longNote(int number) {
    std::wstring text = std::to_wstring(number) + L":";
    std::uint32_t state = 2654435761u * static_cast<std::uint32_t>(number + 1);
    while (text.size() < 32767) {
        state = state * 1664525u + 1013904223u;
        text += static_cast<wchar_t>(0x4E00 + (state >> 24) % 64);
    }
    return text;
}

const wchar_t* const kAuthors[] = {L"Ann", L"Bob", L"\u5c71\u7530"};

TEST(CommentsStream, ASheetOfLongNotesBeyondSixtyFourMegabytesLoadsBack) {
    const int notes = 700;
    BookPtr book = newBook();
    libxl::Sheet* sheet = book->addSheet(L"Notes");
    for (int i = 0; i < notes; ++i)
        ASSERT_TRUE(sheet->writeComment(i, i % 7, longNote(i).c_str(), kAuthors[i % 3]))
            << book->errorMessage();
    const std::string bytes = save(*book);
    book.reset();
    ASSERT_GT(zipPart(bytes, "xl/comments1.xml").size(), 64u << 20) << "no test of a part beyond 64 MB";

    std::string error;
    BookPtr loaded = load(bytes, &error);
    ASSERT_TRUE(loaded) << error;
    libxl::Sheet* read = loaded->getSheet(0);
    ASSERT_EQ(read->commentSize(), notes);
    for (int i = 0; i < notes; ++i) {
        int row = -1, col = -1;
        const wchar_t* author = nullptr;
        const wchar_t* text = read->comment(i, &row, &col, &author);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(row, i);
        EXPECT_EQ(col, i % 7);
        EXPECT_TRUE(text == longNote(i)) << "note " << i;
        EXPECT_STREQ(author, kAuthors[i % 3]) << "note " << i;
    }
}

// Every note of sheet S as "cell author text", author and text as hex of
// their UTF-8, in row order.
const char* kReadNotes = R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["S"]
for row in ws.iter_rows():
    for cell in row:
        if cell.comment:
            print(cell.coordinate, cell.comment.author.encode().hex(), cell.comment.text.encode().hex())
)PY";

std::string hexOf(const std::wstring& text) {
    std::string hex;
    char digits[3];
    for (unsigned char c : kit::toUtf8(text)) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    return hex;
}

struct NotesCase {
    const char* name;
    int notes, authors, fill;  // fill: letters after each note's escapes
    bool streamed;             // the comments part passes a piece of the zip
};

// Authors and texts that need escaping, a character beyond the BMP, line breaks.
std::wstring noteAuthor(int i, int authors) {
    return L"Au<&>\"thor \U0001F600 " + std::to_wstring(i % authors);
}

std::wstring noteText(int i, int fill) {
    return L"<&>\"' \U0001F600\nline " + std::to_wstring(i) + L"\n" +
           std::wstring(static_cast<std::size_t>(fill), static_cast<wchar_t>(L'a' + i % 26)) + L" ";
}

TEST(CommentsStream, NotesWrittenWholeOrInPiecesReadBackInOpenpyxlAndTheKit) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    const NotesCase cases[] = {
        {"a few notes, one part", 4, 3, 5, false},
        {"many notes of many authors, in pieces", 900, 300, 700, true},
    };
    for (const NotesCase& c : cases) {
        SCOPED_TRACE(c.name);
        BookPtr book = newBook();
        libxl::Sheet* sheet = book->addSheet(L"S");
        std::string expected;
        for (int i = 0; i < c.notes; ++i) {
            ASSERT_TRUE(
                sheet->writeComment(i, i % 3, noteText(i, c.fill).c_str(), noteAuthor(i, c.authors).c_str()))
                << book->errorMessage();
            std::string ref;
            ref += static_cast<char>('A' + i % 3);
            expected += ref + std::to_string(i + 1) + " " + hexOf(noteAuthor(i, c.authors)) + " " +
                        hexOf(noteText(i, c.fill)) + "\n";
        }
        const std::string bytes = save(*book);
        book.reset();
        EXPECT_EQ(zipPart(bytes, "xl/comments1.xml").size() > 256u * 1024, c.streamed);

        const std::string path = tempPath("notes.xlsx");
        writeFile(path, bytes);
        std::string output;
        ASSERT_EQ(runPython(kReadNotes, {path}, output), 0) << output;
        EXPECT_TRUE(output == expected) << "openpyxl read other notes";

        std::string error;
        BookPtr loaded = load(bytes, &error);
        ASSERT_TRUE(loaded) << error;
        libxl::Sheet* read = loaded->getSheet(0);
        ASSERT_EQ(read->commentSize(), c.notes);
        for (int i = 0; i < c.notes; ++i) {
            int row = -1, col = -1;
            const wchar_t* author = nullptr;
            const wchar_t* text = read->comment(i, &row, &col, &author);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(row, i);
            EXPECT_EQ(col, i % 3);
            EXPECT_TRUE(text == noteText(i, c.fill)) << "note " << i;
            EXPECT_TRUE(author && author == noteAuthor(i, c.authors)) << "note " << i;
        }
    }
}

// A comments part the kit's writer never makes: its comment list before its
// authors, rich runs, a phonetic run, escapes, references that name no cell,
// an unknown author, two texts in one comment, a text longer than a comment
// holds. Element names carry the given prefix.
std::string handMadeComments(const std::string& p) {
    const std::string overlong(40000, 'z');
    return "<" + p + "comments xmlns" + (p.empty() ? "" : ":" + p.substr(0, p.size() - 1)) + "=\"" + kMain +
           "\"><" + p + "commentList>" +
           // Rich runs joined, the phonetic reading left out.
           "<" + p + "comment ref=\"A1\" authorId=\"1\"><" + p + "text><" + p + "r><" + p + "rPr><" + p +
           "b/></" + p + "rPr><" + p + "t>Bold</" + p + "t></" + p + "r><" + p + "r><" + p +
           "t xml:space=\"preserve\"> and plain</" + p + "t></" + p + "r><" + p + "rPh sb=\"0\" eb=\"1\"><" +
           p + "t>reading</" + p + "t></" + p + "rPh></" + p + "text></" + p + "comment>" +
           // Entities and escapes decoded.
           "<" + p + "comment ref=\"B2\" authorId=\"0\"><" + p + "text><" + p +
           "t>tab_x0009_here &amp; more</" + p + "t></" + p + "text></" + p + "comment>" +
           // No cell: skipped.
           "<" + p + "comment ref=\"nonsense\" authorId=\"0\"><" + p + "text><" + p + "t>lost</" + p +
           "t></" + p + "text></" + p + "comment>" + "<" + p + "comment authorId=\"0\"><" + p + "text><" + p +
           "t>no ref</" + p + "t></" + p + "text></" + p + "comment>" +
           // An author the list does not have, and an empty one: none.
           "<" + p + "comment ref=\"C3\" authorId=\"7\"><" + p + "text><" + p + "t>unknown author</" + p +
           "t></" + p + "text></" + p + "comment>" + "<" + p + "comment ref=\"C4\" authorId=\"2\"><" + p +
           "text><" + p + "t>empty author</" + p + "t></" + p + "text></" + p + "comment>" +
           // Only the first text counts.
           "<" + p + "comment ref=\"D4\"><" + p + "text><" + p + "t>first</" + p + "t></" + p + "text><" + p +
           "text><" + p + "t>second</" + p + "t></" + p + "text></" + p + "comment>" +
           // Cut to the most a comment holds.
           "<" + p + "comment ref=\"E5\" authorId=\"0\"><" + p + "text><" + p + "t>" + overlong + "</" + p +
           "t></" + p + "text></" + p + "comment>" + "</" + p + "commentList><" + p + "authors><" + p +
           "author>Ann</" + p + "author><" + p + "author>B_x00F6_b &amp; Co</" + p + "author><" + p +
           "author/></" + p + "authors></" + p + "comments>";
}

std::string withComments(const std::string& comments) {
    return zipOf(commentedPackage("<worksheet xmlns=\"" + kMain + "\"><sheetData/></worksheet>", comments));
}

struct ExpectedNote {
    int row, col;
    std::wstring text;
    const wchar_t* author;
};

TEST(CommentsStream, AHandMadePartReadsAsTheTreeReadIt) {
    const ExpectedNote expected[] = {
        {0, 0, L"Bold and plain", L"B\u00f6b & Co"},
        {1, 1, L"tab\there & more", L"Ann"},
        {2, 2, L"unknown author", nullptr},
        {3, 2, L"empty author", nullptr},
        {3, 3, L"first", nullptr},
        {4, 4, std::wstring(32767, L'z'), L"Ann"},
    };
    for (const char* prefix : {"", "x:"}) {
        SCOPED_TRACE(std::string("prefix \"") + prefix + "\"");
        std::string error;
        BookPtr book = load(withComments(handMadeComments(prefix)), &error);
        ASSERT_TRUE(book) << error;
        libxl::Sheet* sheet = book->getSheet(0);
        ASSERT_EQ(sheet->commentSize(), 6);
        for (int i = 0; i < 6; ++i) {
            const ExpectedNote& e = expected[i];
            int row = -1, col = -1;
            const wchar_t* author = nullptr;
            const wchar_t* text = sheet->comment(i, &row, &col, &author);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(row, e.row);
            EXPECT_EQ(col, e.col);
            EXPECT_TRUE(text == e.text) << "note " << i;
            if (e.author)
                EXPECT_STREQ(author, e.author) << "note " << i;
            else
                EXPECT_EQ(author, nullptr) << "note " << i;
        }
    }
}

TEST(CommentsStream, MalformedCommentsAreRefusedWithThePart) {
    const char* const broken[] = {
        "<comments><commentList><comment ref=\"A1\"><text><t>open</text></comment></commentList></comments>",
        "<comments><commentList><comment ref=\"A1\"><text><t>&bogus;</t></text></comment></commentList>"
        "</comments>",
    };
    for (const char* xml : broken) {
        SCOPED_TRACE(xml);
        std::string error;
        EXPECT_FALSE(load(withComments(xml), &error));
        EXPECT_NE(error.find("xl/comments1.xml"), std::string::npos) << error;
    }
}

}  // namespace
