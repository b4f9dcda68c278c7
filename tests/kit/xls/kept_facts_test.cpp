// What an xls file holds beyond cells and the kit keeps through a load and a
// save: defined names of any formula (compiled; a one-cell name as a 3-D
// cell reference), heights without the custom flag, paper codes beyond the
// listed ones, diagonal borders. xlrd and Spreadsheet::ParseExcel read the
// kit's files back.
#include <string>
#include <vector>

#include "record_fixture.h"
#include "support/independent_readers.h"
#include "support/name_lines.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

// A script's output for the file: the script is written next to it.
std::string runScript(const TempFile& file, const std::string& name, const std::string& script) {
    TempFile scriptFile(name);
    scriptFile.write(std::vector<char>(script.begin(), script.end()));
    int status = 0;
    std::string out = runPython(scriptFile.path(), file.path(), &status);
    EXPECT_EQ(status, 0) << out;
    return out;
}

const char* kXlrdNames = R"PY(
import sys
import xlrd
book = xlrd.open_workbook(sys.argv[1])
for n in book.name_obj_list:
    first = "%02x" % n.raw_formula[0] if n.raw_formula else "-"
    print(n.name, n.scope, n.hidden, n.builtin, first)
print("cell", book.name_map["four"][0].cell().value)
)PY";

TEST(XlsKeptFacts, NamesOfEveryKindCompileAndReadBack) {
    BookPtr book = newBook();
    libxl::Sheet* data = book->addSheet(L"Data");
    book->addSheet(L"Other");
    data->writeNum(0, 0, 10);
    data->writeNum(0, 1, 4);
    ASSERT_TRUE(book->setDefinedName(L"rate", L"0.25"));
    ASSERT_TRUE(book->setDefinedName(L"twice", L"Data!$A$1*2", 0));
    ASSERT_TRUE(book->setDefinedName(L"both", L"Data!$A$1,Other!$B$1:$C$2"));
    ASSERT_TRUE(book->setDefinedName(L"chain", L"rate*twice", 0));
    ASSERT_TRUE(data->setNamedRange(L"four", 0, 0, 1, 1, libxl::SCOPE_WORKBOOK));
    ASSERT_TRUE(data->setNamedRange(L"block", 0, 1, 0, 1, libxl::SCOPE_WORKBOOK, true));
    ASSERT_TRUE(book->setDefinedName(L"_xlnm.Sheet_Title", L"\"Data\"", 0));
    ASSERT_TRUE(book->setDefinedName(L"_xlnm._FilterDatabase", L"Data!$A$1:$B$1", 0, true));
    ASSERT_TRUE(data->writeFormula(1, 0, L"chain+four"));
    data->setPrintArea(0, 1, 0, 1);
    ASSERT_TRUE(book->setDefinedName(L"_xlnm.Print_Area", L"Other!$A$1:$B$2,Other!$D$1:$E$2", 1));

    TempFile file("kept_names.xls");
    file.write(saveToMemory(*book));
    EXPECT_STREQ(book->errorMessage(), "ok");
    BookPtr again = loadFromMemory(file.read());
    EXPECT_EQ(zxl_test::definedNames(*again), zxl_test::definedNames(*book));
    EXPECT_EQ(dump(*again), dump(*book));

    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    // First token: 3a a 3-D cell reference (5a as a value), 3b a 3-D area, 1f a number,
    // 17 a string, 43 a name as a value; built-in names by their code.
    EXPECT_EQ(runScript(file, "kept_names.py", kXlrdNames),
              "Print_Area 0 0 1 3b\n"
              "rate -1 0 0 1f\n"
              "twice 0 0 0 5a\n"
              "both -1 0 0 3a\n"
              "chain 0 0 0 43\n"
              "four -1 0 0 3a\n"
              "block -1 1 0 3b\n"
              "Sheet_Title 0 0 1 17\n"
              "_FilterDatabase 0 1 1 3b\n"
              "Print_Area 1 0 1 3b\n"
              "cell 4.0\n");
}

TEST(XlsKeptFacts, NameTheFileCannotExpressIsLeftOutAndSaid) {
    BookPtr book = newBook();
    libxl::Sheet* data = book->addSheet(L"Data");
    ASSERT_TRUE(book->setDefinedName(L"good", L"0.5"));
    ASSERT_TRUE(book->setDefinedName(L"elsewhere", L"[1]Other!$A$1"));
    ASSERT_TRUE(book->setDefinedName(L"wide", L"Data!$IW$1"));
    ASSERT_TRUE(book->setDefinedName(L"chain", L"elsewhere*good"));
    // Tokens within their limit, but their texts (two bytes a letter) more than a record holds.
    std::wstring texts = L"{";
    for (int i = 0; i < 30; ++i)
        texts += (i ? L",\"" : L"\"") + std::wstring(250, wchar_t(0x410 + i)) + L"\"";
    ASSERT_TRUE(book->setDefinedName(L"huge", (texts + L"}").c_str()));
    ASSERT_TRUE(data->writeFormula(0, 0, L"good*2"));

    TempFile file("left_out.xls");
    file.write(saveToMemory(*book));
    std::string message = book->errorMessage();
    EXPECT_NE(message.find("3 defined names"), std::string::npos) << message;
    EXPECT_NE(message.find("\"elsewhere\""), std::string::npos) << message;
    EXPECT_NE(message.find("\"wide\""), std::string::npos) << message;
    EXPECT_NE(message.find("\"huge\" (formula too long"), std::string::npos) << message;
    EXPECT_EQ(book->definedNameSize(), 5);  // the book keeps them

    BookPtr again = loadFromMemory(file.read());
    EXPECT_EQ(zxl_test::definedNames(*again),
              (std::vector<std::string>{"good=0.5 scope=-1", "chain=elsewhere*good scope=-1"}));
    EXPECT_STREQ(again->getSheet(0)->readFormula(0, 0), L"good*2");

    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    // The name another name refers to stays, without a definition, as for a cell formula.
    EXPECT_EQ(runScript(file, "left_out.py",
                        "import sys, xlrd\n"
                        "for n in xlrd.open_workbook(sys.argv[1]).name_obj_list:\n"
                        "    print(n.name, len(n.raw_formula))\n"),
              "good 9\nchain 11\nelsewhere 0\n");
}

const char* kXlwtWrite = R"PY(
import sys
import xlwt
book = xlwt.Workbook()
ws = book.add_sheet("Data")
ws.write(0, 0, 1)
ws.row(1).height = 600
ws.write(1, 0, "no custom flag")
ws.row(2).height_mismatch = True
ws.row(2).height = 400
ws.write(2, 0, "custom")
ws.col(1).width = 256 * 20
ws.paper_size_code = 66
book.save(sys.argv[1])
)PY";

const char* kXlrdLayout = R"PY(
import sys
import xlrd
sh = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)
for r in sorted(sh.rowinfo_map):
    print("row", r, sh.rowinfo_map[r].height)
print("col", sh.colinfo_map[1].width)
)PY";

std::string parseExcelPaper(const TempFile& file) {
    FILE* p = popen(("perl -MSpreadsheet::ParseExcel -e 'print Spreadsheet::ParseExcel->new->parse($ARGV[0])"
                     "->worksheet(0)->get_paper()' " +
                     file.path() + " 2>&1")
                        .c_str(),
                    "r");
    if (!p) return {};
    std::string out;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

TEST(XlsKeptFacts, XlwtHeightsWidthsAndPaperSurvive) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlwt);
    TempFile original("xlwt_layout.xls");
    runScript(original, "xlwt_layout.py", kXlwtWrite);
    BookPtr book = loadFromMemory(original.read());
    libxl::Sheet* s = book->getSheet(0);
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->rowHeight(1), 30);
    EXPECT_DOUBLE_EQ(s->rowHeight(2), 20);
    EXPECT_FALSE(s->rowInfo(0, nullptr, nullptr, nullptr, nullptr, nullptr));  // the default height
    EXPECT_DOUBLE_EQ(s->colWidth(1), 20);
    EXPECT_EQ(s->paper(), 66);

    TempFile resaved("xlwt_layout_resaved.xls");
    resaved.write(saveToMemory(*book));
    EXPECT_EQ(dump(*loadFromMemory(resaved.read())), dump(*book));
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    EXPECT_EQ(runScript(resaved, "xlrd_layout.py", kXlrdLayout),
              runScript(original, "xlrd_layout.py", kXlrdLayout));
    ZXL_REQUIRE_READER(zxl_test::Reader::ParseExcel);
    EXPECT_EQ(parseExcelPaper(original), "66");
    EXPECT_EQ(parseExcelPaper(resaved), "66");
}

// ROW records as LibreOffice writes them: every row carries a height, most at
// the file's default height without the custom flag.
TEST(XlsKeptFacts, RowHeightsOtherThanTheDefaultAreKept) {
    struct Row {
        unsigned miyRw, flags;
        double kept;  // -1: the row keeps no height of its own
    } rows[] = {
        {256, 0x0100, -1},             // the file's default height
        {255, 0x0100, -1},             // the book's default height
        {400, 0x0100, 20},             // a height of its own, not marked as set by a person
        {300 | 0x8000, 0x0100, -1},    // flagged as at the default
        {256, 0x0100 | 0x0040, 12.8},  // the default height, set by a person
    };
    Bytes sheet;
    record(sheet, 0x0225, {0, 0, 0, 1});  // DEFAULTROWHEIGHT: 256 twips
    for (unsigned i = 0; i < std::size(rows); ++i) {
        Bytes body;
        put16(body, i);
        put16(body, 0);
        put16(body, 0);
        put16(body, rows[i].miyRw);
        put32(body, 0);
        put16(body, rows[i].flags);
        put16(body, 15);
        record(sheet, 0x0208, body);
    }
    BookPtr book = loadFromMemory(wrap(workbookWith({}, sheet)));
    libxl::Sheet* s = book->getSheet(0);
    ASSERT_NE(s, nullptr);
    for (unsigned i = 0; i < std::size(rows); ++i) {
        double height = -2;
        bool own = s->rowInfo(int(i), &height, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(own ? height : -1, rows[i].kept) << "row " << i;
    }
}

TEST(XlsKeptFacts, DiagonalWithoutAStyleIsDrawnThin) {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    libxl::Format* f = book->addFormat();
    f->setBorderDiagonal(libxl::BORDERDIAGONAL_DOWN);
    s->writeStr(0, 0, L"x", f);
    TempFile file("diagonal.xls");
    file.write(saveToMemory(*book));
    BookPtr again = loadFromMemory(file.read());
    libxl::Format* read = again->getSheet(0)->cellFormat(0, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->borderDiagonal(), libxl::BORDERDIAGONAL_DOWN);
    EXPECT_EQ(read->borderDiagonalStyle(), libxl::BORDERSTYLE_THIN);

    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    EXPECT_EQ(runScript(file, "diagonal.py",
                        "import sys, xlrd\n"
                        "book = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                        "b = book.xf_list[book.sheet_by_index(0).cell_xf_index(0, 0)].border\n"
                        "print(b.diag_line_style, b.diag_down, b.diag_up)\n"),
              "1 1 0\n");
}

TEST(XlsKeptFacts, ColumnSettingsOfALargerSheetAreClippedOnACopy) {
    BookPtr xlsx(xlCreateXMLBookW());
    libxl::Sheet* wide = xlsx->addSheet(L"Wide");
    ASSERT_TRUE(wide->setCol(0, 16383, 11.57));
    wide->writeNum(0, 0, 1);
    BookPtr book = newBook();
    ASSERT_NE(book->addSheet(L"Copy", wide), nullptr) << book->errorMessage();
    TempFile file("clipped.xls");
    file.write(saveToMemory(*book));

    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    EXPECT_EQ(runScript(file, "clipped.py",
                        "import sys, xlrd\n"
                        "sh = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)\n"
                        "print(min(sh.colinfo_map), max(sh.colinfo_map), sh.colinfo_map[255].width)\n"),
              "0 255 2962\n");
}

}  // namespace
}  // namespace xls_test
