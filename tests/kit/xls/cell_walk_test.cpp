// The writer walks a model book's cells straight from its store: rows whose
// runs are broken by formulas, formats met in any order, and texts shared
// across sheets and with formulas must come out as the book holds them.
#include "kit/xls/record_stream.h"
#include "record_fixture.h"
#include "support/independent_readers.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

std::string xlrdDump(libxl::Book& book, const char* fileName) {
    TempFile file(fileName);
    EXPECT_TRUE(book.save(file.wpath().c_str())) << book.errorMessage();
    int status = 0;
    std::string out = runPython(scriptPath("xlrd_dump.py"), file.path(), &status);
    EXPECT_EQ(0, status) << out;
    return out;
}

// Each expected line begins some line of the dump (fonts are not the point here).
void expectLines(const std::string& dump, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const size_t at = dump.find("\n" + line);
        const char next = at == std::string::npos ? '?' : dump[at + 1 + line.size()];
        EXPECT_TRUE(next == ' ' || next == '\n') << line << "\n" << dump;
    }
}

// The two counts at the head of the file's SST record: uses and distinct texts.
std::pair<uint32_t, uint32_t> sstCounts(const std::vector<char>& file) {
    std::vector<uint8_t> stream;
    std::string error;
    EXPECT_TRUE(kit::xls::readCompoundStream(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                             {"Workbook"}, stream, error))
        << error;
    kit::xls::RecordStream records(stream.data(), stream.size());
    kit::xls::Record r;
    while (records.next(r)) {
        if (r.id != 0x00FC) continue;
        kit::xls::ByteReader in = r.reader();
        uint32_t uses = in.u32();
        return {uses, in.u32()};
    }
    ADD_FAILURE() << "no SST record";
    return {0, 0};
}

TEST(CellWalk, RowsBrokenByFormulasKeepEveryCell) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    BookPtr book = newBook();
    libxl::Sheet* a = book->addSheet(L"A");
    libxl::Format* oneDecimal = book->addFormat();
    oneDecimal->setNumFormat(book->addCustomNumFormat(L"0.0"));
    libxl::Format* twoDecimals = book->addFormat();
    twoDecimals->setNumFormat(book->addCustomNumFormat(L"0.00"));
    // A run of RK numbers and a run of blanks, each broken by formula cells.
    a->writeNum(0, 0, 1);
    a->writeNum(0, 1, 2, oneDecimal);
    a->writeFormulaNum(0, 2, L"A1+B1", 3);
    a->writeNum(0, 3, 4);
    a->writeNum(0, 4, 5, twoDecimals);
    a->writeNum(0, 5, 0.1);
    a->writeStr(0, 6, L"shared");
    a->writeStr(0, 7, L"shared", oneDecimal);
    a->writeBool(0, 8, true);
    a->writeError(0, 9, libxl::ERRORTYPE_NA);
    a->writeBlank(0, 10, twoDecimals);
    a->writeFormula(0, 11, L"A1*3");
    a->writeBlank(0, 12, oneDecimal);
    a->writeBlank(0, 13, twoDecimals);
    a->writeFormulaStr(0, 14, L"G1&\"\"", L"shared");
    // Formats met in an order unlike the order they were made in.
    for (int c = 0; c < 6; ++c)
        a->writeNum(2, c, c + 0.5, c % 3 == 0 ? twoDecimals : c % 3 == 1 ? oneDecimal : nullptr);
    a->setRow(4, 30);  // a row with settings only, between rows with cells
    a->writeNum(5, 255, 7);
    libxl::Sheet* b = book->addSheet(L"B");
    b->writeStr(0, 0, L"only B");
    b->writeStr(0, 1, L"shared");

    const std::string before = dump(*book);
    const std::vector<char> bytes = saveToMemory(*book);
    EXPECT_EQ(before, dump(*loadFromMemory(bytes)));
    // Four text cells (formula results live beside their formulas), two texts.
    EXPECT_EQ(std::make_pair(4u, 2u), sstCounts(bytes));

    expectLines(xlrdDump(*book, "walk.xls"),
                {
                    "cell A!A1 number 1.0 fmt=\"General\"",
                    "cell A!B1 number 2.0 fmt=\"0.0\"",
                    "cell A!C1 number 3.0 fmt=\"General\"",
                    "cell A!D1 number 4.0 fmt=\"General\"",
                    "cell A!E1 number 5.0 fmt=\"0.00\"",
                    "cell A!F1 number 0.1 fmt=\"General\"",
                    "cell A!G1 string shared fmt=\"General\"",
                    "cell A!H1 string shared fmt=\"0.0\"",
                    "cell A!I1 boolean 1 fmt=\"General\"",
                    "cell A!J1 error 42 fmt=\"General\"",
                    "cell A!K1 blank  fmt=\"0.00\"",
                    "cell A!L1 string  fmt=\"General\"",  // a formula without a result yet
                    "cell A!M1 blank  fmt=\"0.0\"",
                    "cell A!N1 blank  fmt=\"0.00\"",
                    "cell A!O1 string shared fmt=\"General\"",
                    "cell A!A3 number 0.5 fmt=\"0.00\"",
                    "cell A!B3 number 1.5 fmt=\"0.0\"",
                    "cell A!C3 number 2.5 fmt=\"General\"",
                    "cell A!D3 number 3.5 fmt=\"0.00\"",
                    "cell A!E3 number 4.5 fmt=\"0.0\"",
                    "cell A!F3 number 5.5 fmt=\"General\"",
                    "cell A!IV6 number 7.0 fmt=\"General\"",
                    "row A!5 height=600 hidden=0",
                    "cell B!A1 string only B fmt=\"General\"",
                    "cell B!B1 string shared fmt=\"General\"",
                });
}

// Rows filled to the last column with the largest record of each kind: the
// room reserved for a row must hold all of it.
TEST(CellWalk, FullRowsOfEachKindRoundTrip) {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"Full");
    libxl::Format* format = book->addFormat();
    const std::wstring longText(300, L'\u00e9');
    for (int c = 0; c < 256; ++c) {
        s->writeNum(0, c, c + 0.123456789, format);  // NUMBER: no RK form
        s->writeNum(1, c, c);                        // one MULRK
        s->writeBlank(2, c, format);                 // one MULBLANK
        s->writeStr(3, c, (L"t" + std::to_wstring(c % 7)).c_str());
        s->writeError(4, c, libxl::ERRORTYPE_REF);
        s->writeFormulaStr(5, c, L"\"a\"&\"b\"", longText.c_str());  // FORMULA with STRING
        s->writeFormulaNum(6, c, L"1+1", 2);
        if (c % 2) s->writeNum(7, c, c);  // single RK cells between gaps
    }
    const std::string before = dump(*book);
    EXPECT_EQ(before, dump(*loadFromMemory(saveToMemory(*book))));
}

// A formula the format cannot hold keeps its text result as a plain text cell;
// that text and the same text of ordinary cells share one table entry.
TEST(CellWalk, FormulaFallbackSharesTheTextOfOrdinaryCells) {
    BookPtr book = newBook();
    libxl::Sheet* s = book->addSheet(L"S");
    s->writeStr(0, 0, L"same");
    ASSERT_TRUE(s->writeFormulaStr(0, 1, L"A70000", L"same")) << book->errorMessage();  // beyond its rows
    s->writeStr(1, 0, L"same");
    s->writeStr(1, 1, L"other");

    const std::vector<char> bytes = saveToMemory(*book);
    EXPECT_EQ(std::make_pair(4u, 2u), sstCounts(bytes));
    BookPtr back = loadFromMemory(bytes);
    libxl::Sheet* r = back->getSheet(0);
    EXPECT_FALSE(r->isFormula(0, 1));
    EXPECT_STREQ(L"same", r->readStr(0, 1));
    EXPECT_STREQ(L"other", r->readStr(1, 1));
}

}  // namespace
}  // namespace xls_test
