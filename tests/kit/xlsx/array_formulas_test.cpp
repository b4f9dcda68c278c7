// Array formulas (<f t="array" ref="...">) through an xlsx load and save:
// the formula keeps its range, the other cells of the range their values;
// a ref missing or not starting at its cell leaves the array to the cell
// alone. openpyxl reads the kit's file back as array formulas.
#include <gtest/gtest.h>

#include "libxl.h"
#include "support/independent_readers.h"
#include "xlsx_test_support.h"

using namespace xlsx_test;

namespace {

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

std::string sheetXml() {
    std::string rows;
    for (int r = 1; r <= 4; ++r) {
        const std::string n = std::to_string(r);
        rows +=
            "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n + "\"><v>1</v></c>";
        if (r == 1) rows += "<c r=\"F1\"><f t=\"array\">ROWS(A1:A4)</f><v>4</v></c>";
        if (r == 2) rows += "<c r=\"F2\"><f t=\"array\" ref=\"A1:A3\">MAX(A1:A4)</f><v>4</v></c>";
        rows += "</row>";
    }
    return "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + rows +
           "<row r=\"6\"><c r=\"C6\"><f t=\"array\" ref=\"C6\">SUM(A1:A4*B1:B4)</f><v>10</v></c>"
           "<c r=\"E6\"><f t=\"array\" ref=\"E6:E9\">A1:A4*2</f><v>2</v></c></row>"
           "<row r=\"7\"><c r=\"E7\"><v>4</v></c></row><row r=\"8\"><c r=\"E8\"><v>6</v></c></row>"
           "<row r=\"9\"><c r=\"E9\"><v>8</v></c></row></sheetData></worksheet>";
}

const char* const kArrayLines[] = {
    "S!F1 formula \"ROWS(A1:A4)\" number 4 array=F1:F1",
    "S!F2 formula \"MAX(A1:A4)\" number 4 array=F2:F2",
    "S!C6 formula \"SUM(A1:A4*B1:B4)\" number 10 array=C6:C6",
    "S!E6 formula \"A1:A4*2\" number 2 array=E6:E9",
    "S!E7 number 4",
};

// openpyxl 3.0 keeps an array formula's type and range in formula_attributes.
const char* const kOpenpyxlArrays = R"PY(
import sys
from openpyxl import load_workbook
ws = load_workbook(sys.argv[1]).active
for cell in ["C6", "E6", "E7", "F1"]:
    a = ws.formula_attributes.get(cell, {})
    print(cell, ws[cell].value, a.get("t"), a.get("ref"))
)PY";

TEST(XlsxArrayFormulas, KeptThroughLoadAndSave) {
    std::string error;
    BookPtr book = load(zipOf(minimalPackage(sheetXml())), &error);
    ASSERT_TRUE(book) << error;
    const std::string loaded = dump(*book);
    for (const char* line : kArrayLines)
        EXPECT_NE(loaded.find(line), std::string::npos) << line << "\n" << loaded;

    const std::string bytes = save(*book);
    const std::string part = zipPart(bytes, "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find("<c r=\"C6\"><f t=\"array\" ref=\"C6\">SUM(A1:A4*B1:B4)</f><v>10</v></c>"),
              std::string::npos)
        << part;
    EXPECT_NE(part.find("<f t=\"array\" ref=\"E6:E9\">A1:A4*2</f>"), std::string::npos) << part;
    BookPtr again = load(bytes, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(dump(*again), loaded);

    ZXL_REQUIRE_READER(zxl_test::Reader::Openpyxl);
    const std::string path = tempPath("arrays.xlsx");
    writeFile(path, bytes);
    std::string output;
    ASSERT_EQ(runPython(kOpenpyxlArrays, {path}, output), 0) << output;
    EXPECT_EQ(
        output,
        "C6 =SUM(A1:A4*B1:B4) array C6\nE6 =A1:A4*2 array E6:E9\nE7 4 None None\nF1 =ROWS(A1:A4) array F1\n");
}

}  // namespace
