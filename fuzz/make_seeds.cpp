// Writes seed corpora for the fuzz targets: small workbooks of both formats
// that exercise most of what the readers handle, and formula texts.
#include <cstdio>
#include <fstream>
#include <string>

#include "book_guard.h"
#include "xls_seeds.h"

namespace {

// A 1x1 PNG, enough for the picture paths of both formats.
const unsigned char kTinyPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                                  0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                  0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
                                  0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
                                  0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00,
                                  0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

void fill(libxl::Book& book) {
    libxl::Sheet* s = book.addSheet(L"Data");
    libxl::Sheet* other = book.addSheet(L"Other Sheet");
    if (!s || !other) return;
    libxl::Font* font = book.addFont();
    font->setBold(true);
    font->setColor(libxl::COLOR_RED);
    libxl::Format* fmt = book.addFormat();
    fmt->setFont(font);
    fmt->setBorder(libxl::BORDERSTYLE_THIN);
    fmt->setFillPattern(libxl::FILLPATTERN_SOLID);
    fmt->setPatternForegroundColor(libxl::COLOR_YELLOW);
    libxl::Format* date = book.addFormat();
    date->setNumFormat(libxl::NUMFORMAT_DATE);
    libxl::Format* custom = book.addFormat();
    custom->setNumFormat(book.addCustomNumFormat(L"0.000\" kg\""));
    s->writeStr(0, 0, L"Title", fmt);
    s->writeNum(1, 0, 42.5, custom);
    s->writeNum(1, 1, 7);
    s->writeNum(1, 2, book.datePack(2024, 2, 29), date);
    s->writeBool(2, 0, true);
    s->writeError(2, 1, libxl::ERRORTYPE_DIV_0);
    s->writeBlank(2, 2, fmt);
    s->writeFormula(3, 0, L"SUM(A2:B2)*2");
    s->writeFormulaNum(3, 1, L"'Other Sheet'!A1+1", 1);
    s->writeFormulaStr(3, 2, L"IF(A2>1,\"big\",\"small\")", L"big");
    s->writeFormulaError(3, 3, L"B2/0", libxl::ERRORTYPE_DIV_0);
    s->writeStr(4, 0, L"x\u00e9\U0001F600 ");
    s->setMerge(5, 6, 0, 2);
    s->setCol(0, 0, 20);
    s->setRow(1, 30);
    s->groupRows(7, 9, true);
    s->split(1, 1);
    s->setPrintArea(0, 9, 0, 3);
    s->setPrintRepeatRows(0, 0);
    s->setNamedRange(L"Totals", 3, 3, 0, 2, libxl::SCOPE_WORKBOOK);
    s->writeComment(0, 0, L"note", L"author", 100, 50);
    s->setHeader(L"&CReport");
    s->setLandscape(true);
    s->setProtect(true, L"secret");
    int pic = book.addPicture2(reinterpret_cast<const char*>(kTinyPng), sizeof kTinyPng);
    if (pic >= 0) s->setPicture(8, 3, pic);
    other->writeNum(0, 0, 1);
}

bool writeSeed(libxl::Book* book, const std::string& path, void (*fillBook)(libxl::Book&) = fill) {
    BookGuard guard(book);
    if (!book) return false;
    fillBook(*book);
    const char* data = nullptr;
    unsigned size = 0;
    if (!book->saveRaw(&data, &size)) {
        std::fprintf(stderr, "seed %s: %s\n", path.c_str(), book->errorMessage());
        return false;
    }
    std::ofstream(path, std::ios::binary).write(data, size);
    return true;
}

// Reference rewriting: a header (operation, flags, sheet, new name, first line,
// count; see formula_adjust.cpp) before formulas that name sheets and lines.
void writeAdjustSeeds(const std::string& dir) {
    const unsigned char headers[][8] = {
        {0, 2, 0, 0, 0x80, 4, 0x80, 2},  // two rows inserted before row 5, formula on the sheet
        {1, 2, 0, 0, 0x80, 0, 0x80, 1},  // first row removed
        {2, 2, 0, 0, 0x80, 1, 0x80, 3},  // three columns inserted before B
        {3, 3, 1, 0, 0x80, 2, 0x80, 1},  // column C removed from "My Data", xls
        {0, 0, 0, 0, 2, 16, 0x80, 1},    // a row inserted near the xlsx edge
        {0, 3, 0, 0, 2, 12, 0x80, 2},    // rows inserted near the xls edge
        {2, 2, 0, 0, 2, 9, 2, 0},        // columns near the xlsx edge
        {4, 0, 0, 1, 0, 0, 0, 0},        // Sheet1 renamed to "New Name"
        {4, 0, 2, 3, 0, 0, 0, 0},        // O'Neil renamed to B2
        {5, 0, 1, 0, 0, 0, 0, 0},        // "My Data" deleted
    };
    const char* formulas[] = {"SUM(A1:B2)+Sheet1!C3",
                              "'My Data'!A5:A10*2",
                              "SUM(Sheet1:'My Data'!A1)",
                              "A:A+1:1+$B:$C+$3:$4",
                              "#REF!+Sheet1!#REF!",
                              "\"A1\"&A1&\"Sheet1!B2\"",
                              "'O''Neil'!B2+Sheet1!Rate",
                              "XFD1048576+A65536+IV1",
                              "SUM(Sheet1!A1048576:A1048576)",
                              "(A1,Sheet1!B2) A1:B2 B1:C3",
                              "SUM('My Data'!$C$3:E5)-MAX(sheet1!D:D)",
                              "MYUDF(A5)&Table1[[#This Row],[Col]]+[1]Sheet1!A5",
                              "_xlfn._xlws.FILTER('[2]My Data'!A1:A9,[1]!Rate)+_xll.ADDIN(Sheet1!B2)"};
    int i = 0;
    for (const auto& h : headers) {
        for (const char* f : formulas) {
            std::ofstream seed(dir + "/a" + std::to_string(i++));
            seed.write(reinterpret_cast<const char*>(h), sizeof h);
            seed << f;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    writeSeed(xlCreateXMLBookW(), dir + "/xlsx/kit.xlsx");
    writeSeed(xlCreateBookW(), dir + "/xls/kit.xls");
    for (const XlsSeed& seed : xlsSeeds())
        writeSeed(xlCreateBookW(), dir + "/xls/" + seed.name + ".xls", seed.fill);
    const char* formulas[] = {"SUM(A1:B2)",
                              "IF(A1>0,\"yes\",FALSE)",
                              "'My Sheet'!$A$1*-2%",
                              "VLOOKUP(A1,Sheet1!A:C,3,0)",
                              "{1,2;3,4}",
                              "A1:B2 B1:C3",
                              "(A1,B2)",
                              "ROUND(PI()^2,2)&\"x\"",
                              "#N/A",
                              "Totals"};
    int i = 0;
    for (const char* f : formulas)
        std::ofstream(dir + "/formula/f" + std::to_string(i++)).write(f, std::string(f).size());
    // Long chains: each operator one level deeper in the syntax tree.
    std::string chain = "A1", calls;
    for (int k = 0; k < 1200; ++k) chain += k % 3 ? "+1" : "&\"x\"";
    for (int k = 0; k < 60; ++k) calls += "ABS(";
    calls += "-1" + std::string(60, ')');
    for (const std::string& f : {chain, calls}) std::ofstream(dir + "/formula/f" + std::to_string(i++)) << f;
    writeAdjustSeeds(dir + "/adjust");
    return 0;
}
