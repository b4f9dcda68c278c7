/*
 * Every BothBooks test runs twice, once on an xls book and once on an xlsx book, each time on a
 * fresh book built by the fixture from the test parameter. The tests pin down how a new book
 * starts out, and which sheet names, format values and font values are refused. They also check
 * that a deleted sheet, or objects left over from a failed load, can still be called on safely
 * once the book stops owning them. The KitBooks tests copy sheets between books of different kinds
 * and check what travels with the sheet and what is refused because it does not fit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

// GetParam() true builds an xlsx book and false an xls one; each test case gets its own book,
// released when the fixture is destroyed.
class BothBooks : public ::testing::TestWithParam<bool> {
protected:
    BookPtr book = makeBook(GetParam());
};

// Naming instances with bookTypeName makes test names end in "xlsx" or "xls" instead of "0" or
// "1", so a failure shows which kind of book broke.
INSTANTIATE_TEST_SUITE_P(Kit, BothBooks, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

TEST_P(BothBooks, NewBookHoldsOneDefaultFormatAndFont) {
    ASSERT_TRUE(book);
    EXPECT_EQ(book->isXlsx(), GetParam());
    EXPECT_EQ(book->sheetCount(), 0);
    EXPECT_EQ(book->formatSize(), 1);
    EXPECT_EQ(book->fontSize(), 1);
    EXPECT_EQ(book->format(0)->numFormat(), libxl::NUMFORMAT_GENERAL);
    // Format 0 holds font 0 itself, not a copy, so the pointers compare equal.
    EXPECT_EQ(book->format(0)->font(), book->font(0));
    int size = 0;
    std::wstring name = book->defaultFont(&size);
    EXPECT_EQ(name, GetParam() ? L"Calibri" : L"Arial");
    EXPECT_EQ(size, GetParam() ? 11 : 10);
    // "ok" means no failure has been recorded; later tests treat anything else as a sign that a
    // refusal set an error.
    EXPECT_STREQ(book->errorMessage(), "ok");
    EXPECT_STREQ(xlKitVersion(), "3.8.8.0");
    EXPECT_STREQ(xlKitVersion(), ZXLKIT_VERSION_TEXT);  // the version header tells the same
}

TEST_P(BothBooks, SheetNamesAreValidated) {
    struct Case {
        const wchar_t* name;
        bool accepted;
    } cases[] = {
        {L"Data", true},
        {L"1234567890123456789012345678901", true},    // 31 characters
        {L"12345678901234567890123456789012", false},  // 32
        {L"", false},
        {L"a[b", false},
        {L"a]b", false},
        {L"a:b", false},
        {L"a*b", false},
        {L"a?b", false},
        {L"a/b", false},
        {L"a\\b", false},
        {L"'quoted", false},
        {L"quoted'", false},
        {L"it's", true},
        {L"DATA", false},  // same as "Data" ignoring case
        {L"Ärger", true},
        {L"äRGER", false},
        {L"Данные", true},
        {L"ДАННЫЕ", false},
    };
    // All cases go into the same book in order, so "DATA" clashes with the "Data" accepted
    // earlier; the accented and Cyrillic pairs show that names are compared without case beyond
    // ASCII too.
    for (const Case& c : cases) {
        // The count is taken first so that a refused name can be shown to add no sheet.
        int before = book->sheetCount();
        libxl::Sheet* sheet = book->addSheet(c.name);
        // The name is narrowed one wchar_t to one char, only as a label for the failure message.
        EXPECT_EQ(sheet != nullptr, c.accepted) << std::string(c.name, c.name + wcslen(c.name));
        if (!c.accepted) {
            EXPECT_EQ(book->sheetCount(), before);
            EXPECT_STRNE(book->errorMessage(), "ok");
        }
    }
    // A null name is refused like the empty one.
    EXPECT_EQ(book->addSheet(nullptr), nullptr);
}

TEST_P(BothBooks, RenameKeepsNamesUnique) {
    libxl::Sheet* a = book->addSheet(L"A");
    libxl::Sheet* b = book->addSheet(L"B");
    // "a" equals the existing "A" when case is ignored, so the rename fails and b keeps "B".
    EXPECT_FALSE(b->setName(L"a"));
    EXPECT_STREQ(b->name(), L"B");
    EXPECT_TRUE(a->setName(L"a"));  // itself, other case
    EXPECT_TRUE(b->setName(L"C"));
    // After the rename, index 1 reads "C"; index 2 is past the two sheets and gives null.
    EXPECT_STREQ(book->getSheetName(1), L"C");
    EXPECT_EQ(book->getSheetName(2), nullptr);
}

TEST_P(BothBooks, DeletedSheetStaysAllocatedButNotOwned) {
    libxl::Sheet* a = book->addSheet(L"A");
    libxl::Sheet* b = book->addSheet(L"B");
    a->writeNum(0, 0, 1);
    ASSERT_TRUE(book->setActiveSheet(1));
    ASSERT_TRUE(book->delSheet(0));
    EXPECT_FALSE(book->ownsSheet(a));
    EXPECT_TRUE(book->ownsSheet(b));
    // Deleting index 0 shifts B from index 1 to 0, and the active index follows B.
    EXPECT_EQ(book->activeSheet(), 0);
    EXPECT_EQ(book->getSheet(0), b);
    // Calls on the dead sheet do nothing and do not crash.
    EXPECT_FALSE(a->writeNum(0, 0, 2));
    EXPECT_EQ(a->cellType(0, 0), libxl::CELLTYPE_EMPTY);
    EXPECT_EQ(a->readStr(0, 0), nullptr);
    EXPECT_FALSE(a->setMerge(0, 1, 0, 1));
    // setZoom returns nothing, so only the absence of a crash is checked here.
    a->setZoom(50);
    EXPECT_EQ(a->nextRow(-1), -1);
    // Indices past the end and negative ones are refused and delete nothing.
    EXPECT_FALSE(book->delSheet(5));
    EXPECT_FALSE(book->delSheet(-1));
}

TEST_P(BothBooks, FailedLoadLeavesAnEmptyUsableBook) {
    libxl::Sheet* sheet = book->addSheet(L"S");
    libxl::Format* format = book->addFormat();
    libxl::Font* font = book->addFont();
    sheet->writeStr(0, 0, L"text");
    // The path is meant not to exist, so opening fails with the system's "No such file" text,
    // looked for as a substring.
    EXPECT_FALSE(book->load(L"/nonexistent/dir/file.xlsx"));
    EXPECT_NE(std::string(book->errorMessage()).find("No such file"), std::string::npos)
        << book->errorMessage();
    // The book drops back to the state of a new one: no sheets, one format, one font.
    EXPECT_EQ(book->sheetCount(), 0);
    EXPECT_EQ(book->formatSize(), 1);
    EXPECT_EQ(book->fontSize(), 1);
    // The sheet, format and font handed out before the load are all disowned.
    EXPECT_FALSE(book->ownsSheet(sheet));
    EXPECT_FALSE(book->ownsFormat(format));
    EXPECT_FALSE(book->ownsFont(font));
    // Format 0 here is a fresh default format, which the book owns.
    EXPECT_TRUE(book->ownsFormat(book->format(0)));
    // Stale objects answer without touching freed memory.
    EXPECT_EQ(sheet->readStr(0, 0), nullptr);
    // A stale format refuses even a font of this very book.
    EXPECT_FALSE(format->setFont(book->font(0)));
    font->setBold(true);
    // The setter on a stale font is ignored, so the getter still reports not bold.
    EXPECT_FALSE(font->bold());
    EXPECT_NE(book->addSheet(L"again"), nullptr);
}

TEST_P(BothBooks, FailedRawLoadsAndInfoLoadsEmptyTheBook) {
    const char junk[] = "this is no spreadsheet at all";
    book->addSheet(L"S");
    // sizeof junk counts the terminating NUL; the bytes are not a workbook, and both raw loaders
    // empty the book when they fail.
    EXPECT_FALSE(book->loadRaw(junk, sizeof junk));
    EXPECT_EQ(book->sheetCount(), 0);
    book->addSheet(L"S");
    EXPECT_FALSE(book->loadInfoRaw(junk, sizeof junk));
    EXPECT_EQ(book->sheetCount(), 0);
    // A null buffer of length zero and an empty path both fail and leave an error recorded.
    EXPECT_FALSE(book->loadRaw(nullptr, 0));
    EXPECT_FALSE(book->loadInfo(L""));
    EXPECT_STRNE(book->errorMessage(), "ok");
}

TEST_P(BothBooks, AnEmptiedBookForgetsItsCustomNumberFormats) {
    EXPECT_EQ(book->addCustomNumFormat(L"0.0"), 164);
    EXPECT_EQ(book->addCustomNumFormat(L"0.00"), 165);
    const char junk[] = "this is no spreadsheet at all";
    EXPECT_FALSE(book->loadRaw(junk, sizeof junk));
    // "0.00" had id 165 before the failed load and now gets 164, so the old table was cleared
    // rather than kept.
    EXPECT_EQ(book->addCustomNumFormat(L"0.00"), 164);
    EXPECT_STREQ(book->customNumFormat(164), L"0.00");
    EXPECT_EQ(book->addCustomNumFormat(L"0.0"), 165);
    EXPECT_EQ(book->customNumFormatSize(), 2);
}

TEST_P(BothBooks, FailedSaveLeavesTheOldFileUntouched) {
    // Each book kind gets its own file name, so the two parameterised runs never share a file.
    std::string path = ::testing::TempDir() + "kit_model_save_" + bookTypeName(GetParam());
    {
        std::ofstream old(path, std::ios::binary);
        // The stream closes at the end of its block, so the old bytes are on disk before save
        // runs.
        old << "old content";
    }
    book->addSheet(L"S")->writeNum(0, 0, 1);
    // Each char is widened on its own, which keeps an ASCII path as it is.
    std::wstring wide(path.begin(), path.end());
    bool saved = book->save(wide.c_str());
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Either outcome passes; what is pinned is that failure keeps the old bytes and reports an
    // error, and success replaces them.
    if (!saved) {
        EXPECT_EQ(content, "old content");
        EXPECT_STRNE(book->errorMessage(), "ok");
    } else {
        EXPECT_NE(content, "old content");
    }
    // The temporary file is removed before the later checks, which write no file.
    std::remove(path.c_str());
    EXPECT_FALSE(book->save(L"/nonexistent/dir/out.xls"));
    EXPECT_FALSE(book->save(L""));
}

TEST_P(BothBooks, FormatsAndFontsCopyTheirTemplate) {
    libxl::Font* font = book->addFont();
    font->setBold(true);
    font->setSize(14);
    EXPECT_TRUE(font->setName(L"Courier New"));
    libxl::Format* format = book->addFormat();
    EXPECT_TRUE(format->setFont(font));
    format->setNumFormat(libxl::NUMFORMAT_PERCENT);
    format->setBorder(libxl::BORDERSTYLE_THICK);
    format->setFillPattern(libxl::FILLPATTERN_SOLID);
    format->setPatternForegroundColor(libxl::COLOR_RED);
    libxl::Format* copy = book->addFormat(format);
    // A copied format shares its template's font object, while addFont with a template makes a new
    // font holding the same settings.
    EXPECT_EQ(copy->font(), font);
    EXPECT_EQ(copy->numFormat(), libxl::NUMFORMAT_PERCENT);
    EXPECT_EQ(copy->borderTop(), libxl::BORDERSTYLE_THICK);
    EXPECT_EQ(copy->patternForegroundColor(), libxl::COLOR_RED);
    libxl::Font* fontCopy = book->addFont(font);
    EXPECT_TRUE(fontCopy->bold());
    EXPECT_STREQ(fontCopy->name(), L"Courier New");
    // Three of each: the default, the new one and its copy, so index 3 is past the end.
    EXPECT_EQ(book->formatSize(), 3);
    EXPECT_EQ(book->fontSize(), 3);
    EXPECT_EQ(book->format(3), nullptr);
    EXPECT_EQ(book->font(-1), nullptr);
}

TEST_P(BothBooks, FormatAndFontSettersRefuseBadValues) {
    libxl::Format* format = book->addFormat();
    EXPECT_FALSE(format->setRotation(181));
    // 255 lies outside 0..180 yet is accepted and read back unchanged.
    EXPECT_TRUE(format->setRotation(255));
    EXPECT_EQ(format->rotation(), 255);
    format->setIndent(40);
    // An indent of 40 is clamped to 15 rather than refused.
    EXPECT_EQ(format->indent(), 15);
    format->setNumFormat(500);  // no such custom format
    // An unknown number-format id leaves the format at 0, the general format.
    EXPECT_EQ(format->numFormat(), 0);
    libxl::Font* font = book->addFont();
    EXPECT_FALSE(font->setName(L""));
    // A 32-character font name is refused, like the empty and null names.
    EXPECT_FALSE(font->setName(L"12345678901234567890123456789012"));
    EXPECT_FALSE(font->setName(nullptr));
    font->setSize(0);
    // Size 0 is ignored, so the font keeps the default size of its book kind.
    EXPECT_EQ(font->size(), GetParam() ? 11 : 10);
    EXPECT_STRNE(book->errorMessage(), "ok");
}

TEST_P(BothBooks, SetFontTakesOnlyFontsOfThisBook) {
    // The other book is of the opposite kind, so the refused font also comes from a different
    // format.
    BookPtr other = makeBook(!GetParam());
    libxl::Format* format = book->addFormat();
    EXPECT_FALSE(format->setFont(other->font(0)));
    EXPECT_EQ(format->font(), book->font(0));
    EXPECT_FALSE(format->setFont(nullptr));
}

TEST_P(BothBooks, FormatOfAnotherBookIsCopiedWithItsFontAndNumberFormat) {
    BookPtr other = makeBook(!GetParam());
    libxl::Font* font = other->addFont();
    font->setName(L"Verdana");
    font->setItalic(true);
    int custom = other->addCustomNumFormat(L"0.000");
    libxl::Format* source = other->addFormat();
    source->setFont(font);
    source->setNumFormat(custom);
    // The copy brings the foreign font and custom number format into this book, so numFormat() is
    // an id from this book's own table.
    libxl::Format* copy = book->addFormat(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(book->ownsFormat(copy));
    EXPECT_TRUE(book->ownsFont(copy->font()));
    EXPECT_STREQ(copy->font()->name(), L"Verdana");
    EXPECT_TRUE(copy->font()->italic());
    EXPECT_STREQ(book->customNumFormat(copy->numFormat()), L"0.000");
    // addFont with a foreign template copies the font into this book in the same way.
    libxl::Font* fontCopy = book->addFont(font);
    EXPECT_STREQ(fontCopy->name(), L"Verdana");
}

TEST_P(BothBooks, CustomNumberFormatsGetIdsFrom164) {
    EXPECT_EQ(book->addCustomNumFormat(L"0.0"), 164);
    EXPECT_EQ(book->addCustomNumFormat(L"yyyy-mm-dd"), 165);
    // Adding a code that already exists returns its existing id and adds nothing.
    EXPECT_EQ(book->addCustomNumFormat(L"0.0"), 164);
    // An empty, null or 256-character code returns 0 and adds nothing, so the size stays 2.
    EXPECT_EQ(book->addCustomNumFormat(L""), 0);
    EXPECT_EQ(book->addCustomNumFormat(nullptr), 0);
    EXPECT_EQ(book->addCustomNumFormat(std::wstring(256, L'0').c_str()), 0);
    EXPECT_EQ(book->customNumFormatSize(), 2);
    // customNumFormatId takes an index from 0 to size-1, so index 2 gives 0; customNumFormat takes
    // an id, and 166 is unused.
    EXPECT_EQ(book->customNumFormatId(1), 165);
    EXPECT_EQ(book->customNumFormatId(2), 0);
    EXPECT_STREQ(book->customNumFormat(165), L"yyyy-mm-dd");
    EXPECT_EQ(book->customNumFormat(166), nullptr);
}

TEST_P(BothBooks, DefaultFontChangesFontZero) {
    // setDefaultFont changes font 0 itself, as the read of font(0) shows.
    book->setDefaultFont(L"Tahoma", 9);
    int size = 0;
    EXPECT_STREQ(book->defaultFont(&size), L"Tahoma");
    EXPECT_EQ(size, 9);
    EXPECT_STREQ(book->font(0)->name(), L"Tahoma");
    // An empty name is ignored and the earlier default remains; defaultFont also accepts a null
    // size pointer.
    book->setDefaultFont(L"", 9);
    EXPECT_STREQ(book->defaultFont(nullptr), L"Tahoma");
}

// RGB values lie outside the enumeration's declared values, so they are only
// ever held as int here; a Color variable holding one trips UBSan's enum check.
TEST_P(BothBooks, ColorsPackWithoutCollidingWithPaletteIndexes) {
    int packed = static_cast<int>(book->colorPack(0x12, 0x34, 0x56));
    // A packed color never falls within 0..32767, so it cannot be mistaken for a palette index.
    EXPECT_FALSE(packed >= 0 && packed <= 32767);
    // Even black packs to a value other than the palette's black.
    EXPECT_NE(static_cast<int>(book->colorPack(0, 0, 0)), static_cast<int>(libxl::COLOR_BLACK));
    int r, g, b;
    book->colorUnpack(book->colorPack(0x12, 0x34, 0x56), &r, &g, &b);
    EXPECT_EQ(r, 0x12);
    EXPECT_EQ(g, 0x34);
    EXPECT_EQ(b, 0x56);
    book->colorUnpack(libxl::COLOR_RED, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    book->colorUnpack(libxl::COLOR_SEAGREEN, &r, &g, &b);
    // The palette's sea green unpacks to r 0x33, g 0x99, b 0x66, reassembled here as one 0xRRGGBB
    // value.
    EXPECT_EQ((r << 16) | (g << 8) | b, 0x339966);
    EXPECT_FALSE(book->rgbMode());
    book->setRgbMode(true);
    EXPECT_TRUE(book->rgbMode());
    libxl::Font* font = book->addFont();
    font->setColor(book->colorPack(0x12, 0x34, 0x56));
    // With RGB mode on, a font returns its packed color unchanged.
    EXPECT_EQ(static_cast<int>(font->color()), packed);
    libxl::Format* format = book->addFormat();
    format->setPatternForegroundColor(book->colorPack(1, 2, 3));
    EXPECT_EQ(static_cast<int>(format->patternForegroundColor()), static_cast<int>(book->colorPack(1, 2, 3)));
}

TEST(KitBooks, CopyOfASheetFromAnotherBookCarriesFormatsAndContent) {
    BookPtr source = makeBook(true);
    BookPtr target = makeBook(false);
    libxl::Sheet* from = source->addSheet(L"From");
    libxl::Font* bold = source->addFont();
    bold->setBold(true);
    libxl::Format* format = source->addFormat();
    format->setFont(bold);
    format->setNumFormat(source->addCustomNumFormat(L"0.0%"));
    from->writeNum(1, 1, 0.25, format);
    from->writeStr(2, 0, L"shared");
    from->writeFormulaNum(3, 0, L"=1+2", 3);
    from->setMerge(5, 6, 0, 1);
    from->setCol(2, 3, 20, format);
    from->setRow(4, 30);
    from->writeComment(0, 0, L"note", L"me");
    from->setLandscape(true);
    from->setNamedRange(L"Local", 0, 1, 0, 1);
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0,   10,  0,    0,    0,    20,   0, 0, 0, 0,  0,   0,   0,   0};
    source->addPicture2(reinterpret_cast<const char*>(png), sizeof png);  // id 0, not placed
    // This second picture gets id 1 in the source; only placed pictures are copied, so in the
    // target it becomes id 0, the only picture.
    from->setPicture(7, 1, source->addPicture2(reinterpret_cast<const char*>(png), sizeof png));

    libxl::Sheet* copy = target->addSheet(L"Copy", from);
    ASSERT_NE(copy, nullptr) << target->errorMessage();
    EXPECT_EQ(copy->readNum(1, 1), 0.25);
    libxl::Format* copied = copy->cellFormat(1, 1);
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(target->ownsFormat(copied));
    EXPECT_TRUE(target->ownsFont(copied->font()));
    EXPECT_TRUE(copied->font()->bold());
    EXPECT_STREQ(target->customNumFormat(copied->numFormat()), L"0.0%");
    EXPECT_STREQ(copy->readStr(2, 0), L"shared");
    EXPECT_STREQ(copy->readFormula(3, 0), L"1+2");
    EXPECT_EQ(copy->readNum(3, 0), 3);
    int r1, r2, c1, c2;
    // Cell (6,1) lies inside the merged block 5-6 by 0-1, so a block is found.
    EXPECT_TRUE(copy->getMerge(6, 1, &r1, &r2, &c1, &c2));
    // setCol covered columns 2 and 3, so column 3 carries width 20.
    EXPECT_EQ(copy->colWidth(3), 20);
    EXPECT_TRUE(target->ownsFormat(copy->colFormat(2)));
    EXPECT_EQ(copy->rowHeight(4), 30);
    EXPECT_STREQ(copy->readComment(0, 0), L"note");
    const wchar_t* author = nullptr;
    EXPECT_STREQ(copy->comment(0, nullptr, nullptr, &author), L"note");
    EXPECT_STREQ(author, L"me");
    EXPECT_TRUE(copy->landscape());
    // The range named on the sheet itself travels with the copy.
    EXPECT_EQ(copy->namedRangeSize(), 1);
    // The placed picture is copied into the target book and placed there.
    ASSERT_EQ(target->pictureSize(), 1);
    int row = -1;
    EXPECT_EQ(copy->getPicture(0, &row), 0);
    EXPECT_EQ(row, 7);
    // The source is untouched and independent.
    from->writeNum(1, 1, 7);
    EXPECT_EQ(copy->readNum(1, 1), 0.25);
    EXPECT_EQ(source->sheetCount(), 1);
}

TEST(KitBooks, CopyIntoASmallerBookMustFit) {
    BookPtr xlsx = makeBook(true);
    BookPtr xls = makeBook(false);
    libxl::Sheet* big = xlsx->addSheet(L"Big");
    // Row 70000 is past the 65536 rows of an xls sheet, so the copy is refused with a message
    // containing "beyond" and no sheet is added.
    big->writeNum(70000, 0, 1);
    EXPECT_EQ(xls->addSheet(L"Copy", big), nullptr);
    EXPECT_NE(std::string(xls->errorMessage()).find("beyond"), std::string::npos);
    EXPECT_EQ(xls->sheetCount(), 0);
    // The clear spans the whole xlsx sheet, 1048576 rows by 16384 columns.
    big->clear(0, 1048575, 0, 16383);
    // Column settings over every column of the larger sheet (as gnumeric writes
    // them) are clipped to the smaller one's; cells beyond it are refused.
    libxl::Format* style = xlsx->addFormat();
    style->setWrap(true);
    ASSERT_TRUE(big->setCol(0, 16383, 11.57, style));
    // Row 65535, column 255 is the last cell of an xls sheet and fits.
    big->writeNum(65535, 255, 2);
    libxl::Sheet* copy = xls->addSheet(L"Copy", big);
    ASSERT_NE(copy, nullptr) << xls->errorMessage();
    EXPECT_EQ(copy->readNum(65535, 255), 2);
    int first = -1, last = -1;
    double width = 0;
    libxl::Format* format = nullptr;
    ASSERT_EQ(copy->colInfoSize(), 1);
    ASSERT_TRUE(copy->colInfo(0, &first, &last, &width, &format, nullptr, nullptr, nullptr));
    // The setting that covered all 16384 columns is clipped to 0..255 and keeps its width and
    // format.
    EXPECT_EQ(std::vector<int>({first, last}), std::vector<int>({0, 255}));
    EXPECT_DOUBLE_EQ(width, 11.57);
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(format->wrap());
    // Column 256 is one past the xls columns, so this copy is refused.
    big->writeNum(0, 256, 3);
    EXPECT_EQ(xls->addSheet(L"Too wide", big), nullptr);
    big->clear(0, 0, 256, 256);
    // A GIF cannot live in an xls book, so a sheet showing one is not copied.
    const char gif[] = "GIF89a\x10\x00\x10\x00\x00\x00\x00";
    int id = xlsx->addPicture2(gif, sizeof gif);
    ASSERT_EQ(id, 0);
    big->setPicture(0, 0, id);
    EXPECT_EQ(xls->addSheet(L"Copy2", big), nullptr);
    // The earlier copy is still the only sheet, and the refused copy brought in no picture.
    EXPECT_EQ(xls->sheetCount(), 1);
    EXPECT_EQ(xls->pictureSize(), 0);
}

TEST(KitBooks, PicturesPlacedTwiceAreCopiedOnce) {
    BookPtr source = makeBook(true);
    BookPtr target = makeBook(true);
    const char gif[] = "GIF89a\x10\x00\x10\x00\x00\x00\x00";
    libxl::Sheet* sheet = source->addSheet(L"S");
    int id = source->addPicture2(gif, sizeof gif);
    sheet->setPicture(0, 0, id);
    sheet->setPicture(5, 5, id, 2.0);
    libxl::Sheet* copy = target->addSheet(L"S", sheet);
    ASSERT_NE(copy, nullptr);
    // Two placements of one picture id copy the picture once and both placements.
    EXPECT_EQ(target->pictureSize(), 1);
    EXPECT_EQ(copy->pictureSize(), 2);
    int width = 0;
    // Placement 1 carries the scale of 2.0 set above, and its width is checked as 32.
    EXPECT_EQ(copy->getPicture(1, nullptr, nullptr, nullptr, nullptr, &width), 0);
    EXPECT_EQ(width, 32);
}

TEST(KitBooks, CopyOfADeletedSheetIsRefused) {
    BookPtr book = makeBook(true);
    libxl::Sheet* sheet = book->addSheet(L"S");
    book->delSheet(0);
    // A sheet the book no longer owns cannot serve as a template; nothing is added.
    EXPECT_EQ(book->addSheet(L"T", sheet), nullptr);
    EXPECT_EQ(book->sheetCount(), 0);
}

TEST(KitBooks, ForeignFormatIsRefusedForCells) {
    BookPtr a = makeBook(true);
    BookPtr b = makeBook(true);
    libxl::Sheet* sheet = a->addSheet(L"S");
    // A format of another book is refused for a cell, which stays empty, and for a column setting.
    EXPECT_FALSE(sheet->writeNum(0, 0, 1, b->format(0)));
    EXPECT_EQ(sheet->cellType(0, 0), libxl::CELLTYPE_EMPTY);
    EXPECT_FALSE(sheet->setCol(0, 0, 10, b->format(0)));
}

}  // namespace
