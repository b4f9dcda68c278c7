// A sheet built through the worksheet and cell objects saves and loads again
// with everything intact, in xlsx and xls: checked through the component, by
// the kit reading the file on its own, and by independent readers.
#include <memory>

#include "cell_fixture.h"
#include "libxl.h"
#include "support/independent_readers.h"

namespace sheettest {
namespace {

// Runs once per book type given by the parameter. build() fills a sheet, save() writes it, and
// three checks read the file back independently of each other.
class RoundTripTest : public SheetTest, public ::testing::WithParamInterface<qshort> {
protected:
    bool xlsx() const { return GetParam() == kXlsx; }

    // useBookType must come first so that the book, the sheet and the cells used below belong to
    // the format under test.
    void build() {
        useBookType(GetParam());
        Instance ws = sheet;
        // The results of these calls are ignored. Any error they raise is caught by the ASSERT at
        // the end of build().
        auto call = [&](const char* method, std::vector<Value> params) {
            host.call(ws, method, std::move(params));
        };
        call("$setCol", {T(L"B"), T(L"C"), N(20)});
        // The script counts columns from 1 (E is 5) while the kit counts from 0, so this hidden
        // column is checked as colHidden(4).
        call("$setCol", {T(L"E"), T(L"E"), N(12), noFormat(host), Value::boolean(true)});
        call("$setRow", {I(2), N(30)});
        // Row 4 with the hidden flag becomes rowHidden(3) in the kit and rowinfo_map[3] in xlrd.
        call("$setRow", {I(4), N(15), noFormat(host), Value::boolean(true)});
        // Rows 6–7 and columns B–D appear as "B6:D7" in openpyxl and as the half-open tuple (5, 7,
        // 1, 4) in xlrd.
        call("$setMerge", {I(6), I(7), T(L"B"), T(L"D")});
        // The fifth parameter is the Integer 5 rather than a Boolean, so column H (kit index 7)
        // must stay visible.
        call("$setCol", {T(L"H"), T(L"H"), N(8), noFormat(host), I(5)});
        // Breaks go in at rows 10 and 15, and the third call with false removes the one at 15. One
        // break remains, at kit index 9.
        call("$setHorzPageBreak", {I(10)});
        call("$setHorzPageBreak", {I(15)});
        call("$setHorzPageBreak", {I(15), Value::boolean(false)});
        // Column C becomes vertical break index 2.
        call("$setVertPageBreak", {T(L"C")});
        // Splitting at row 2 and column B gives splitInfo (1, 1), "freeze B2" in openpyxl and "1 1
        // 1" in xlrd.
        call("$split", {I(2), T(L"B")});
        // Rows 12–14 are kit indices 11–13. The kit is asked for level 1 at index 12 and level 0
        // at index 14, which lies just outside the group.
        call("$groupRows", {I(12), I(14), Value::boolean(false)});
        // F–G are kit indices 5–6. The check reads colOutlineLevel(6) in the kit, and F in
        // openpyxl and colinfo_map[5] in xlrd.
        call("$groupCols", {T(L"F"), T(L"G"), Value::boolean(false)});
        // Rows 1–20 and columns A–F become kit bounds 0, 19, 0, 5 and "$A$1:$F$20" in openpyxl.
        call("$setPrintArea", {I(1), I(20), T(L"A"), T(L"F")});
        call("$setPrintRepeatRows", {I(1), I(1)});
        call("$setPrintRepeatCols", {T(L"A"), T(L"A")});
        // Sales covers rows 1–3 and columns B–C, which the kit reports as 0, 2, 1, 2.
        call("$setNamedRange", {T(L"Sales"), I(1), I(3), T(L"B"), T(L"C")});
        // The same property table is compared later between this sheet and the reloaded one.
        for (const auto& p : properties()) host.set(ws, p.first, p.second);

        // Each cell holds a different type so the reload can check each type's description. Row 5
        // is a date and row 8 a date-time.
        host.set(cell(1, 1), "$value", I(42));
        host.set(cell(2, 1), "$value", N(3.5));
        host.set(cell(3, 1), "$value", T(L"text"));
        host.set(cell(4, 1), "$value", Value::boolean(true));
        host.set(cell(5, 1), "$value", Value::date(2021, 3, 5));
        host.set(cell(8, 1), "$value", Value::dateTime(2021, 3, 5, 14, 7, 9));
        // The formula goes into B1. The component reads it back as "A1*2" and openpyxl shows
        // "=A1*2".
        host.call(cell(1, 2), "$writeFormula", {T(L"A1*2")});
        // No size is passed here, so the kit is expected to report 75 by 129 for this comment. Its
        // row, index 2, tells it apart from the other one.
        host.call(cell(3, 1), "$setComment", {T(L"A note"), T(L"Ann")});
        host.call(cell(4, 1), "$setComment", {T(L"Sized"), T(L"Bob"), I(200), I(90)});

        // A second sheet whose print settings and name were set and removed again.
        Instance cleared = addSheet(L"Cleared");
        host.call(cleared, "$setPrintArea", {I(1), I(5), I(1), I(5)});
        host.call(cleared, "$setPrintRepeatRows", {I(1), I(2)});
        host.call(cleared, "$setPrintRepeatCols", {I(1), I(2)});
        host.call(cleared, "$setNamedRange", {T(L"Gone"), I(1), I(1), I(1), I(1)});
        host.call(cleared, "$clearPrintArea");
        host.call(cleared, "$clearPrintRepeats");
        host.call(cleared, "$delNamedRange", {T(L"Gone")});
        // The picture is registered on the book and placed in row 2, column H through the id
        // returned. The kit sees it at top 1, left 7.
        const Value pictureId = host.call(book, "$addPictureRaw", {Value::binary(tinyPng()), I(74)});
        host.call(cell(2, Value::text(L"H")), "$setPicture", {pictureId, I(40), I(60)});
        // Any error raised while building stops the test, and the first error's detail is printed.
        ASSERT_TRUE(host.errors().empty()) << narrow(host.errors()[0].detail);
    }

    // A static table so build() and checkThroughComponent() set and compare the same properties.
    static std::vector<std::pair<const char*, Value>> properties() {
        return {
            {"$paper", Value::constant(L"kPaperA4")},
            {"$landscape", Value::boolean(true)},
            {"$zoom", I(150)},
            {"$printZoom", I(80)},
            {"$displayGridlines", Value::boolean(false)},
            {"$printGridlines", Value::boolean(true)},
            {"$hCenter", Value::boolean(true)},
            {"$vCenter", Value::boolean(true)},
            {"$printRowCol", Value::boolean(true)},
            {"$protect", Value::boolean(true)},
            {"$marginLeft", N(1)},
            {"$marginRight", N(0.5)},
            {"$marginTop", N(0.8)},
            {"$marginBottom", N(0.9)},
            {"$header", T(L"&CTitle")},
            {"$headerMargin", N(0.4)},
            {"$footer", T(L"&LFoot")},
            {"$footerMargin", N(0.35)},
            {"$groupSummaryBelow", Value::boolean(false)},
        };
    }

    // Saves the book; false (the test then skips) while the codec is missing.
    bool save(const std::string& path) {
        // The path is widened character by character, which keeps ASCII paths unchanged.
        const Value saved = host.call(book, "$save", {T(std::wstring(path.begin(), path.end()))});
        if (!saved.asBool()) {
            // "not supported yet" in the book's error means this format cannot be saved, and the
            // caller skips. Any other failure is recorded, but true is still returned so the
            // readers run.
            if (bookError().find("not supported yet") != std::string::npos) return false;
            ADD_FAILURE() << "save failed: " << bookError();
        }
        return true;
    }

    // The saved file read back by the component into a new workbook.
    void checkThroughComponent(const std::string& path) {
        // A fresh workbook is used. An xlsx file needs $initialize with kXlsx before $load, while
        // xls uses the default.
        Instance loaded = host.create(kWorkbookClass);
        if (xlsx()) host.call(loaded, "$initialize", {I(kXlsx)});
        ASSERT_TRUE(host.call(loaded, "$load", {T(std::wstring(path.begin(), path.end()))}).asBool())
            << host.get(loaded, "$errorMessage").asUtf8();
        Instance ws = host.instanceOf(host.call(loaded, "$getSheet", {I(1)}));
        auto at = [&](qlong row, qlong col) {
            return host.instanceOf(host.call(ws, "$cell", {I(row), I(col)}));
        };
        EXPECT_EQ(describe(host.get(at(1, 1), "$value")), "Integer 42");
        EXPECT_EQ(describe(host.get(at(2, 1), "$value")), "Number 3.5");
        EXPECT_EQ(describe(host.get(at(3, 1), "$value")), "Character text");
        EXPECT_EQ(describe(host.get(at(4, 1), "$value")), "Boolean true");
        // A plain date must come back with type Date and the same text. For the date-time only the
        // text is compared.
        const Value date = host.get(at(5, 1), "$value");
        EXPECT_EQ(date.type(), fftDate);
        EXPECT_EQ(date.asText(), Value::date(2021, 3, 5).asText());
        EXPECT_EQ(host.get(at(8, 1), "$value").asText(), Value::dateTime(2021, 3, 5, 14, 7, 9).asText());
        EXPECT_EQ(describe(host.get(at(5, 1), "$cellType")), "Constant kCellTypeDate");
        EXPECT_EQ(describe(host.call(at(1, 2), "$readFormula")), "Character A1*2");

        EXPECT_NEAR(host.call(ws, "$colWidth", {T(L"B")}).asNumber(), 20, 0.01);
        EXPECT_NEAR(host.call(ws, "$rowHeight", {I(2)}).asNumber(), 30, 0.01);
        // Row 7, column C lies inside B6:D7, so the block is written into parameters 2–5.
        // Parameter 5, colLast, must be 4 (D).
        CallResult merge = host.callFull(ws, "$getMerge", {I(7), T(L"C"), I(0), I(0), I(0), I(0)});
        EXPECT_TRUE(merge.result.asBool());
        EXPECT_EQ(merge.params[5].asInt(), 4);
        // Each property read from the loaded sheet must describe the same as on the original
        // sheet, which is still alive in the same host.
        for (const auto& p : properties()) {
            EXPECT_EQ(describe(host.get(ws, p.first)), describe(host.get(sheet, p.first))) << p.first;
        }
        EXPECT_TRUE(host.errors().empty());
    }

    // The file read by the kit on its own, for what the component cannot read.
    void checkThroughKit(const std::string& path) {
        // The XML book reads xlsx and the binary book reads xls. The deleter calls release(), so
        // the book is freed on every exit, including a failed ASSERT.
        std::unique_ptr<libxl::Book, void (*)(libxl::Book*)> kitBook(
            xlsx() ? xlCreateXMLBookW() : xlCreateBookW(), [](libxl::Book* b) { b->release(); });
        ASSERT_TRUE(kitBook);
        ASSERT_TRUE(kitBook->load(std::wstring(path.begin(), path.end()).c_str())) << kitBook->errorMessage();
        libxl::Sheet* s = kitBook->getSheet(0);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->colHidden(4));
        EXPECT_FALSE(s->colHidden(3));
        EXPECT_FALSE(s->colHidden(7)) << "a flag that is no Boolean keeps its default";
        EXPECT_TRUE(s->rowHidden(3));
        ASSERT_EQ(s->getHorPageBreakSize(), 1);
        EXPECT_EQ(s->getHorPageBreak(0), 9);
        ASSERT_EQ(s->getVerPageBreakSize(), 1);
        EXPECT_EQ(s->getVerPageBreak(0), 2);
        int row = 0, col = 0;
        EXPECT_TRUE(s->splitInfo(&row, &col));
        EXPECT_EQ(row, 1);
        EXPECT_EQ(col, 1);
        EXPECT_EQ(s->rowOutlineLevel(12), 1);
        EXPECT_EQ(s->rowOutlineLevel(14), 0);
        EXPECT_EQ(s->colOutlineLevel(6), 1);
        int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
        EXPECT_TRUE(s->printArea(&r1, &r2, &c1, &c2));
        EXPECT_EQ(std::vector<int>({r1, r2, c1, c2}), std::vector<int>({0, 19, 0, 5}));
        EXPECT_TRUE(s->printRepeatRows(&r1, &r2));
        EXPECT_EQ(std::vector<int>({r1, r2}), std::vector<int>({0, 0}));
        EXPECT_TRUE(s->printRepeatCols(&c1, &c2));
        EXPECT_EQ(std::vector<int>({c1, c2}), std::vector<int>({0, 0}));
        bool found = false;
        for (int i = 0; i < s->namedRangeSize(); ++i) {
            const wchar_t* name = s->namedRange(i, &r1, &r2, &c1, &c2);
            if (name && std::wstring(name) == L"Sales") {
                found = true;
                EXPECT_EQ(std::vector<int>({r1, r2, c1, c2}), std::vector<int>({0, 2, 1, 2}));
            }
        }
        EXPECT_TRUE(found) << "the named range";
        // The comment order is not assumed. The row decides which text, author and size each
        // comment should have.
        ASSERT_EQ(s->commentSize(), 2);
        for (int i = 0; i < 2; ++i) {
            int width = 0, height = 0;
            const wchar_t* author = nullptr;
            const wchar_t* text = s->comment(i, &row, &col, &author, &width, &height);
            ASSERT_NE(text, nullptr);
            ASSERT_NE(author, nullptr);
            const bool first = row == 2;
            EXPECT_EQ(std::wstring(text), first ? L"A note" : L"Sized");
            EXPECT_EQ(std::wstring(author), first ? L"Ann" : L"Bob");
            EXPECT_EQ(width, first ? 75 : 200);
            EXPECT_EQ(height, first ? 129 : 90);
        }
        ASSERT_EQ(s->pictureSize(), 1);
        int top = 0, left = 0;
        // The picture index in the book is 0, since only one picture was added.
        EXPECT_EQ(s->getPicture(0, &top, &left), 0);
        EXPECT_EQ(top, 1);
        EXPECT_EQ(left, 7);
        EXPECT_EQ(s->paper(), libxl::PAPER_A4);
        EXPECT_TRUE(s->protect());

        // Sheet 1 is the "Cleared" sheet, where every removed setting must be absent.
        libxl::Sheet* cleared = kitBook->getSheet(1);
        ASSERT_NE(cleared, nullptr);
        EXPECT_FALSE(cleared->printArea(&r1, &r2, &c1, &c2));
        EXPECT_FALSE(cleared->printRepeatRows(&r1, &r2));
        EXPECT_FALSE(cleared->printRepeatCols(&c1, &c2));
        EXPECT_EQ(cleared->namedRangeSize(), 0);
    }

    // A Python script prints summary lines. The test only looks for substrings, so extra output
    // and line order do not matter.
    void checkThroughIndependentReader(const std::string& path) {
        const std::string script = xlsx() ? R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(ws['A1'].value, ws['A2'].value, ws['A3'].value, ws['A4'].value, ws['A5'].value.date())
print('merged', [str(r) for r in ws.merged_cells.ranges])
print('width', round(ws.column_dimensions['B'].width), 'hiddenE', ws.column_dimensions['E'].hidden)
print('height', ws.row_dimensions[2].height, 'hidden4', ws.row_dimensions[4].hidden)
print('freeze', ws.freeze_panes, 'area', ws.print_area, 'titles', ws.print_title_rows, ws.print_title_cols)
print('breaks', [b.id for b in ws.row_breaks.brk], [b.id for b in ws.col_breaks.brk])
print('outline', ws.row_dimensions[13].outline_level, ws.column_dimensions['F'].outline_level)
print('margins', ws.page_margins.left, ws.page_margins.top, ws.page_margins.header)
print('setup', ws.page_setup.orientation, ws.page_setup.paperSize, ws.sheet_view.zoomScale, ws.page_setup.scale)
print('protect', ws.protection.sheet, 'comment', ws['A3'].comment.text, 'images', len(ws._images))
print('formula', ws['B1'].value)
)"
                                          : R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
ws = book.sheet_by_index(0)
print(ws.cell_value(0, 0), ws.cell_value(1, 0), ws.cell_value(2, 0), bool(ws.cell_value(3, 0)),
      xlrd.xldate_as_datetime(ws.cell_value(4, 0), book.datemode).date())
print('merged', ws.merged_cells)
print('width', round(ws.colinfo_map[1].width / 256), 'hiddenE', bool(ws.colinfo_map[4].hidden))
print('height', ws.rowinfo_map[1].height / 20, 'hidden4', bool(ws.rowinfo_map[3].hidden))
print('breaks', [b[0] for b in ws.horizontal_page_breaks], [b[0] for b in ws.vertical_page_breaks])
print('freeze', ws.panes_are_frozen, ws.horz_split_pos, ws.vert_split_pos)
print('names', sorted(n.name for n in book.name_obj_list))
print('outline', ws.rowinfo_map[12].outline_level, ws.colinfo_map[5].outline_level)
)";
        // The saved path becomes sys.argv[1] for the script.
        const std::string out = runPython(script, path);
        if (xlsx()) {
            for (const char* part :
                 {"42 3.5 text True 2021-03-05", "merged ['B6:D7']", "width 20 hiddenE True",
                  "height 30.0 hidden4 True", "freeze B2", "$A$1:$F$20", "breaks [9] [2]", "outline 1 1",
                  "margins 1.0 0.8 0.4", "setup landscape 9 150 80", "protect True comment A note images 1",
                  "formula =A1*2"}) {
                EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
            }
        } else {
            // xlrd gives numbers as floats (hence "42.0") and merges as (rlo, rhi, clo, chi) with
            // exclusive upper bounds. Print settings appear only as the defined names Print_Area
            // and Print_Titles.
            for (const char* part : {"42.0 3.5 text True 2021-03-05", "merged [(5, 7, 1, 4)]",
                                     "width 20 hiddenE True", "height 30.0 hidden4 True", "breaks [9] [2]",
                                     "freeze 1 1 1", "Print_Area", "Print_Titles", "Sales", "outline 1 1"}) {
                EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
            }
        }
    }
};

TEST_P(RoundTripTest, EverySettingSurvivesSaveAndLoad) {
    // openpyxl with picture support is required for xlsx and xlrd for xls, as the script for the
    // format needs.
    ZXL_REQUIRE_READER(xlsx() ? zxl_test::Reader::OpenpyxlPictures : zxl_test::Reader::Xlrd);
    build();
    const std::string path = tempFile(xlsx() ? "roundtrip.xlsx" : "roundtrip.xls");
    // When the format cannot be saved yet, the whole test is skipped rather than failed.
    if (!save(path)) GTEST_SKIP() << "no codec for this format yet";
    checkThroughComponent(path);
    checkThroughKit(path);
    checkThroughIndependentReader(path);
}

// Runs the suite for xlsx and xls and names each run after its format.
INSTANTIATE_TEST_SUITE_P(BothFormats, RoundTripTest, ::testing::Values(kXlsx, kXls),
                         [](const ::testing::TestParamInfo<qshort>& info) {
                             return info.param == kXlsx ? std::string("xlsx") : std::string("xls");
                         });

}  // namespace
}  // namespace sheettest
