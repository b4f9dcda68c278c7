// Large parts leave in pieces: the archive must stay valid for other readers
// (checked with python's zipfile and openpyxl), stored and deflated entries
// alike, and a sheet written straight from the model must read as it did
// through the interface.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "kit/xlsx/zip_writer.h"
#include "support/independent_readers.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

const char* kListZip = R"PY(
import sys, zipfile, zlib
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
for i in z.infolist():
    data = z.read(i.filename)  # checks the CRC
    print(i.filename, i.compress_type, len(data), zlib.crc32(data))
)PY";

std::string textOf(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out;
    while (out.size() < size)
        out += "<c r=\"A" + std::to_string(rng() % 90000) + "\"><v>" + std::to_string(rng()) + "</v></c>";
    out.resize(size);
    return out;
}

std::string line(const std::string& name, int method, const std::string& data) {
    auto crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    return name + " " + std::to_string(method) + " " + std::to_string(data.size()) + " " +
           std::to_string(crc) + "\n";
}

TEST(LargePartWriter, ArchiveOfStoredWholeAndStreamedPartsReadsBackElsewhere) {
    const std::size_t piece = kit::xlsx::ZipWriter::kPieceSize;
    std::mt19937 rng(5);
    std::string noise(4 * piece + 3, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    const std::string small = "<a/>", big = textOf(5 * piece + 1, 1), streamed = textOf(3 * piece + 77, 2);

    for (unsigned threads : {0u, 3u}) {
        std::vector<unsigned char> out;
        std::string error;
        kit::xlsx::ZipWriter zip(out, 6, threads);
        ASSERT_TRUE(zip.add("small.xml", small, error)) << error;
        ASSERT_TRUE(zip.add("noise.bin", noise, error)) << error;  // large but incompressible: stored
        ASSERT_TRUE(zip.add("big.xml", big, error)) << error;
        ASSERT_TRUE(zip.begin("streamed.xml", error)) << error;
        std::string buffer;
        for (std::size_t at = 0; at < streamed.size(); at += piece + 5) {
            buffer.append(streamed, at, piece + 5);
            zip.write(buffer);
        }
        ASSERT_TRUE(zip.end(buffer, error)) << error;
        ASSERT_TRUE(zip.begin("empty.xml", error)) << error;
        ASSERT_TRUE(zip.end(buffer, error)) << error;
        ASSERT_TRUE(zip.finish(error)) << error;

        std::string path = tempPath("pieces" + std::to_string(threads) + ".zip");
        writeFile(path, std::string(out.begin(), out.end()));
        std::string listing;
        ASSERT_EQ(runPython(kListZip, {path}, listing), 0) << listing;
        EXPECT_EQ(listing, line("small.xml", 0, small) + line("noise.bin", 0, noise) +
                               line("big.xml", 8, big) + line("streamed.xml", 8, streamed) +
                               line("empty.xml", 8, ""));
    }
}

TEST(LargePartWriter, CellsFromTheModelAsTheInterfaceGivesThem) {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    libxl::Format* bold = book->addFormat();
    bold->setNumFormat(libxl::NUMFORMAT_NUMBER_D2);
    s->writeNum(0, 0, 1000000);
    s->writeNum(0, 1, -2.25, bold);
    s->writeStr(0, 3, L" padded ");
    s->writeStr(0, 4, L"again");
    s->writeBool(0, 5, true);
    s->writeError(0, 6, libxl::ERRORTYPE_DIV_0);
    s->writeBlank(0, 7, bold);
    s->setRow(2, 30);  // a row of settings only, between rows of cells
    s->writeStr(4, 0, L"again", bold);
    s->writeFormulaNum(4, 1, L"A1*2", 2000000);
    s->writeFormulaStr(4, 2, L"D1&\"x\"", L" padded x");
    s->writeBool(4, 16383, false);
    s->writeNum(4, 2, 0.1);  // a formula cell overwritten with a number
    std::string bytes = save(*book);
    std::string sheet = zipPart(bytes, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<sheetData>"
                         "<row r=\"1\"><c r=\"A1\"><v>1e+06</v></c><c r=\"B1\" s=\"1\"><v>-2.25</v></c>"
                         "<c r=\"D1\" t=\"s\"><v>0</v></c><c r=\"E1\" t=\"s\"><v>1</v></c>"
                         "<c r=\"F1\" t=\"b\"><v>1</v></c><c r=\"G1\" t=\"e\"><v>#DIV/0!</v></c>"
                         "<c r=\"H1\" s=\"1\"/></row>"
                         "<row r=\"3\" ht=\"30\" customHeight=\"1\"/>"
                         "<row r=\"5\"><c r=\"A5\" s=\"1\" t=\"s\"><v>1</v></c>"
                         "<c r=\"B5\"><f>A1*2</f><v>2e+06</v></c><c r=\"C5\"><v>0.1</v></c>"
                         "<c r=\"XFD5\" t=\"b\"><v>0</v></c></row>"
                         "</sheetData>"),
              std::string::npos)
        << sheet;
    std::string strings = zipPart(bytes, "xl/sharedStrings.xml");
    EXPECT_NE(strings.find("count=\"3\" uniqueCount=\"2\"><si><t xml:space=\"preserve\"> padded </t></si>"
                           "<si><t>again</t></si></sst>"),
              std::string::npos)
        << strings;
}

TEST(LargePartWriter, ColumnNamesAtEveryLength) {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    const int cols[] = {0, 25, 26, 51, 701, 702, 728, 16383};
    for (int c : cols) s->writeNum(0, c, c);
    std::string sheet = zipPart(save(*book), "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<row r=\"1\"><c r=\"A1\"><v>0</v></c><c r=\"Z1\"><v>25</v></c>"
                         "<c r=\"AA1\"><v>26</v></c><c r=\"AZ1\"><v>51</v></c><c r=\"ZZ1\"><v>701</v></c>"
                         "<c r=\"AAA1\"><v>702</v></c><c r=\"ABA1\"><v>728</v></c>"
                         "<c r=\"XFD1\"><v>16383</v></c></row>"),
              std::string::npos)
        << sheet;
}

const char* kCheckLargeBook = R"PY(
import sys, warnings
warnings.simplefilter("error")
import openpyxl
ws = openpyxl.load_workbook(sys.argv[1], read_only=True)["Big"]
rows = 0
for r, row in enumerate(ws.iter_rows(values_only=True)):
    want = (r * 10.25, r, "distinct %d" % r, "shared %d" % (r % 7))
    if tuple(row) != want:
        print("row", r, row, want)
        sys.exit(1)
    rows += 1
print(rows)
)PY";

TEST(LargePartWriter, BookWithPartsOfManyPiecesOpensInOpenpyxl) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"Big");
    const int rows = 20000;  // about 1.5 MB of sheet and 0.4 MB of shared strings
    for (int r = 0; r < rows; ++r) {
        s->writeNum(r, 0, r * 10.25);
        s->writeNum(r, 1, r);
        s->writeStr(r, 2, (L"distinct " + std::to_wstring(r)).c_str());
        s->writeStr(r, 3, (L"shared " + std::to_wstring(r % 7)).c_str());
    }
    std::string path = tempPath("big.xlsx");
    writeFile(path, save(*book));
    std::string output;
    EXPECT_EQ(runPython(kCheckLargeBook, {path}, output), 0) << output;
    EXPECT_EQ(output, std::to_string(rows) + "\n");

    BookPtr back = load(readFile(path));
    ASSERT_TRUE(back);
    libxl::Sheet* t = back->getSheet(0);
    EXPECT_STREQ(t->readStr(rows - 1, 2), (L"distinct " + std::to_wstring(rows - 1)).c_str());
    EXPECT_EQ(t->readNum(rows - 1, 0), (rows - 1) * 10.25);
}

}  // namespace
