// What a load costs follows what the book keeps, not what the file repeats:
// shared strings no cell uses never reach the book, and one repeated in the
// table is no content; a later comment on a cell replaces an earlier one,
// whose text is then no content; one text on many cells is held once; the
// distinct texts held are bounded by what a file of the archive's size can
// hold; and a legacy drawing is read only as far as its notes need. The
// small hostile files of tests/support/hostile_packages.h are refused with
// their reasons, or load what they hold.
#include <gtest/gtest.h>

#include "kit/model/book_impl.h"
#include "kit/xlsx/note_shapes.h"
#include "kit/xlsx/package_reader.h"
#include "kit/xlsx/shared_string_table.h"
#include "support/hostile_packages.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

std::string zipOfPackage(const hostile::Package& package) {
    Parts parts;
    for (const hostile::Part& part : package) parts.emplace_back(part.name, hostile::whole(part));
    return zipOf(parts);
}

std::string commentsXml(const std::string& list) {
    return "<comments xmlns=\"" + hostile::kMain + "\"><authors><author>A</author></authors><commentList>" +
           list + "</commentList></comments>";
}

std::string comment(const std::string& ref, const std::string& text) {
    return "<comment ref=\"" + ref + "\" authorId=\"0\"><text><t>" + text + "</t></text></comment>";
}

std::string sheetXml(const std::string& rows) {
    return "<worksheet xmlns=\"" + hostile::kMain + "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

// A package of one sheet whose shared-string table holds the given items.
std::string withStrings(const std::string& rows, const std::string& items) {
    Parts parts = minimalPackage(sheetXml(rows));
    setPart(parts, "xl/sharedStrings.xml", "<sst xmlns=\"" + hostile::kMain + "\">" + items + "</sst>");
    return zipOf(parts);
}

std::string repeated(const std::string& item, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += item;
    return out;
}

// The ratios judged past a megabyte; texts held bounded by the given floor.
kit::xlsx::PackageLimits limitsOf(std::uint64_t ratioFloor, std::uint64_t textFloor) {
    kit::xlsx::PackageLimits limits;
    limits.zip.ratioFloorBytes = ratioFloor;
    limits.zip.textFloorBytes = textFloor;
    return limits;
}

const std::uint64_t kMegabyte = 1 << 20, kDefaultRatioFloor = 16 * kMegabyte,
                    kDefaultTextFloor = 128 * kMegabyte;

struct Refused {
    const char* name;
    std::string bytes;
    kit::xlsx::PackageLimits limits;
    const char* reason;
};

TEST(KeptTexts, HostileFilesAreRefusedWithTheirReasons) {
    const Refused files[] = {
        {"one long shared string over and over, which no cell uses",
         zipOfPackage(hostile::unusedSharedStrings(100, 32767)), limitsOf(kMegabyte, kDefaultTextFloor),
         "part xl/sharedStrings.xml inflates more than 200 times"},
        {"long distinct inline texts", zipOfPackage(hostile::inlineTexts(300, 16000)),
         limitsOf(kDefaultRatioFloor, 4 * kMegabyte),
         "the texts of the workbook take more than 4 MB of memory, more than a file of"},
        {"long comments piled on one cell", zipOfPackage(hostile::pilesOfComments(120, 60, 32767, false)),
         limitsOf(kMegabyte, kDefaultTextFloor), "part xl/comments1.xml inflates more than 200 times"},
        {"a legacy drawing padded far past what its notes need",
         zipOfPackage(hostile::pilesOfComments(4, 2, 100, false, 65 * kMegabyte)),
         limitsOf(kDefaultRatioFloor, kDefaultTextFloor), "part xl/drawings/vmlDrawing1.vml is too large"},
        {"long distinct shared strings, which no cell uses",
         withStrings("",
                     [] {
                         std::string items;
                         for (int i = 0; i < 300; ++i)
                             items += "<si><t>" + hostile::longText(16000, i, true) + "</t></si>";
                         return items;
                     }()),
         limitsOf(kDefaultRatioFloor, kMegabyte), "the texts of the workbook take more than"},
        {"long distinct comments, each on a cell of its own",
         zipOfPackage(hostile::pilesOfComments(300, 0, 16000, true)),
         limitsOf(kDefaultRatioFloor, 4 * kMegabyte), "the texts of the workbook take more than 4 MB"},
        {"long distinct texts cached by formulas", zipOf(minimalPackage(sheetXml([] {
             std::string rows;
             for (int r = 1; r <= 300; ++r)
                 rows +=
                     "<row><c t=\"str\"><f>A1</f><v>" + hostile::longText(16000, r, true) + "</v></c></row>";
             return rows;
         }()))),
         limitsOf(kDefaultRatioFloor, 4 * kMegabyte), "the texts of the workbook take more than 4 MB"},
    };
    for (const Refused& file : files) {
        SCOPED_TRACE(file.name);
        std::string error;
        BookPtr book;
        EXPECT_FALSE(readWithLimits(file.bytes, file.limits, error, &book));
        EXPECT_NE(error.find(file.reason), std::string::npos) << error;
    }
}

const wchar_t* commentAt(libxl::Book& book, int row, int col) {
    return book.getSheet(0)->readComment(row, col);
}

TEST(KeptTexts, ALaterCommentOnACellReplacesTheEarlierOne) {
    const std::string bytes =
        zipOf(commentedPackage(sheetXml(""), commentsXml(comment("A1", "first") + comment("B2", "other") +
                                                         comment("A1", "second") + comment("A1", "third"))));
    std::string error;
    BookPtr book = load(bytes, &error);
    ASSERT_TRUE(book) << error;
    libxl::Sheet* sheet = book->getSheet(0);
    EXPECT_EQ(sheet->commentSize(), 2);
    EXPECT_STREQ(commentAt(*book, 0, 0), L"third");
    EXPECT_STREQ(commentAt(*book, 1, 1), L"other");
}

// Texts replaced on their cell are no longer held: distinct texts piled on
// one cell cost what one does, however many there are.
TEST(KeptTexts, TextsReplacedOnTheirCellAreNotHeld) {
    const std::string bytes = zipOfPackage(hostile::pilesOfComments(200, 200, 16000, true));
    std::string error;
    BookPtr book;
    ASSERT_TRUE(readWithLimits(bytes, limitsOf(kDefaultRatioFloor, kMegabyte), error, &book)) << error;
    EXPECT_EQ(book->getSheet(0)->commentSize(), 1);
    const std::string last = hostile::longText(16000, 199, true);
    EXPECT_TRUE(std::wstring(commentAt(*book, 0, 0)) == std::wstring(last.begin(), last.end()));
}

// One comment text on many cells, and one inline text in many cells, are
// held once; the repeats are content the ratios leave out.
TEST(KeptTexts, OneTextOnManyCellsIsHeldOnce) {
    const std::string comments = zipOfPackage(hostile::pilesOfComments(60, 0, 32767, false));
    const std::string inlines = zipOf(minimalPackage(sheetXml(
        repeated("<row><c t=\"inlineStr\"><is><t>" + std::string(32767, 'a') + "</t></is></c></row>", 60))));
    std::string error;
    BookPtr book;
    ASSERT_TRUE(readWithLimits(comments, limitsOf(kMegabyte, kMegabyte), error, &book)) << error;
    const wchar_t* first = commentAt(*book, 1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::wstring(first), std::wstring(32767, L'a'));
    for (int r = 2; r <= 60; ++r) EXPECT_EQ(commentAt(*book, r, 0), first) << r;

    ASSERT_TRUE(readWithLimits(inlines, limitsOf(kMegabyte, kMegabyte), error, &book)) << error;
    const wchar_t* text = book->getSheet(0)->readStr(0, 0);
    ASSERT_NE(text, nullptr);
    for (int r = 1; r < 60; ++r) EXPECT_EQ(book->getSheet(0)->readStr(r, 0), text) << r;
}

// Shared strings reach the book only when a cell uses them; the table holds
// a repeated text once, and every entry of it reads as the same text.
TEST(KeptTexts, SharedStringsReachTheBookOnlyWhenUsed) {
    std::string items;
    for (int i = 0; i < 1000; ++i) items += "<si><t>unused " + std::to_string(i) + "</t></si>";
    items += "<si><t>used_x0041_</t></si><si><t>used_x0041_</t></si>";
    const std::string bytes = withStrings(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1000</v></c><c r=\"B1\" t=\"s\"><v>1001</v></c></row>", items);
    std::string error;
    BookPtr book;
    ASSERT_TRUE(readWithLimits(bytes, kit::xlsx::PackageLimits{}, error, &book)) << error;
    EXPECT_STREQ(book->getSheet(0)->readStr(0, 0), L"usedA");
    EXPECT_EQ(book->getSheet(0)->readStr(0, 1), book->getSheet(0)->readStr(0, 0));
    EXPECT_LT(dynamic_cast<kit::model::BookImpl&>(*book).pool().size(), 10u);

    kit::xlsx::SharedStringTable table;
    EXPECT_TRUE(table.add("one"));
    EXPECT_TRUE(table.add("two_x0042_"));
    EXPECT_FALSE(table.add("one"));
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.text(1), L"twoB");
    EXPECT_EQ(table.text(2), L"one");
    table.knownId(0) = 7;
    EXPECT_EQ(table.knownId(2), 7u) << "entries of one text share its pool id";
    EXPECT_EQ(table.knownId(1), 0u);
}

std::string vmlShape(int row, int col, const std::string& width, const std::string& inside = {}) {
    return "<v:shape id=\"s" + std::to_string(row) + "\" style='position:absolute;width:" + width +
           ";height:30pt'>" + inside + "<x:ClientData ObjectType=\"Note\"><x:Row>" + std::to_string(row) +
           "</x:Row><x:Column>" + std::to_string(col) + "</x:Column></x:ClientData></v:shape>";
}

// The legacy drawing streams by in chunks of any size and reads alike; a
// shape longer than any note's is passed over, and those after it still read.
TEST(KeptTexts, NoteShapesReadAlikeInChunksOfAnySize) {
    const std::string vml = "<xml><v:shapetype id=\"t\"/>" + vmlShape(0, 0, "96pt") + "<v:shapes/>" +
                            vmlShape(3, 2, "1in") + vmlShape(5, 1, "48px") + "</xml>";
    std::map<kit::xlsx::NoteShapes::Cell, kit::xlsx::NoteShapes::Size> expected = {
        {{0, 0}, {128, 40}}, {{3, 2}, {96, 40}}, {{5, 1}, {48, 40}}};
    for (std::size_t chunk = 1; chunk <= vml.size(); ++chunk) {
        kit::xlsx::NoteShapes shapes;
        for (std::size_t at = 0; at < vml.size(); at += chunk)
            shapes.feed(std::string_view(vml).substr(at, chunk));
        EXPECT_EQ(shapes.sizes(), expected) << "chunks of " << chunk;
    }
    const std::string giant =
        vmlShape(1, 1, "10pt", std::string(kit::xlsx::NoteShapes::kMaxShapeBytes, ' ')) +
        vmlShape(2, 2, "1in");
    const std::map<kit::xlsx::NoteShapes::Cell, kit::xlsx::NoteShapes::Size> after = {{{2, 2}, {96, 40}}};
    for (const std::size_t chunk : {giant.size(), std::size_t(256) << 10, std::size_t(4096)}) {
        kit::xlsx::NoteShapes shapes;
        for (std::size_t at = 0; at < giant.size(); at += chunk)
            shapes.feed(std::string_view(giant).substr(at, chunk));
        EXPECT_EQ(shapes.sizes(), after) << "chunks of " << chunk;
    }
}

// Openings that no close follows near enough are passed over, however many,
// and read alike in any chunks: a flood of them longer than a shape may be,
// closed only past that length, leaves the shape after it to be read; a flood
// closed within that length is one shape without a cell, which gives nothing.
TEST(KeptTexts, NoteShapesPassOverOpeningsWithoutTheirClose) {
    using Sizes = std::map<kit::xlsx::NoteShapes::Cell, kit::xlsx::NoteShapes::Size>;
    const std::size_t most = kit::xlsx::NoteShapes::kMaxShapeBytes;
    std::string flood;
    while (flood.size() < 2 * most) flood += "<v:shape ";
    const struct {
        const char* what;
        std::string vml;
        Sizes expected;
    } cases[] = {
        {"a flood, then a note", flood + vmlShape(4, 3, "1in"), {{{4, 3}, {96, 40}}}},
        {"a flood closed, then a note", flood + "</v:shape>" + vmlShape(4, 3, "1in"), {{{4, 3}, {96, 40}}}},
        {"a flood closed within a shape's length",
         flood.substr(0, most / 2) + "</v:shape>" + vmlShape(6, 1, "48px"),
         {{{6, 1}, {48, 40}}}},
        {"a note inside an opening too long ago",
         "<v:shape " + std::string(most, ' ') + vmlShape(2, 2, "72pt"),
         {{{2, 2}, {96, 40}}}},
        {"a flood, the note inside its last shape",
         flood + "<x:Row>1</x:Row><x:Column>1</x:Column></v:shape>",
         {}},
    };
    for (const auto& c : cases) {
        for (const std::size_t chunk :
             {c.vml.size(), std::size_t(65536), std::size_t(4093), std::size_t(7)}) {
            kit::xlsx::NoteShapes shapes;
            for (std::size_t at = 0; at < c.vml.size(); at += chunk)
                shapes.feed(std::string_view(c.vml).substr(at, chunk));
            EXPECT_EQ(shapes.sizes(), c.expected) << c.what << ", chunks of " << chunk;
        }
    }
}

// A legacy drawing that its notes explain, however long, still gives their sizes.
TEST(KeptTexts, NotesKeepTheSizesTheirDrawingGives) {
    const std::string bytes = zipOfPackage(hostile::pilesOfComments(3, 1, 10, true, kMegabyte));
    std::string error;
    BookPtr book = load(bytes, &error);
    ASSERT_TRUE(book) << error;
    int width = 0, height = 0;
    ASSERT_NE(book->getSheet(0)->comment(1, nullptr, nullptr, nullptr, &width, &height), nullptr);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
}

}  // namespace
