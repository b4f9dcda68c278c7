/*
 * Exercises cell reads and writes through the sheet interface, each parameterised test running
 * once per book type. The Bool parameter is handed to makeBook and decides the grid limits the
 * tests probe. Each test writes cells and then checks the answers for type, value, format,
 * formula, comment, walk and date. Refused writes are checked to leave the cell as it was and to
 * set the book's error message. Every test builds its own book and sheet in the fixture, so no
 * state is carried from one test to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

// True selects the larger grid of 1,048,576 rows by 16,384 columns, and false selects 65,536 rows
// by 256 columns, as maxRow and maxCol show.
class Cells : public ::testing::TestWithParam<bool> {
protected:
    // Members are initialised in declaration order, so book exists before the next line adds a
    // sheet to it. Swapping the two members would call addSheet through an empty pointer.
    BookPtr book = makeBook(GetParam());
    libxl::Sheet* sheet = book->addSheet(L"S");
    // These are last valid indices, not counts, so maxRow() + 1 is the first row out of range.
    int maxRow() const { return GetParam() ? 1048575 : 65535; }
    int maxCol() const { return GetParam() ? 16383 : 255; }
};

// The name generator labels each instance with bookTypeName instead of the bare 0 and 1.
INSTANTIATE_TEST_SUITE_P(Kit, Cells, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

TEST_P(Cells, EveryTypeReadsBackAsWritten) {
    libxl::Format* format = book->addFormat();
    ASSERT_TRUE(sheet->writeNum(0, 0, 2.5, format));
    ASSERT_TRUE(sheet->writeStr(0, 1, L"héllo"));
    ASSERT_TRUE(sheet->writeBool(0, 2, true));
    ASSERT_TRUE(sheet->writeBlank(0, 3, format));
    ASSERT_TRUE(sheet->writeError(0, 4, libxl::ERRORTYPE_DIV_0));
    // The extra error argument stores an error value alongside the boolean, and the readError of
    // column 5 below expects ERRORTYPE_NA back.
    ASSERT_TRUE(sheet->writeBool(0, 5, false, nullptr, libxl::ERRORTYPE_NA));

    EXPECT_EQ(sheet->cellType(0, 0), libxl::CELLTYPE_NUMBER);
    libxl::Format* read = nullptr;
    EXPECT_EQ(sheet->readNum(0, 0, &read), 2.5);
    EXPECT_EQ(read, format);
    EXPECT_EQ(sheet->cellType(0, 1), libxl::CELLTYPE_STRING);
    EXPECT_STREQ(sheet->readStr(0, 1), L"héllo");
    EXPECT_EQ(sheet->cellType(0, 2), libxl::CELLTYPE_BOOLEAN);
    EXPECT_TRUE(sheet->readBool(0, 2));
    EXPECT_EQ(sheet->cellType(0, 3), libxl::CELLTYPE_BLANK);
    EXPECT_TRUE(sheet->readBlank(0, 3, &read));
    EXPECT_EQ(read, format);
    EXPECT_EQ(sheet->cellType(0, 4), libxl::CELLTYPE_ERROR);
    EXPECT_EQ(sheet->readError(0, 4), libxl::ERRORTYPE_DIV_0);
    EXPECT_EQ(sheet->readError(0, 5), libxl::ERRORTYPE_NA);
    // A plain number carries no error, so readError answers ERRORTYPE_NOERROR instead of failing.
    EXPECT_EQ(sheet->readError(0, 0), libxl::ERRORTYPE_NOERROR);
    EXPECT_EQ(sheet->cellType(0, 6), libxl::CELLTYPE_EMPTY);
    // An empty cell has no format at all, not the book's default one.
    EXPECT_EQ(sheet->cellFormat(0, 6), nullptr);
    EXPECT_EQ(sheet->cellFormat(0, 1), nullptr);  // written without a format
    // Reads of another type answer the neutral value.
    EXPECT_EQ(sheet->readStr(0, 0), nullptr);
    EXPECT_EQ(sheet->readNum(0, 1), 0);
    EXPECT_FALSE(sheet->readBool(0, 0));
}

// A write without a format keeps the cell's old format, while a write with a format replaces it.
// setCellFormat on an empty cell creates a blank cell that holds the format.
TEST_P(Cells, OverwritingKeepsTheFormatWhenNoneIsGiven) {
    libxl::Format* format = book->addFormat();
    sheet->writeNum(1, 1, 1, format);
    sheet->writeStr(1, 1, L"now text");
    EXPECT_EQ(sheet->cellFormat(1, 1), format);
    EXPECT_EQ(sheet->cellType(1, 1), libxl::CELLTYPE_STRING);
    libxl::Format* other = book->addFormat();
    sheet->writeNum(1, 1, 3, other);
    EXPECT_EQ(sheet->cellFormat(1, 1), other);
    EXPECT_TRUE(sheet->setCellFormat(1, 1, format));
    EXPECT_EQ(sheet->cellFormat(1, 1), format);
    // Cell (5,5) was never written, so this call has to create the cell rather than refuse.
    EXPECT_TRUE(sheet->setCellFormat(5, 5, format));  // makes a formatted blank
    EXPECT_EQ(sheet->cellType(5, 5), libxl::CELLTYPE_BLANK);
}

// Equal texts share one stored buffer, so the two pointers compare equal. Adding a different text
// afterwards must not move or free that buffer, which is why first is still readable.
TEST_P(Cells, StringsAreSharedAndStable) {
    sheet->writeStr(0, 0, L"same");
    sheet->writeStr(1, 0, L"same");
    const wchar_t* first = sheet->readStr(0, 0);
    EXPECT_EQ(first, sheet->readStr(1, 0));
    sheet->writeStr(2, 0, L"other");
    EXPECT_STREQ(first, L"same");
}

TEST_P(Cells, FormulasKeepTheirTextAndCachedResult) {
    // The formula is stored without its leading '=', as readFormula shows. Written alone it has no
    // cached result, so the cell reads as blank.
    EXPECT_TRUE(sheet->writeFormula(0, 0, L"=SUM(A2:A3)"));
    EXPECT_TRUE(sheet->isFormula(0, 0));
    EXPECT_STREQ(sheet->readFormula(0, 0), L"SUM(A2:A3)");
    EXPECT_EQ(sheet->cellType(0, 0), libxl::CELLTYPE_BLANK);
    // The typed variants give the formula a cached result, and the cell's type and value follow
    // that result.
    EXPECT_TRUE(sheet->writeFormulaNum(1, 0, L"1+1", 2));
    EXPECT_EQ(sheet->cellType(1, 0), libxl::CELLTYPE_NUMBER);
    EXPECT_EQ(sheet->readNum(1, 0), 2);
    EXPECT_TRUE(sheet->writeFormulaStr(2, 0, L"\"a\"&\"b\"", L"ab"));
    EXPECT_EQ(sheet->cellType(2, 0), libxl::CELLTYPE_STRING);
    EXPECT_STREQ(sheet->readStr(2, 0), L"ab");
    EXPECT_TRUE(sheet->writeFormulaBool(3, 0, L"1>0", true));
    EXPECT_TRUE(sheet->readBool(3, 0));
    // Row 4 holds no formula, so the answer is null rather than an empty string.
    EXPECT_EQ(sheet->readFormula(4, 0), nullptr);
    EXPECT_TRUE(sheet->writeFormulaError(5, 0, L"1/0", libxl::ERRORTYPE_DIV_0));
    EXPECT_EQ(sheet->cellType(5, 0), libxl::CELLTYPE_ERROR);
    EXPECT_EQ(sheet->readError(5, 0), libxl::ERRORTYPE_DIV_0);
    EXPECT_STREQ(sheet->readFormula(5, 0), L"1/0");
    EXPECT_EQ(sheet->readError(1, 0), libxl::ERRORTYPE_NOERROR);
    // Overwriting a formula with a value drops the formula.
    sheet->writeNum(1, 0, 5);
    // The write replaced the formula as well as the value, so both isFormula and readFormula
    // confirm that it is gone.
    EXPECT_FALSE(sheet->isFormula(1, 0));
    EXPECT_EQ(sheet->readFormula(1, 0), nullptr);
}

TEST_P(Cells, BadFormulasAreRefused) {
    // The null entry checks that a missing text is refused in the same way as text that cannot be
    // parsed.
    const wchar_t* bad[] = {L"", L"=", L"SUM(A1", L"1+", nullptr};
    for (const wchar_t* text : bad) {
        EXPECT_FALSE(sheet->writeFormula(0, 0, text));
        EXPECT_STRNE(book->errorMessage(), "ok");
        EXPECT_EQ(sheet->cellType(0, 0), libxl::CELLTYPE_EMPTY);
    }
    // The text is all digits, so length alone causes this refusal.
    EXPECT_FALSE(sheet->writeFormula(0, 0, std::wstring(8193, L'1').c_str()));
    // A formula's error result is one the formats know.
    EXPECT_FALSE(sheet->writeFormulaError(0, 0, L"1/0", static_cast<libxl::ErrorType>(3)));
    // ERRORTYPE_NOERROR is refused as well, because a formula given an error result must carry an
    // actual error.
    EXPECT_FALSE(sheet->writeFormulaError(0, 0, L"1/0", libxl::ERRORTYPE_NOERROR));
    // A valid error result does not get an unparsable formula accepted.
    EXPECT_FALSE(sheet->writeFormulaError(0, 0, L"1+", libxl::ERRORTYPE_NA));
    // Text the kit cannot interpret is kept only as a file gives it, not written.
    EXPECT_FALSE(sheet->writeFormula(0, 0, L"MYUDF(B1)"));
    EXPECT_FALSE(sheet->writeFormula(0, 0, L"Table1[[#This Row],[Col]]"));
    EXPECT_EQ(sheet->cellType(0, 0), libxl::CELLTYPE_EMPTY);
}

// Each case lies one step outside the grid, in turn before and after the valid rows and columns.
// Every writer must refuse it with a message that mentions "outside".
TEST_P(Cells, OutOfRangeAndBadValuesChangeNothing) {
    struct Case {
        int row, col;
    } cells[] = {{-1, 0}, {0, -1}, {maxRow() + 1, 0}, {0, maxCol() + 1}};
    for (const Case& c : cells) {
        EXPECT_FALSE(sheet->writeNum(c.row, c.col, 1));
        EXPECT_FALSE(sheet->writeStr(c.row, c.col, L"x"));
        EXPECT_FALSE(sheet->writeBlank(c.row, c.col, book->format(0)));
        EXPECT_FALSE(sheet->writeComment(c.row, c.col, L"x"));
        EXPECT_NE(std::string(book->errorMessage()).find("outside"), std::string::npos);
    }
    // The far corner itself is accepted, which pins the limits as inclusive.
    EXPECT_TRUE(sheet->writeNum(maxRow(), maxCol(), 1));
    // 32,767 characters is accepted and 32,768 is refused, so the text limit is inclusive at
    // 32,767.
    EXPECT_FALSE(sheet->writeStr(0, 0, std::wstring(32768, L'x').c_str()));
    EXPECT_TRUE(sheet->writeStr(0, 1, std::wstring(32767, L'x').c_str()));
    EXPECT_FALSE(sheet->writeStr(0, 0, nullptr));
    // Asking writeStr to store the text as a number type is refused.
    EXPECT_FALSE(sheet->writeStr(0, 0, L"x", nullptr, libxl::CELLTYPE_NUMBER));
    EXPECT_FALSE(sheet->writeNum(0, 0, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(sheet->writeError(0, 0, static_cast<libxl::ErrorType>(3)));
    EXPECT_EQ(sheet->cellType(0, 0), libxl::CELLTYPE_EMPTY);
    // A successful call resets the message to "ok", so the message always reflects only the latest
    // call.
    EXPECT_TRUE(sheet->writeNum(0, 0, 1));
    EXPECT_STREQ(book->errorMessage(), "ok");
}

// Rows and columns are written out of order to check that the walk returns them sorted. The walk
// starts at -1 and answers -1 when nothing follows. firstRow and lastRow answer 0 on an empty
// sheet. lastRow and lastCol are exclusive: rows 3 to maxRow() give lastRow maxRow() + 1, and
// columns 0 to 7 give lastCol 8.
TEST_P(Cells, SparseWalkAndUsedRange) {
    EXPECT_EQ(sheet->nextRow(-1), -1);
    EXPECT_EQ(sheet->firstRow(), 0);
    EXPECT_EQ(sheet->lastRow(), 0);
    sheet->writeNum(9, 4, 1);
    sheet->writeNum(3, 7, 1);
    sheet->writeNum(3, 2, 1);
    sheet->writeNum(maxRow(), 0, 1);
    EXPECT_EQ(sheet->nextRow(-1), 3);
    EXPECT_EQ(sheet->nextRow(3), 9);
    EXPECT_EQ(sheet->nextRow(9), maxRow());
    EXPECT_EQ(sheet->nextRow(maxRow()), -1);
    EXPECT_EQ(sheet->nextCol(3, -1), 2);
    EXPECT_EQ(sheet->nextCol(3, 2), 7);
    EXPECT_EQ(sheet->nextCol(3, 7), -1);
    // Row 4 has no cells, so its column walk ends at once.
    EXPECT_EQ(sheet->nextCol(4, -1), -1);
    EXPECT_EQ(sheet->firstRow(), 3);
    EXPECT_EQ(sheet->lastRow(), maxRow() + 1);
    EXPECT_EQ(sheet->firstCol(), 0);
    EXPECT_EQ(sheet->lastCol(), 8);
}

// The block covers rows 0 to 2 and columns 0 to 3, so it takes (1,1) and (1,2) with their formats
// and comment but leaves (5,5). Calling clear with no arguments then empties the whole sheet.
TEST_P(Cells, ClearRemovesValuesFormatsAndComments) {
    sheet->writeNum(1, 1, 1, book->format(0));
    sheet->writeStr(1, 2, L"x");
    sheet->writeNum(5, 5, 1);
    sheet->writeComment(1, 1, L"note");
    sheet->clear(0, 2, 0, 3);
    EXPECT_EQ(sheet->cellType(1, 1), libxl::CELLTYPE_EMPTY);
    EXPECT_EQ(sheet->cellFormat(1, 1), nullptr);
    EXPECT_EQ(sheet->readComment(1, 1), nullptr);
    EXPECT_EQ(sheet->cellType(5, 5), libxl::CELLTYPE_NUMBER);
    sheet->clear();
    EXPECT_EQ(sheet->nextRow(-1), -1);
}

TEST_P(Cells, CommentsKeepAuthorAndSize) {
    // Comment indices follow cell position, not write order. (0,1) comes first even though it was
    // written second.
    EXPECT_TRUE(sheet->writeComment(2, 3, L"first", L"Ann", 200, 100));
    EXPECT_TRUE(sheet->writeComment(0, 1, L"second"));
    EXPECT_EQ(sheet->commentSize(), 2);
    int row, col, w, h;
    // The author is preset to a non-null value so the check below sees comment() write nullptr
    // into it when no author was given.
    const wchar_t* author = L"unset";
    EXPECT_STREQ(sheet->comment(0, &row, &col, &author, &w, &h), L"second");
    EXPECT_EQ(author, nullptr);
    EXPECT_EQ(w, 129);
    EXPECT_STREQ(sheet->comment(1, &row, &col, &author, &w, &h), L"first");
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 3);
    EXPECT_STREQ(author, L"Ann");
    EXPECT_EQ(h, 100);
    // Index 2 is past the two comments, so the call answers null.
    EXPECT_EQ(sheet->comment(2, &row, &col), nullptr);
    sheet->removeComment(2, 3);
    EXPECT_EQ(sheet->commentSize(), 1);
    // A zero width is refused even when a height is given.
    EXPECT_FALSE(sheet->writeComment(0, 0, L"x", nullptr, 0, 10));
}

// A text on many cells is held once; replacing it on one cell leaves the others.
TEST_P(Cells, OneCommentTextOnManyCellsIsHeldOnce) {
    const std::wstring text(1000, L'n');
    for (int r = 0; r < 3; ++r) ASSERT_TRUE(sheet->writeComment(r, 0, text.c_str(), L"Ann"));
    const wchar_t* held = sheet->readComment(0, 0);
    EXPECT_EQ(sheet->readComment(2, 0), held);
    // Rewriting the comment of one cell gives that cell its own text and leaves the shared buffer
    // untouched for rows 0 and 2.
    ASSERT_TRUE(sheet->writeComment(1, 0, L"other"));
    EXPECT_STREQ(sheet->readComment(1, 0), L"other");
    EXPECT_EQ(sheet->readComment(2, 0), held);
    EXPECT_EQ(std::wstring(held), text);
}

// builtIn is used only when custom is null. Otherwise the custom code is registered and its new id
// is used instead.
struct DateFormatCase {
    int builtIn;
    const wchar_t* custom;
    bool isDate;
};

class DateFormats : public ::testing::TestWithParam<DateFormatCase> {};

// Only the number format varies between cases, and the same number is written with it each time.
TEST_P(DateFormats, AreRecognised) {
    BookPtr book = makeBook(true);
    libxl::Sheet* sheet = book->addSheet(L"S");
    libxl::Format* format = book->addFormat();
    const DateFormatCase& c = GetParam();
    format->setNumFormat(c.custom ? book->addCustomNumFormat(c.custom) : c.builtIn);
    sheet->writeNum(0, 0, 40000, format);
    EXPECT_EQ(sheet->isDate(0, 0), c.isDate) << (c.custom ? "custom" : "built-in") << " " << c.builtIn;
}

// The custom codes mix date and time tokens with codes that merely contain similar letters. Quoted
// text, an escaped d and bracketed tags must not count as dates, while [h], [ss] and a colour tag
// placed before dd/mm still do.
INSTANTIATE_TEST_SUITE_P(
    Kit, DateFormats,
    ::testing::Values(DateFormatCase{0, nullptr, false}, DateFormatCase{2, nullptr, false},
                      DateFormatCase{13, nullptr, false}, DateFormatCase{14, nullptr, true},
                      DateFormatCase{22, nullptr, true}, DateFormatCase{23, nullptr, false},
                      DateFormatCase{44, nullptr, false}, DateFormatCase{45, nullptr, true},
                      DateFormatCase{47, nullptr, true}, DateFormatCase{49, nullptr, false},
                      DateFormatCase{0, L"yyyy-mm-dd", true}, DateFormatCase{0, L"h:mm AM/PM", true},
                      DateFormatCase{0, L"[h]:mm", true}, DateFormatCase{0, L"[ss]", true},
                      DateFormatCase{0, L"[Red]0.00", false}, DateFormatCase{0, L"0.00 \"days\"", false},
                      DateFormatCase{0, L"0\\d", false}, DateFormatCase{0, L"[$-409]0.00", false},
                      DateFormatCase{0, L"[Blue]dd/mm", true}, DateFormatCase{0, L"#,##0_);(#,##0)", false},
                      DateFormatCase{0, L"0.00E+00", false}, DateFormatCase{0, L"General", false}));

// A date format makes a number, a blank or a numeric formula result read as a date. Text and
// booleans never do, whatever their format, and a number with no format does not either.
TEST(KitCells, OnlyNumbersAndBlanksReadAsDates) {
    BookPtr book = makeBook(true);
    libxl::Sheet* sheet = book->addSheet(L"S");
    EXPECT_FALSE(sheet->isDate(0, 0));
    sheet->writeNum(0, 0, 40000);
    EXPECT_FALSE(sheet->isDate(0, 0));
    libxl::Format* date = book->addFormat();
    date->setNumFormat(libxl::NUMFORMAT_DATE);
    sheet->writeBlank(1, 0, date);
    EXPECT_TRUE(sheet->isDate(1, 0));
    sheet->writeFormulaNum(2, 0, L"A1+1", 40001, date);
    EXPECT_TRUE(sheet->isDate(2, 0));
    sheet->writeStr(3, 0, L"n/a", date);
    EXPECT_FALSE(sheet->isDate(3, 0));
    sheet->writeBool(4, 0, true, date);
    EXPECT_FALSE(sheet->isDate(4, 0));
}

}  // namespace
