// Merges, notes and array formulas of an xls file in the shapes that once
// cost time squared: a range spanning every row ahead of thousands of small
// ones, and records listed bottom-up. Each loads with what the sheet keeps
// when they are set one by one in file order (the first of two overlapping
// merges, the last note on a cell, the arrays a writer can hold), saves, and
// reads back the same, in the kit and in xlrd.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "kit/model/import.h"
#include "kit/xls/compound_file.h"
#include "record_fixture.h"
#include "support/independent_readers.h"
#include "support/sheet_lists.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

constexpr int kSmall = 3000;
constexpr int kLastRow = 65535;
constexpr unsigned kMergedCellsId = 0x00E5;
constexpr unsigned kNoteId = 0x001C;

// MERGEDCELLS records of the ranges (rows, then columns), 1026 a record.
Bytes mergedCells(const std::vector<std::array<int, 4>>& ranges) {
    Bytes out;
    for (std::size_t at = 0; at < ranges.size(); at += 1026) {
        const std::size_t n = std::min<std::size_t>(1026, ranges.size() - at);
        Bytes body;
        put16(body, unsigned(n));
        for (std::size_t i = at; i < at + n; ++i) {
            for (int v : ranges[i]) put16(body, unsigned(v));
        }
        record(out, kMergedCellsId, body);
    }
    return out;
}

const char* const kXlrdMerges = R"PY(
import sys, xlrd
merged = set(xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0).merged_cells)
print(len(merged), (0, 65536, 0, 1) in merged, (2999, 3000, 1, 3) in merged, (9, 20, 3, 5) in merged,
      (14, 15, 5, 7) in merged, (14, 15, 4, 6) in merged)
)PY";

TEST(XlsOverlapOrder, FirstOfOverlappingMergesKeptBesideOneSpanningEveryRow) {
    std::vector<std::array<int, 4>> ranges = {{0, kLastRow, 0, 0}};
    for (int k = kSmall - 1; k >= 0; --k) ranges.push_back({k, k, 1, 2});
    for (std::array<int, 4> meeting : std::vector<std::array<int, 4>>{{6, 6, 0, 1},
                                                                      {4, 4, 2, 3},
                                                                      {9, 19, 3, 4},
                                                                      {14, 14, 4, 5},
                                                                      {14, 14, 5, 6},
                                                                      {0, kLastRow, 0, 255}})
        ranges.push_back(meeting);
    BookPtr book = loadFromMemory(wrap(workbookWith({}, mergedCells(ranges))));
    std::string expected = "0-65535,0-0;";  // then by first row, D10:E20 and F15:G15 among them
    for (int k = 0; k < kSmall; ++k)
        expected += std::to_string(k) + "-" + std::to_string(k) + ",1-2;" +
                    (k == 9    ? "9-19,3-4;"
                     : k == 14 ? "14-14,5-6;"
                               : "");
    EXPECT_EQ(zxl_test::mergeList(*book->getSheet(0)), expected);

    TempFile file("merges.xls");
    file.write(saveToMemory(*book));
    BookPtr again = loadFromMemory(file.read());
    EXPECT_EQ(zxl_test::mergeList(*again->getSheet(0)), expected);

    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    EXPECT_EQ(runPythonText(kXlrdMerges, file), std::to_string(kSmall + 3) + " True True True True False\n");
}

// The file's NOTE records in reverse order, then one more: the note of A1
// set again on A{n/2}.
std::vector<char> notesBottomUp(const std::vector<char>& file) {
    Bytes stream;
    std::string error;
    EXPECT_TRUE(kit::xls::readCompoundStream(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                             {"Workbook"}, stream, error))
        << error;
    std::vector<Bytes> notes;
    std::size_t first = 0, end = 0;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const unsigned id = stream[at] | stream[at + 1] << 8, size = stream[at + 2] | stream[at + 3] << 8;
        if (id == kNoteId) {
            if (notes.empty()) first = at;
            EXPECT_TRUE(notes.empty() || end == at) << "the notes are written one after another";
            notes.emplace_back(stream.begin() + long(at), stream.begin() + long(at + 4 + size));
            end = at + 4 + size;
        }
        at += 4 + size;
    }
    EXPECT_EQ(notes.size(), std::size_t(kSmall));
    if (notes.empty()) return {};
    Bytes again = notes.front();  // its row: bytes 4 and 5
    again[4] = uint8_t((kSmall / 2 - 1) & 0xFF);
    again[5] = uint8_t((kSmall / 2 - 1) >> 8);
    std::reverse(notes.begin(), notes.end());
    notes.push_back(again);
    Bytes rewritten(stream.begin(), stream.begin() + long(first));
    for (const Bytes& note : notes) rewritten.insert(rewritten.end(), note.begin(), note.end());
    rewritten.insert(rewritten.end(), stream.begin() + long(end), stream.end());
    return wrap(rewritten);
}

const char* const kXlrdNotes = R"PY(
import sys, xlrd
notes = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0).cell_note_map
print(len(notes), notes[(0, 0)].text, notes[(1499, 0)].text, notes[(2999, 0)].text)
)PY";

TEST(XlsOverlapOrder, NotesListedBottomUpLoadInCellOrderLastOneWinning) {
    BookPtr written = newBook();
    libxl::Sheet* sheet = written->addSheet(L"S");
    for (int k = 0; k < kSmall; ++k)
        ASSERT_TRUE(sheet->writeComment(k, 0, (L"c" + std::to_wstring(k + 1)).c_str(), L"Ann", 129, 75));
    BookPtr book = loadFromMemory(notesBottomUp(saveToMemory(*written)));
    std::wstring expected;  // A{n/2} holds A1's note, set on it last
    for (int i = 0; i < kSmall; ++i)
        expected += std::to_wstring(i) + L",0 c" + std::to_wstring(i == kSmall / 2 - 1 ? 1 : i + 1) + L";";
    EXPECT_EQ(zxl_test::commentList(*book->getSheet(0)), expected);
    TempFile file("notes.xls");
    file.write(saveToMemory(*book));
    BookPtr again = loadFromMemory(file.read());
    EXPECT_EQ(zxl_test::commentList(*again->getSheet(0)), expected);

    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    EXPECT_EQ(runPythonText(kXlrdNotes, file), std::to_string(kSmall) + " c1 c1 c3000\n");
}

// A note's box spanning hundreds of rows and columns of several sizes, or
// starting above thousands of hidden rows, is measured again from its anchor
// on load as it was saved.
TEST(XlsOverlapOrder, NoteBoxesSpanningManyRowsMeasuredAsSaved) {
    BookPtr written = newBook();
    libxl::Sheet* sheet = written->addSheet(L"S");
    for (int row = 0; row < 400; row += 7) sheet->setRow(row, 31);
    for (int col = 0; col < 100; col += 3) sheet->setCol(col, col, 14);
    const std::wstring text(5000, L'x');
    ASSERT_TRUE(sheet->writeComment(0, 0, text.c_str(), L"Ann", 9000, 9500));
    ASSERT_TRUE(sheet->writeComment(2, 1, L"small", nullptr, 200, 90));
    for (int row = 1000; row < 5000; ++row) sheet->setRowHidden(row, true);
    ASSERT_TRUE(sheet->writeComment(999, 3, L"over hidden rows", nullptr, 300, 400));
    BookPtr book = loadFromMemory(saveToMemory(*written));
    for (int i = 0; i < 3; ++i) {
        int width = 0, height = 0, widthSaved = 0, heightSaved = 0;
        book->getSheet(0)->comment(i, nullptr, nullptr, nullptr, &width, &height);
        sheet->comment(i, nullptr, nullptr, nullptr, &widthSaved, &heightSaved);
        EXPECT_NEAR(width, widthSaved, 1) << i;
        EXPECT_NEAR(height, heightSaved, 1) << i;
    }
}

// B1 an array over every row, one-cell arrays C2 .. beside it, and D11:E11
// after E10:F12, which it overlaps. The cells of B1's range the book does
// not have are saved as empty texts.
TEST(XlsOverlapOrder, ArraysBesideOneSpanningEveryRowSavedAsArrays) {
    BookPtr book = newBook();
    libxl::Sheet* sheet = book->addSheet(L"S");
    kit::model::SheetImport cells(dynamic_cast<kit::model::SheetImpl&>(*sheet));
    kit::model::CachedResult two;
    two.type = libxl::CELLTYPE_NUMBER;
    two.number = 2;
    auto array = [&](int row, int col, int rowLast, int colLast) {
        const kit::model::CellRange range{row, rowLast, col, colLast};
        ASSERT_TRUE(cells.writeFormula(row, col, L"1+1", two, nullptr, &range));
    };
    array(0, 1, kLastRow, 1);
    for (int k = 1; k <= kSmall; ++k) array(k, 2, k, 2);
    array(9, 4, 11, 5);
    array(10, 3, 10, 4);

    TempFile file("arrays.xls");
    file.write(saveToMemory(*book));
    BookPtr again = loadFromMemory(file.read());
    const std::string loaded = dump(*again);
    for (const char* line :
         {"S!B1 formula \"1+1\" number 2 array=B1:B65536", "S!B65536 string \"\"",
          "S!C3001 formula \"1+1\" number 2 array=C3001:C3001",
          "S!E10 formula \"1+1\" number 2 array=E10:F12", "S!D11 formula \"1+1\" number 2 fmt"})
        EXPECT_NE(loaded.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace xls_test
