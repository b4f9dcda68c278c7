// A format and a font built through the objects, applied to a cell and saved,
// come back with every attribute: through the kit's own reader and through an
// independent one (openpyxl for xlsx, xlrd for xls).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "format_fixture.h"
#include "support/independent_readers.h"

namespace formattest {
namespace {

// One property under test: the name it is set and read under, the value assigned before saving,
// and the text describe() must give for the value read back after loading.
struct Attribute {
    const char* property;
    Value assigned;
    std::wstring expected;
};

// One list drives both the assignments before saving and the checks after loading, so an entry
// added here is tested both ways; constants compare through constantText, booleans and integers
// through their described text.
std::vector<Attribute> formatAttributes() {
    return {
        {"$locked", Value::boolean(false), L"Boolean false"},
        {"$hidden", Value::boolean(true), L"Boolean true"},
        {"$numFormat", constant(L"NumFormatPercent0_00"), constantText(L"NumFormatPercent0_00")},
        {"$alignH", constant(L"AlignHLeft"), constantText(L"AlignHLeft")},
        {"$alignV", constant(L"AlignVTop"), constantText(L"AlignVTop")},
        {"$wrap", Value::boolean(true), L"Boolean true"},
        {"$rotation", Value::integer(45), L"Integer 45"},
        {"$indent", Value::integer(2), L"Integer 2"},
        {"$shrinkToFit", Value::boolean(true), L"Boolean true"},
        {"$borderLeft", constant(L"BorderStyleThin"), constantText(L"BorderStyleThin")},
        {"$borderRight", constant(L"BorderStyleMedium"), constantText(L"BorderStyleMedium")},
        {"$borderTop", constant(L"BorderStyleDashed"), constantText(L"BorderStyleDashed")},
        {"$borderBottom", constant(L"BorderStyleDouble"), constantText(L"BorderStyleDouble")},
        {"$borderLeftColor", constant(L"ColorRed"), constantText(L"ColorRed")},
        {"$borderRightColor", constant(L"ColorBlue"), constantText(L"ColorBlue")},
        {"$borderTopColor", constant(L"ColorGreen"), constantText(L"ColorGreen")},
        {"$borderBottomColor", constant(L"ColorOrange"), constantText(L"ColorOrange")},
        {"$borderDiagonal", constant(L"BorderDiagonalBoth"), constantText(L"BorderDiagonalBoth")},
        {"$borderDiagonalColor", constant(L"ColorViolet"), constantText(L"ColorViolet")},
        {"$fillPattern", constant(L"FillPatternGray25"), constantText(L"FillPatternGray25")},
        {"$patternForegroundColor", constant(L"ColorYellow"), constantText(L"ColorYellow")},
        {"$patternBackgroundColor", constant(L"ColorLavender"), constantText(L"ColorLavender")},
    };
}

// The Python scripts keep their own expected values, so an entry added here is checked by the
// independent reader only if it is also added to the matching script.
std::vector<Attribute> fontAttributes() {
    return {
        {"$size", Value::integer(14), L"Integer 14"},
        {"$italic", Value::boolean(true), L"Boolean true"},
        {"$strikeOut", Value::boolean(true), L"Boolean true"},
        {"$color", constant(L"ColorDarkBlue"), constantText(L"ColorDarkBlue")},
        {"$bold", Value::boolean(true), L"Boolean true"},
        {"$script", constant(L"ScriptSuper"), constantText(L"ScriptSuper")},
        {"$underline", constant(L"UnderlineDoubleAccounting"), constantText(L"UnderlineDoubleAccounting")},
        {"$name", Value::text(L"Courier New"), L"Character Courier New"},
    };
}

// What an independent reader must find in cell B2 of the first sheet. Kit
// values: palette indexes, border and fill codes, number-format id 10.
const char* const kXlsxCheck = R"(
import sys, openpyxl
c = openpyxl.load_workbook(sys.argv[1]).worksheets[0]['B2']
f, a, b, p = c.font, c.alignment, c.border, c.fill
got = [c.number_format, c.protection.locked, c.protection.hidden,
       a.horizontal, a.vertical, a.wrap_text, a.text_rotation, a.indent, a.shrink_to_fit,
       b.left.style, b.right.style, b.top.style, b.bottom.style,
       b.left.color.indexed, b.right.color.indexed, b.top.color.indexed, b.bottom.color.indexed,
       b.diagonalUp, b.diagonalDown, b.diagonal.color.indexed,
       p.patternType, p.fgColor.indexed, p.bgColor.indexed,
       f.sz, f.i, f.strike, f.color.indexed, f.b, f.vertAlign, f.u, f.name]
want = ['0.00%', False, True, 'left', 'top', True, 45, 2, True,
        'thin', 'medium', 'dashed', 'double', 10, 12, 17, 53, True, True, 20,
        'lightGray', 13, 46, 14, True, True, 18, True, 'superscript', 'doubleAccounting', 'Courier New']
assert len(got) == len(want)
for i, (g, w) in enumerate(zip(got, want)):
    if g != w:
        print('item', i, 'got', repr(g), 'want', repr(w)); sys.exit(1)
)";

// Same check for xls through xlrd with formatting info; cell_xf_index(1, 1) is zero-based and so
// reads B2. Font height is in twentieths of a point, so the size 14 set above is expected as 14 *
// 20 = 280.
const char* const kXlsCheck = R"(
import sys, xlrd
bk = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sh = bk.sheet_by_index(0)
xf = bk.xf_list[sh.cell_xf_index(1, 1)]
f = bk.font_list[xf.font_index]
a, b, bg, pr = xf.alignment, xf.border, xf.background, xf.protection
got = [xf.format_key, pr.cell_locked, pr.formula_hidden,
       a.hor_align, a.vert_align, a.text_wrapped, a.rotation, a.indent_level, a.shrink_to_fit,
       b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style,
       b.left_colour_index, b.right_colour_index, b.top_colour_index, b.bottom_colour_index,
       b.diag_up, b.diag_down, b.diag_colour_index,
       bg.fill_pattern, bg.pattern_colour_index, bg.background_colour_index,
       f.height, f.italic, f.struck_out, f.colour_index, f.bold, f.escapement, f.underline_type, f.name]
want = [10, 0, 1, 1, 0, 1, 45, 2, 1, 1, 2, 3, 6, 10, 12, 17, 53, 1, 1, 20,
        4, 13, 46, 280, 1, 1, 18, 1, 1, 0x22, 'Courier New']
assert len(got) == len(want)
for i, (g, w) in enumerate(zip(got, want)):
    if g != w:
        print('item', i, 'got', repr(g), 'want', repr(w)); sys.exit(1)
)";

// Each byte becomes one wide character, which gives the same text for ASCII paths such as the temp
// paths built here.
std::wstring wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

int runPython(const char* script, const std::string& file) {
    const std::string scriptPath = file + ".py";
    std::ofstream(scriptPath) << script;
    const std::string command = std::string(ZXL_PYTHON) + " " + scriptPath + " " + file;
    const int status = std::system(command.c_str());
    std::remove(scriptPath.c_str());
    return status;
}

// A parameter of true runs the test against xlsx and false against xls.
class FormatRoundTrip : public ::testing::TestWithParam<bool> {
protected:
    bool xlsx() const { return GetParam(); }

    // The workbook is used as created for xls; for xlsx it is first sent $initialize with 11. Both
    // the saving and the loading workbook come from here, so each file is read by the same kind of
    // book that wrote it.
    Instance newWorkbook() {
        const Instance book = host.create(kWorkbookClass);
        if (xlsx()) host.call(book, "$initialize", {Value::integer(11)});
        return book;
    }

    // gtest builds a new fixture for each test, so errors collected by one test never reach
    // another.
    TestHost host{ZXL_BUNDLE_PATH};
};

TEST_P(FormatRoundTrip, EveryAttributeComesBack) {
    // Skips unless the matching independent reader is installed, before any workbook is created.
    ZXL_REQUIRE_READER(xlsx() ? zxl_test::Reader::Openpyxl : zxl_test::Reader::Xlrd);
    const Instance book = newWorkbook();
    const Instance format = host.instanceOf(host.call(book, "$addFormat"));
    const Instance font = host.instanceOf(host.call(book, "$addFont"));
    // If either call hands out no object, the kit cannot build styles yet, so the test is skipped
    // rather than failed.
    if (!format || !font) GTEST_SKIP() << "the kit makes no books yet";
    // set returns 1 when the value is accepted; the property name is streamed so that a rejected
    // attribute is named in the failure.
    for (const Attribute& a : formatAttributes())
        ASSERT_EQ(host.set(format, a.property, a.assigned), 1) << a.property;
    for (const Attribute& a : fontAttributes())
        ASSERT_EQ(host.set(font, a.property, a.assigned), 1) << a.property;
    // The font is linked only after all its attributes are set; after loading it is reached again
    // through the format's $formatFont.
    ASSERT_EQ(host.set(format, "$formatFont", Value::object(font)), 1);

    const Instance sheet = host.instanceOf(host.call(book, "$addSheet", {Value::text(L"Styles")}));
    ASSERT_TRUE(sheet);
    // Row 2 and column "B" address B2, the cell both Python scripts read; the loaded book later
    // addresses the same cell with column 2 as a number.
    const Instance cell = host.instanceOf(host.call(sheet, "$cell", {Value::integer(2), Value::text(L"B")}));
    ASSERT_TRUE(cell);
    // Writing the value together with the format applies the format to the cell; the value itself
    // is never checked.
    host.call(cell, "$setValue", {Value::number(0.25), Value::object(format)});
    // Errors accumulate in the host, so a report from any call since the host was created fails
    // here and shows the first report's detail.
    ASSERT_TRUE(host.errors().empty()) << host.errors()[0].detail;

    const std::string path =
        ::testing::TempDir() + (xlsx() ? "format_roundtrip.xlsx" : "format_roundtrip.xls");
    const Value saved = host.call(book, "$save", {Value::text(wide(path))});
    const std::string message = host.get(book, "$errorMessage").asUtf8();
    // A save that fails with "not supported yet" means the codec for this format is absent, and
    // the test skips; any other failure fails the test with the message.
    if (!saved.asBool() && message.find("not supported yet") != std::string::npos)
        GTEST_SKIP() << "codec missing: " << message;
    ASSERT_TRUE(saved.asBool()) << message;

    // A separate workbook loads the file, so the attributes checked below come from the file and
    // not from objects still held in memory.
    const Instance loaded = newWorkbook();
    ASSERT_TRUE(host.call(loaded, "$load", {Value::text(wide(path))}).asBool())
        << host.get(loaded, "$errorMessage").asUtf8();
    const Instance sheet2 = host.instanceOf(host.call(loaded, "$getSheet", {Value::integer(1)}));
    ASSERT_TRUE(sheet2);
    const Instance cell2 =
        host.instanceOf(host.call(sheet2, "$cell", {Value::integer(2), Value::integer(2)}));
    ASSERT_TRUE(cell2);
    // Values are compared as described text, so a value of the wrong kind fails as well as a wrong
    // value, e.g. "Integer 1" against "Boolean true".
    const Instance format2 = host.instanceOf(host.get(cell2, "$cellFormat"));
    ASSERT_TRUE(format2);
    for (const Attribute& a : formatAttributes())
        EXPECT_EQ(describe(host.get(format2, a.property)), a.expected) << a.property;
    const Instance font2 = host.instanceOf(host.get(format2, "$formatFont"));
    ASSERT_TRUE(font2);
    for (const Attribute& a : fontAttributes())
        EXPECT_EQ(describe(host.get(font2, a.property)), a.expected) << a.property;
    EXPECT_TRUE(host.errors().empty());

    // The independent reader must agree as well as the kit; if an ASSERT above stops the test, the
    // saved file stays in the temp directory.
    EXPECT_EQ(runPython(xlsx() ? kXlsxCheck : kXlsCheck, path), 0) << "independent reader disagrees";
    std::remove(path.c_str());
}

// Colour indexes outside the colour group (the BIFF built-ins 0-7, as other
// programs write them) read as the empty value, and assigning what was read
// changes nothing.
const char* const kForeignColours = R"(
import sys, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet('S')
st = xlwt.easyxf('font: colour_index 2; borders: left thin, left_colour 1')
ws.write(0, 0, 'x', st)
wb.save(sys.argv[1])
)";

// The file is written by xlwt rather than by the kit, so the cell carries colour indexes that the
// kit itself would not write.
TEST(FormatForeignColours, ColoursTheGroupDoesNotMapReadAsEmpty) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlwt);
    TestHost host(ZXL_BUNDLE_PATH);
    const std::string path = ::testing::TempDir() + "format_foreign_colours.xls";
    // A nonzero status means the script failed to write the file, which fails the test instead of
    // skipping it.
    ASSERT_EQ(runPython(kForeignColours, path), 0);
    const Instance book = host.create(kWorkbookClass);
    if (!host.call(book, "$load", {Value::text(wide(path))}).asBool())
        GTEST_SKIP() << "no xls reader yet: " << host.get(book, "$errorMessage").asUtf8();
    const Instance sheet = host.instanceOf(host.call(book, "$getSheet", {Value::integer(1)}));
    ASSERT_TRUE(sheet);
    // The script wrote to zero-based (0, 0); the kit numbers rows and columns from 1, so the same
    // cell is (1, 1) here.
    const Instance cell = host.instanceOf(host.call(sheet, "$cell", {Value::integer(1), Value::integer(1)}));
    ASSERT_TRUE(cell);
    const Instance format = host.instanceOf(host.get(cell, "$cellFormat"));
    if (!format) GTEST_SKIP() << "the cell hands out no format yet";
    const Instance font = host.instanceOf(host.get(format, "$formatFont"));
    ASSERT_TRUE(font);

    // Each case pairs an object with the one colour property the script set on it: the left border
    // colour on the format and the colour on the font.
    const struct {
        Instance object;
        const char* property;
    } cases[] = {{format, "$borderLeftColor"}, {font, "$color"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        const auto read = host.getFull(c.object, c.property);
        EXPECT_TRUE(read.result.isEmpty()) << describe(read.result);
        // Writing back the empty value just read must be accepted and leave the property empty; a
        // real constant must then still be accepted and read back unchanged.
        EXPECT_EQ(host.set(c.object, c.property, read.result), 1);
        EXPECT_TRUE(host.get(c.object, c.property).isEmpty());
        EXPECT_EQ(host.set(c.object, c.property, constant(L"ColorRed")), 1);
        EXPECT_EQ(describe(host.get(c.object, c.property)), constantText(L"ColorRed"));
    }
    EXPECT_TRUE(host.errors().empty());
    std::remove(path.c_str());
}

// The name generator turns false into "xls" and true into "xlsx", so the runs are named
// BothFormats/FormatRoundTrip.EveryAttributeComesBack/xls and /xlsx.
INSTANTIATE_TEST_SUITE_P(BothFormats, FormatRoundTrip, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "xlsx" : "xls";
                         });

}  // namespace
}  // namespace formattest
