// The zip-bomb ratios leave out the texts and formulas a reader takes into
// the model. The kit's own books, where many cells repeat a long formula or
// text, load again however far they deflate; XML that carries nothing (white
// space, padding in markup or beside values, floods of tiny cells, text
// beyond what the model holds) is refused as before. Every file is read with
// the second inflating thread on and off, and gets the same answer both ways.
#include <gtest/gtest.h>

#include <functional>

#include "kit/xlsx/package_reader.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The default limits with the floor lowered, so that books of a few
// megabytes are judged by the ratio (at the default floor it takes 16 MB).
kit::xlsx::PackageLimits judgedPastOneMegabyte() {
    kit::xlsx::PackageLimits limits;
    limits.zip.ratioFloorBytes = 1 << 20;
    return limits;
}

// Reads with every part inflating on a second thread, then with none; the answers must agree.
bool readBothWays(const std::string& bytes, kit::xlsx::PackageLimits limits, std::string& error,
                  BookPtr* loaded = nullptr) {
    std::string aheadError;
    limits.zip.inflateAheadFromBytes = 0;
    const bool ahead = readWithLimits(bytes, limits, aheadError, loaded);
    limits.zip.inflateAheadFromBytes = kit::xlsx::ZipReader::kAnySize;
    const bool inTurn = readWithLimits(bytes, limits, error);
    EXPECT_EQ(ahead, inTurn) << aheadError << " / " << error;
    EXPECT_EQ(aheadError, error);
    return ahead && inTurn;
}

// How many times its own size the package inflates to.
double packageRatio(const std::string& bytes) {
    std::size_t inflated = 0;
    for (const std::string& name : zipEntries(bytes)) inflated += zipPart(bytes, name).size();
    return static_cast<double>(inflated) / static_cast<double>(bytes.size());
}

std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// A sum of one cell over and over, the given length.
std::wstring longSum(std::size_t chars) {
    std::wstring formula = L"A1";
    while (formula.size() + 3 <= chars) formula += L"+A1";
    return formula;
}

// A text that deflates as far as a repeated one, yet differs from every other.
std::wstring selfRepeating(std::size_t chars, int unique) {
    std::wstring text;
    while (text.size() + 8 < chars) text += L"ab";
    return text + std::to_wstring(unique);
}

struct WrittenBook {
    const char* name;
    std::function<void(libxl::Book&, libxl::Sheet&)> write;
    std::function<void(libxl::Book&)> expectLoaded;
};

TEST(ContentRatio, TheWritersRepetitiveBooksLoadAgain) {
    const std::wstring formula = longSum(8000);
    const std::wstring longText(32000, L'x'), ampersands(32000, L'&'), controls(32000, L'\x01');
    auto cachedTexts = [](const std::wstring& text, int cells) {
        return [text, cells](libxl::Book& book, libxl::Sheet& sheet) {
            for (int r = 0; r < cells; ++r)
                ASSERT_TRUE(sheet.writeFormulaStr(r, 0, L"A1&\"\"", text.c_str())) << book.errorMessage();
        };
    };
    auto expectCachedText = [](const std::wstring& text, int cell) {
        return [text, cell](libxl::Book& book) {
            const wchar_t* read = book.getSheet(0)->readStr(cell, 0);
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(read == text) << "a text of " << std::wstring(read).size() << " characters";
        };
    };
    const WrittenBook books[] = {
        {"an 8,000-character formula in 300 cells",
         [&](libxl::Book& book, libxl::Sheet& sheet) {
             for (int r = 0; r < 300; ++r)
                 ASSERT_TRUE(sheet.writeFormula(r, 0, formula.c_str())) << book.errorMessage();
         },
         [&](libxl::Book& book) {
             const wchar_t* read = book.getSheet(0)->readFormula(299, 0);
             ASSERT_NE(read, nullptr);
             EXPECT_TRUE(read == formula);
         }},
        {"32,000-character texts cached by 150 formulas", cachedTexts(longText, 150),
         expectCachedText(longText, 149)},
        {"cached texts of ampersands, five bytes each in the file", cachedTexts(ampersands, 40),
         expectCachedText(ampersands, 39)},
        {"cached texts of control characters, seven bytes each", cachedTexts(controls, 20),
         expectCachedText(controls, 19)},
        {"150 distinct long shared strings",
         [&](libxl::Book&, libxl::Sheet& sheet) {
             for (int r = 0; r < 150; ++r) ASSERT_TRUE(sheet.writeStr(r, 0, selfRepeating(32000, r).c_str()));
         },
         [&](libxl::Book& book) {
             const wchar_t* read = book.getSheet(0)->readStr(149, 0);
             ASSERT_NE(read, nullptr);
             EXPECT_TRUE(read == selfRepeating(32000, 149));
         }},
        {"one long comment on 150 cells",
         [&](libxl::Book&, libxl::Sheet& sheet) {
             for (int r = 0; r < 150; ++r) ASSERT_TRUE(sheet.writeComment(r, 0, longText.c_str()));
         },
         [&](libxl::Book& book) {
             const wchar_t* read = book.getSheet(0)->readComment(149, 0);
             ASSERT_NE(read, nullptr);
             EXPECT_TRUE(read == longText);
         }},
        {"500 defined names of one long formula",
         [&](libxl::Book& book, libxl::Sheet&) {
             for (int i = 0; i < 500; ++i)
                 ASSERT_TRUE(book.setDefinedName((L"Name_" + std::to_wstring(i)).c_str(), formula.c_str()))
                     << book.errorMessage();
         },
         [&](libxl::Book& book) {
             ASSERT_EQ(book.definedNameSize(), 500);
             const wchar_t* read = nullptr;
             book.definedName(499, &read);
             ASSERT_NE(read, nullptr);
             EXPECT_TRUE(read == formula);
         }},
    };
    for (const WrittenBook& b : books) {
        SCOPED_TRACE(b.name);
        BookPtr book = newBook();
        libxl::Sheet* sheet = book->addSheet(L"S");
        b.write(*book, *sheet);
        const std::string bytes = save(*book);
        ASSERT_GT(packageRatio(bytes), 200) << "no test of the ratio";
        std::string error;
        BookPtr loaded;
        ASSERT_TRUE(readBothWays(bytes, judgedPastOneMegabyte(), error, &loaded)) << error;
        b.expectLoaded(*loaded);
    }
}

TEST(ContentRatio, TheWritersRepetitiveBooksLoadAtTheDefaultLimits) {
    const std::wstring text(32000, L'x');
    BookPtr book = newBook();
    libxl::Sheet* sheet = book->addSheet(L"S");
    for (int r = 0; r < 600; ++r) ASSERT_TRUE(sheet->writeFormulaStr(r, 0, L"A1&\"\"", text.c_str()));
    const std::string bytes = save(*book);
    ASSERT_GT(zipPart(bytes, "xl/worksheets/sheet1.xml").size(), 16u << 20) << "below the floor";
    ASSERT_GT(packageRatio(bytes), 200) << "no test of the ratio";
    std::string error;
    BookPtr loaded = load(bytes, &error);
    ASSERT_TRUE(loaded) << error;
    const wchar_t* read = loaded->getSheet(0)->readStr(599, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read == text);
}

std::string worksheet(const std::string& body) {
    return "<worksheet xmlns=\"" + kMain + "\">" + body + "</worksheet>";
}

std::string sheetOf(const std::string& sheetData, const std::string& after = {}) {
    return zipOf(minimalPackage(worksheet("<sheetData>" + sheetData + "</sheetData>" + after)));
}

std::string withPart(const std::string& name, const std::string& content) {
    Parts parts = minimalPackage(worksheet("<sheetData/>"));
    setPart(parts, name, content);
    return zipOf(parts);
}

// A sheet whose comments part holds the given comment list.
std::string commentsOf(const std::string& comments) {
    return zipOf(commentedPackage(worksheet("<sheetData/>"), "<comments xmlns=\"" + kMain +
                                                                 "\"><authors><author>A</author></authors>"
                                                                 "<commentList>" +
                                                                 comments + "</commentList></comments>"));
}

// Full rows of one cell spelled without a reference, about the given bytes in all.
std::string rowsOf(const std::string& cell, std::size_t bytes) {
    return repeat("<row>" + repeat(cell, 16384) + "</row>", bytes / (cell.size() * 16384) + 1);
}

struct Bomb {
    const char* name;
    std::string bytes;
};

TEST(ContentRatio, XmlThatCarriesNothingIsStillRefused) {
    const std::size_t eight = 8u << 20;
    // Longer than the most a text or formula counts for, each well below the
    // floor, so that it is judged once read whole.
    const std::string longText(400u << 10, 'x'), longFormula(200u << 10, '1');
    const Bomb bombs[] = {
        {"white space between the cells of a row",
         sheetOf("<row r=\"1\"><c r=\"A1\"><v>1</v></c>" + std::string(eight, ' ') +
                 "<c r=\"B1\"><v>2</v></c></row>")},
        {"an attribute the reader ignores",
         sheetOf("<row r=\"1\" x=\"" + std::string(eight, 'a') + "\"><c r=\"A1\"><v>1</v></c></row>")},
        {"text in an element the reader ignores",
         sheetOf("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
                 "<extLst><ext uri=\"u\">" + std::string(eight, 'x') + "</ext></extLst>")},
        {"text in a cell beside its value",
         sheetOf("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>1</v>" + std::string(eight, 'x') + "</c></row>")},
        {"a flood of tiny numbers", sheetOf(rowsOf("<c><v>1</v></c>", eight))},
        {"a flood of tiny texts", sheetOf(rowsOf("<c t=\"str\"><v>x</v></c>", eight))},
        {"a flood of tiny inline texts", sheetOf(rowsOf("<c t=\"inlineStr\"><is><t>x</t></is></c>", eight))},
        {"texts far longer than a cell holds",
         sheetOf(repeat("<row><c t=\"str\"><v>" + longText + "</v></c></row>", 20))},
        {"formulas far longer than a cell holds",
         sheetOf(repeat("<row><c><f>" + longFormula + "</f></c></row>", 40))},
        {"shared strings far longer than a cell holds",
         withPart("xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\">" +
                                              repeat("<si><t>" + longText + "</t></si>", 20) + "</sst>")},
        {"comments far longer than a comment holds",
         commentsOf(repeat("<comment ref=\"A1\"><text><t>" + longText + "</t></text></comment>", 20))},
        {"phonetic readings of comments, each one a comment could hold",
         commentsOf(repeat("<comment ref=\"A1\"><text><t>x</t><rPh sb=\"0\" eb=\"1\"><t>" +
                               std::string(30000, 'x') + "</t></rPh></text></comment>",
                           60))},
        {"defined names far longer than a formula",
         withPart("xl/workbook.xml",
                  "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                      "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets><definedNames>" +
                      repeat("<definedName name=\"N\">" + longFormula + "</definedName>", 40) +
                      "</definedNames></workbook>")},
    };
    for (const Bomb& b : bombs) {
        SCOPED_TRACE(b.name);
        std::string error;
        EXPECT_FALSE(readBothWays(b.bytes, judgedPastOneMegabyte(), error));
        EXPECT_NE(error.find("possible zip bomb"), std::string::npos) << error;
    }
}

// Parts each below the floor: the package's content is left out of its
// ratio as each part's is, and what is not content still adds up.
TEST(ContentRatio, ThePackageLeavesOutTheSameContent) {
    const std::string content =
        repeat("<row><c t=\"str\"><v>" + std::string(30000, 'x') + "</v></c></row>", 30);
    const std::string strings = "<sst xmlns=\"" + kMain + "\">" + std::string(600u << 10, ' ') + "</sst>";
    for (const std::size_t blank : {std::size_t(0), std::size_t(600) << 10}) {
        SCOPED_TRACE(blank);
        Parts parts =
            minimalPackage(worksheet("<sheetData>" + content + "</sheetData>" + std::string(blank, ' ')));
        setPart(parts, "xl/sharedStrings.xml", strings);
        const std::string bytes = zipOf(parts);
        ASSERT_GT(packageRatio(bytes), 200);
        std::string error;
        const bool loaded = readBothWays(bytes, judgedPastOneMegabyte(), error);
        if (blank == 0) {
            EXPECT_TRUE(loaded) << error;
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_NE(error.find("the package inflates more than 200 times its size"), std::string::npos)
                << error;
        }
    }
}

// The cell shortcut, the general path and expat (for a sheet in another
// encoding) count a cell's text alike: each loads a sheet of long texts, and
// refuses the same texts put where the reader takes nothing.
TEST(ContentRatio, EveryPathOfTheSheetReaderCountsTheSameContent) {
    const std::string text(30000, 'x');
    const std::string asText = "<c t=\"str\"><v>" + text + "</v></c>";
    const std::string asInline = "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    const std::string asEscaped = "<c t=\"str\"><v>" + repeat("&amp;", 6000) + "</v></c>";
    const std::string asNothing = "<c t=\"str\"><v>1</v>" + text + "</c>";
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    struct Path {
        const char* name;
        std::string declaration, cell;
    };
    const Path paths[] = {
        {"the cell shortcut", "", asText},
        {"the general path", "", asInline},
        {"entities", "", asEscaped},
        {"expat", latin1, asText},
        {"expat with entities", latin1, asEscaped},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        for (const std::string* cell : {&p.cell, &asNothing}) {
            const std::size_t cells = (4u << 20) / cell->size() + 1;
            const std::string bytes = zipOf(minimalPackage(
                p.declaration +
                worksheet("<sheetData>" + repeat("<row>" + *cell + "</row>", cells) + "</sheetData>")));
            std::string error;
            BookPtr loaded;
            const bool ok = readBothWays(bytes, judgedPastOneMegabyte(), error, &loaded);
            if (cell == &asNothing) {
                EXPECT_FALSE(ok);
                EXPECT_NE(error.find("possible zip bomb"), std::string::npos) << error;
            } else {
                ASSERT_TRUE(ok) << error;
                EXPECT_EQ(loaded->getSheet(0)->lastRow(), static_cast<int>(cells));
            }
        }
    }
}

}  // namespace
