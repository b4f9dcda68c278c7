// Array formulas on an xls save: the first cell's FORMULA record refers to
// itself by PtgExp and is followed by the ARRAY record of the range (then the
// STRING of a text result); every other cell of the range, one the book does
// not have included, holds PtgExp to the first cell and its own value. An
// array whose formula the format cannot hold is saved as values and named.
// xlrd's container reader walks the records; the kit reads the file back.
#include <string>
#include <vector>

#include "kit/model/import.h"
#include "support/independent_readers.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

using kit::model::CachedResult;
using kit::model::CellRange;

CachedResult numberResult(double value) {
    CachedResult r;
    r.type = libxl::CELLTYPE_NUMBER;
    r.number = value;
    return r;
}

CachedResult textResult(const wchar_t* text) {
    CachedResult r;
    r.type = libxl::CELLTYPE_STRING;
    r.text = text;
    return r;
}

// Each FORMULA, ARRAY and STRING record of the sheet, one a line: a formula's
// cell and the cell its PtgExp names, an array's range and token count.
const char* kRecordWalk = R"PY(
import struct, sys
from xlrd import compdoc
data = open(sys.argv[1], "rb").read()
stream = compdoc.CompDoc(data).get_named_stream("Workbook")
pos, bofs = 0, 0
while pos + 4 <= len(stream):
    rid, size = struct.unpack("<HH", stream[pos:pos + 4])
    body = stream[pos + 4:pos + 4 + size]
    pos += 4 + size
    if rid == 0x0809:
        bofs += 1
    if bofs < 2:
        continue
    if rid == 0x0006:
        row, col = struct.unpack("<HH", body[:4])
        cce = struct.unpack("<H", body[20:22])[0]
        rgce = body[22:22 + cce]
        target = "exp %d,%d" % struct.unpack("<HH", rgce[1:5]) if rgce[0] == 1 else "tokens"
        print("formula %d,%d %s" % (row, col, target))
    elif rid == 0x0221:
        r1, r2, c1, c2 = struct.unpack("<HHBB", body[:6])
        print("array %d-%d,%d-%d" % (r1, r2, c1, c2))
    elif rid == 0x0207:
        print("string")
)PY";

const char* kXlrdValues = R"PY(
import sys, xlrd
sh = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
for r, c in [(5, 2), (5, 4), (6, 4), (7, 4), (8, 4), (0, 5), (1, 5), (0, 6), (1, 6)]:
    print(r, c, repr(sh.cell_value(r, c)))
)PY";

TEST(ArrayFormulaRecords, RangesReferToTheirFirstCell) {
    BookPtr book = newBook();
    libxl::Sheet* sheet = book->addSheet(L"S");
    ASSERT_NE(sheet, nullptr);
    kit::model::SheetImport cells(dynamic_cast<kit::model::SheetImpl&>(*sheet));
    for (int r = 0; r < 4; ++r) {
        sheet->writeNum(r, 0, r + 1);
        sheet->writeNum(r, 1, 1);
    }
    const CellRange one{5, 5, 2, 2}, column{5, 8, 4, 4}, texts{0, 1, 5, 5}, unheld{0, 1, 6, 6};
    ASSERT_TRUE(cells.writeFormula(5, 2, L"SUM(A1:A4*B1:B4)", numberResult(10), nullptr, &one));
    ASSERT_TRUE(cells.writeFormula(5, 4, L"A1:A4*2", numberResult(2), nullptr, &column));
    sheet->writeNum(6, 4, 4);
    sheet->writeNum(7, 4, 6);  // E9 is not in the book
    ASSERT_TRUE(
        cells.writeFormula(0, 5, L"IF(A1:A2>1,\"big\",\"small\")", textResult(L"small"), nullptr, &texts));
    sheet->writeStr(1, 5, L"big");
    ASSERT_TRUE(cells.writeFormula(0, 6, L"MYFUNC(A1:A2)", numberResult(7), nullptr, &unheld));
    sheet->writeNum(1, 6, 8);

    TempFile file("arrays.xls");
    file.write(saveToMemory(*book));
    const std::string message = book->errorMessage();
    EXPECT_EQ(message.rfind("saved as values 1 formula an xls file cannot express: S!G1 (", 0), 0) << message;

    BookPtr again = loadFromMemory(file.read());
    const std::string reread = dump(*again);
    for (const char* line :
         {"S!C6 formula \"SUM(A1:A4*B1:B4)\" number 10 array=C6:C6",
          "S!E6 formula \"A1:A4*2\" number 2 array=E6:E9", "S!E7 number 4",
          "S!F1 formula \"IF(A1:A2>1,\\\"big\\\",\\\"small\\\")\" string \"small\" array=F1:F2",
          "S!F2 string \"big\"", "S!G1 number 7", "S!G2 number 8"})
        EXPECT_NE(reread.find(line), std::string::npos) << line << "\n" << reread;

    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    EXPECT_EQ(runPythonText(kRecordWalk, file),
              "formula 0,5 exp 0,5\narray 0-1,5-5\nstring\n"  // F1, its array, its text
              "formula 1,5 exp 0,5\nstring\n"                 // F2
              "formula 5,2 exp 5,2\narray 5-5,2-2\n"          // C6
              "formula 5,4 exp 5,4\narray 5-8,4-4\n"          // E6
              "formula 6,4 exp 5,4\nformula 7,4 exp 5,4\nformula 8,4 exp 5,4\n");
    EXPECT_EQ(runPythonText(kXlrdValues, file),
              "5 2 10.0\n5 4 2.0\n6 4 4.0\n7 4 6.0\n8 4 ''\n0 5 'small'\n1 5 'big'\n0 6 7.0\n1 6 8.0\n");
}

}  // namespace
}  // namespace xls_test
