// Two small xlsx files whose formulas cost a reader far more than their
// size: "shared", 10,000 cells sharing one formula of 8,001 characters (the
// first cell holds the text, the others point to it); "repeated", one
// formula of 8,190 characters written 10,000 times on A1. Each compresses to
// 50-100 KB. Written as raw parts: the kit's own writer writes neither shape.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "kit/xlsx/zip_writer.h"
#include "tests/support/hostile_xlsx_shapes.h"

namespace bench {

// Each sheet holds this many formula cells: the shared sheet as rows 1 to 10,000 of column B, the
// repeated sheet as 10,000 cells in row 1.
constexpr int kHostileCells = 10000;
constexpr std::size_t kSharedFormulaChars = 8001;
constexpr std::size_t kRepeatedFormulaChars = 8190;

using hostile::oneReferenceChain;
using hostile::referenceChain;

// Returns the sheetData content only; writeOneSheetPackage wraps the sheetData element around it.
// Row 1 holds B1, the master of shared group 0 with ref B1:B10000 and the only copy of the formula
// text. Every later cell carries just t="shared" si="0", so a reader that copies the master text
// into each member ends up holding 10,000 copies of it.
inline std::string sharedFormulaSheet() {
    std::string xml = "<row r=\"1\"><c r=\"B1\"><f t=\"shared\" si=\"0\" ref=\"B1:B" +
                      std::to_string(kHostileCells) + "\">" + oneReferenceChain(kSharedFormulaChars) +
                      "</f><v>1</v></c></row>";
    // Starts at 2 because row 1, the master, is written above.
    for (int r = 2; r <= kHostileCells; ++r) {
        const std::string n = std::to_string(r);
        xml += "<row r=\"" + n + "\"><c r=\"B" + n + "\"><f t=\"shared\" si=\"0\"/><v>1</v></c></row>";
    }
    return xml;
}

// Builds the cell once and appends it 10,000 times, all with r="A1", so one row holds the same
// address and formula over and over.
inline std::string repeatedFormulaSheet() {
    const std::string cell = "<c r=\"A1\"><f>" + referenceChain(kRepeatedFormulaChars) + "</f><v>1</v></c>";
    std::string xml = "<row r=\"1\">";
    for (int i = 0; i < kHostileCells; ++i) xml += cell;
    return xml + "</row>";
}

// A package of one sheet "Sheet1" whose sheetData holds rows.
inline bool writeOneSheetPackage(const char* path, const std::string& rows) {
    // The five parts below make a package of one sheet: content types, the package relationship to
    // xl/workbook.xml, the workbook naming its sheet by rId1, and the workbook relationship
    // mapping rId1 to worksheets/sheet1.xml. Both rId1 must match.
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
        "Extension=\"xml\" "
        "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/"
        "><Override "
        "PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>";
    const std::string packageRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"" +
        rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    const std::string workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
        "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const std::string workbookRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"" +
        rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const std::string sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + main +
                              "\"><sheetData>" + rows + "</sheetData></worksheet>";
    // The archive is built whole in memory, and the file is opened only after finish succeeds, so
    // a failed archive leaves no file.
    std::vector<unsigned char> bytes;
    std::string error;
    kit::xlsx::ZipWriter zip(bytes, 6);
    // The || chain stops at the first add that fails and leaves that add's message in error.
    if (!zip.add("[Content_Types].xml", types, error) || !zip.add("_rels/.rels", packageRels, error) ||
        !zip.add("xl/workbook.xml", workbook, error) ||
        !zip.add("xl/_rels/workbook.xml.rels", workbookRels, error) ||
        !zip.add("xl/worksheets/sheet1.xml", sheet, error) || !zip.finish(error)) {
        std::fprintf(stderr, "writing %s: %s\n", path, error.c_str());
        return false;
    }
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked as well as fwrite, because buffered bytes can still fail to reach the file
    // at close.
    return std::fclose(f) == 0 && ok;
}

}  // namespace bench
