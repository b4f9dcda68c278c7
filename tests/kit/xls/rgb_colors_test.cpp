// A book in RGB mode saved as xls: the format holds palette indexes only, so
// every RGB colour of fonts, fills and borders is saved as the palette colour
// nearest to it (never as automatic), and palette colours stay as they are.
#include "support/independent_readers.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

// One colour under test: the RGB components that colorPack packs before the save, and the palette
// index that xlrd, ParseExcel and the kit's own loader must each report for it afterwards.
struct ColorCase {
    int red, green, blue;
    int index;  // the palette index the file holds
};

// Exact palette colours (the first index where the palette repeats one) and near ones.
const ColorCase kFont[] = {{250, 5, 5, 10}, {0x00, 0x80, 0x00, 17}, {0x00, 0x66, 0xCC, 30}};
const ColorCase kPatternFore[] = {{0xFF, 0x99, 0x00, 52}, {0xFF, 0x66, 0x10, 53}, {0x80, 0x80, 0x80, 23}};
const ColorCase kPatternBack[] = {{0xCC, 0xFF, 0xFF, 27}, {0xFF, 0xFF, 0xFE, 9}, {0x10, 0x10, 0x10, 8}};
// Each row lists four border colours in left, right, top, bottom order, the same order the
// setBorder*Color calls use and fillAndBorders writes.
const ColorCase kBorders[][4] = {
    {{0x99, 0x33, 0x66, 25}, {1, 2, 250, 12}, {0x33, 0x33, 0x99, 62}, {0x66, 0x66, 0x99, 54}},
    {{0xFF, 0xCC, 0x00, 51}, {0x00, 0x33, 0x66, 56}, {0x33, 0x99, 0x66, 57}, {0x96, 0x96, 0x96, 55}},
    {{0xC0, 0xC0, 0xC0, 22}, {0x99, 0xCC, 0x00, 50}, {0x80, 0x00, 0x80, 20}, {0x00, 0x80, 0x80, 21}},
};

// "fill=<pattern>/<fore>/<back> borders=<left>/<right>/<top>/<bottom>" as both readers' dumps write it.
std::string fillAndBorders(int row) {
    // A reference to the row's four cases, so that only their index fields reach the expected
    // text.
    const ColorCase(&b)[4] = kBorders[row];
    // The fill part starts with a fixed pattern value because every row's format gets the same
    // solid pattern; only the two colour indexes differ by row.
    return "fill=1/" + std::to_string(kPatternFore[row].index) + "/" +
           std::to_string(kPatternBack[row].index) + " borders=" + std::to_string(b[0].index) + "/" +
           std::to_string(b[1].index) + "/" + std::to_string(b[2].index) + "/" + std::to_string(b[3].index) +
           "\n";
}

TEST(RgbColors, SavedAsTheNearestPaletteColours) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    ZXL_REQUIRE_READER(zxl_test::Reader::ParseExcel);
    BookPtr book = newBook();
    // Switched on before any colour is packed or set, so every colorPack call in the loop produces
    // an RGB value.
    book->setRgbMode(true);
    libxl::Sheet* s = book->addSheet(L"S");
    auto pack = [&](const ColorCase& c) { return book->colorPack(c.red, c.green, c.blue); };
    // Each row gets its own font and format, so all seven of its colours are checked through one
    // cell, A1 to A3.
    for (int row = 0; row < 3; ++row) {
        libxl::Font* font = book->addFont();
        font->setColor(pack(kFont[row]));
        libxl::Format* f = book->addFormat();
        f->setFont(font);
        f->setFillPattern(libxl::FILLPATTERN_SOLID);
        f->setPatternForegroundColor(pack(kPatternFore[row]));
        f->setPatternBackgroundColor(pack(kPatternBack[row]));
        f->setBorder(libxl::BORDERSTYLE_THIN);
        f->setBorderLeftColor(pack(kBorders[row][0]));
        f->setBorderRightColor(pack(kBorders[row][1]));
        f->setBorderTopColor(pack(kBorders[row][2]));
        f->setBorderBottomColor(pack(kBorders[row][3]));
        // The value written is the row number, which the ParseExcel line below expects right after
        // the cell name.
        ASSERT_TRUE(s->writeNum(row, 0, row, f));
    }
    // A palette colour set in RGB mode stays that colour.
    libxl::Font* blue = book->addFont();
    blue->setColor(libxl::COLOR_BLUE);
    libxl::Format* plain = book->addFormat();
    plain->setFont(blue);
    ASSERT_TRUE(s->writeNum(3, 0, 3, plain));
    TempFile file("rgb.xls");
    ASSERT_TRUE(book->save(file.wpath().c_str())) << book->errorMessage();

    // The same status is reused by both script runs; each run overwrites it before its own check.
    int status = 0;
    std::string xlrd = runPython(scriptPath("xlrd_dump.py"), file.path(), &status);
    ASSERT_EQ(status, 0) << xlrd;
    std::string parseExcel = runScript("perl", scriptPath("parseexcel_dump.pl"), file.path(), &status);
    ASSERT_EQ(status, 0) << parseExcel;
    BookPtr loaded = newBook();
    ASSERT_TRUE(loaded->load(file.wpath().c_str())) << loaded->errorMessage();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const std::string cell = "S!A" + std::to_string(row + 1);
        const std::string font = std::to_string(kFont[row].index);
        // In the xlrd dump a cell's font line ends with its colour just before that cell's style
        // line, so one search ties the font index to that cell's fill and borders.
        EXPECT_NE(xlrd.find(" italic=0 color=" + font + "\nstyle " + cell + " " + fillAndBorders(row)),
                  std::string::npos)
            << xlrd;
        EXPECT_NE(parseExcel.find("cell " + cell + " " + std::to_string(row) + " font_color=" + font + " " +
                                  fillAndBorders(row)),
                  std::string::npos)
            << parseExcel;
        const ColorCase(&b)[4] = kBorders[row];

        // The loaded book is not put in RGB mode, so these getters return palette indexes that can
        // be compared directly with each case's index.
        libxl::Format* f = loaded->getSheet(0)->cellFormat(row, 0);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->font()->color(), kFont[row].index);
        EXPECT_EQ(f->patternForegroundColor(), kPatternFore[row].index);
        EXPECT_EQ(f->patternBackgroundColor(), kPatternBack[row].index);
        EXPECT_EQ(f->borderLeftColor(), b[0].index);
        EXPECT_EQ(f->borderRightColor(), b[1].index);
        EXPECT_EQ(f->borderTopColor(), b[2].index);
        EXPECT_EQ(f->borderBottomColor(), b[3].index);
    }
    // Row 3 used a palette constant, so the xlrd dump must show that colour with the default
    // General format and the default font.
    EXPECT_NE(
        xlrd.find("cell S!A4 number 3.0 fmt=\"General\" font=\"Arial\" size=10 bold=0 italic=0 color=12\n"),
        std::string::npos)
        << xlrd;
    // The palette constant comes back as itself, so a colour that is already in the palette is not
    // remapped.
    EXPECT_EQ(loaded->getSheet(0)->cellFormat(3, 0)->font()->color(), libxl::COLOR_BLUE);
}

}  // namespace
}  // namespace xls_test
