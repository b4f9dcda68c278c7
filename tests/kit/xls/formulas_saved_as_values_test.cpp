// What an xls save cannot hold it writes as values and names in the save's
// message, the save succeeding: formulas read from a file that call
// functions outside the format's table, use tables or reach into other
// books keep their cached value (without one, a blank cell, said apart), and
// names that reach into another book (by its number or its path) are left
// out, not kept as #REF!.
#include <iterator>
#include <string>
#include <vector>

#include "kit/model/import.h"
#include "support/independent_readers.h"
#include "support/name_lines.h"
#include "xls_fixture.h"

namespace xls_test {
namespace {

kit::model::SheetImport importOf(libxl::Sheet* sheet) {
    return kit::model::SheetImport(dynamic_cast<kit::model::SheetImpl&>(*sheet));
}

kit::model::CachedResult number(double value) {
    kit::model::CachedResult result;
    result.type = libxl::CELLTYPE_NUMBER;
    result.number = value;
    return result;
}

TEST(FormulasSavedAsValues, EachIsNamedAndKeepsItsValue) {
    BookPtr book = newBook();
    libxl::Sheet* sheet = book->addSheet(L"My Data");
    ASSERT_NE(sheet, nullptr);
    // As a reader keeps them: text the xls format cannot compile, with a result.
    const wchar_t* const unheld[] = {
        L"MYFUNC(1)",      L"Table1[Amount]*2", L"[1]Prices!A1",     L"'C:\\Data\\[Prices.xlsx]Sheet1'!A1+1",
        L"ADDIN.FN(2, 3)", L"SUM(A1:A70000)",   L"[2]Rates!$B$2*10",
    };
    kit::model::SheetImport cells = importOf(sheet);
    int row = 0;
    for (const wchar_t* text : unheld) {
        ASSERT_TRUE(cells.writeFormula(row, 1, text, number(row + 0.5), nullptr)) << book->errorMessage();
        ++row;
    }
    ASSERT_TRUE(sheet->writeFormula(row, 1, L"1+1"));  // held: no notice
    sheet->writeNum(0, 0, 4);

    std::vector<char> bytes = saveToMemory(*book);
    ASSERT_FALSE(bytes.empty());
    const std::string message = book->errorMessage();
    EXPECT_EQ(message.rfind("saved as values 7 formulas an xls file cannot express: 'My Data'!B1 (", 0), 0)
        << message;
    for (const char* cell : {"'My Data'!B2 (", "'My Data'!B3 (", "'My Data'!B4 (", "'My Data'!B5 ("})
        EXPECT_NE(message.find(cell), std::string::npos) << cell << " in " << message;
    EXPECT_NE(message.find("; and 2 more"), std::string::npos) << message;
    EXPECT_EQ(message.find("B6"), std::string::npos) << message;

    BookPtr again = loadFromMemory(bytes);
    libxl::Sheet* read = again->getSheet(0);
    for (int r = 0; r < row; ++r) {
        EXPECT_FALSE(read->isFormula(r, 1)) << "row " << r;
        EXPECT_EQ(read->readNum(r, 1), r + 0.5) << "row " << r;
    }
    EXPECT_TRUE(read->isFormula(row, 1));

    // Saved again with nothing left out: the message is plain again.
    saveToMemory(*again);
    EXPECT_STREQ(again->errorMessage(), "ok");
}

TEST(FormulasSavedAsValues, NamesIntoOtherBooksAreLeftOutAlongside) {
    BookPtr book = newBook();
    libxl::Sheet* sheet = book->addSheet(L"S");
    ASSERT_TRUE(book->setDefinedName(L"good", L"S!$A$1"));
    ASSERT_TRUE(book->setDefinedName(L"byPath", L"'C:\\Data\\[Prices.xlsx]Sheet1'!$A$1"));
    ASSERT_TRUE(book->setDefinedName(L"byUnixPath", L"'/srv/data/[Prices.xlsx]Sheet1'!$B$2:$C$3"));
    ASSERT_TRUE(sheet->writeFormulaNum(0, 1, L"'/srv/data/[Prices.xlsx]Sheet1'!A1*2", 12));

    std::vector<char> bytes = saveToMemory(*book);
    const std::string message = book->errorMessage();
    EXPECT_NE(message.find("saved without 2 defined names an xls file cannot express: \"byPath\" (reference "
                           "into another book); \"byUnixPath\" (reference into another book)"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("saved as values 1 formula an xls file cannot express: S!B1 (reference into "
                           "another book)"),
              std::string::npos)
        << message;

    BookPtr again = loadFromMemory(bytes);
    EXPECT_EQ(zxl_test::definedNames(*again), (std::vector<std::string>{"good='S'!$A$1 scope=-1"}));
    EXPECT_FALSE(again->getSheet(0)->isFormula(0, 1));
    EXPECT_EQ(again->getSheet(0)->readNum(0, 1), 12);
}

// Formulas of an xlsx file the format cannot express, with and without a
// cached value, each with the reason given for it.
struct Unheld {
    const wchar_t* text;
    bool hasValue;
    const char* reason;
};

const Unheld kUnheld[] = {
    {L"MYFUNC(1)", true, "unknown function MYFUNC"},
    {L"[1]Sheet1!A1", true, "reference into another book at position 1"},
    {L"Table1[Col]", true, "structured (table) reference at position 1"},
    {L"Table1[[#This Row],[A]]*2", false, "structured (table) reference at position 1"},
    {L"'C:\\x\\[Book.xlsx]Sheet1'!A1", false, "reference into another book"},
    {L"SUM([1]Sheet1!A1:B2)", false, "reference into another book at position 5"},
    {L"MYFUNC(2)", false, "unknown function MYFUNC"},
};

// An xlsx file's book copied into an xls book and saved: a formula with a
// cached value is saved as that value, one without as a blank cell, and the
// save's notice counts each apart and says why each was left out.
TEST(FormulasSavedAsValues, FromAnXlsxFileTheNoticeSaysWhichKeptNoValueAndWhy) {
    ZXL_REQUIRE_READER(zxl_test::Reader::Xlrd);
    BookPtr xlsx(xlCreateXMLBookW());
    libxl::Sheet* written = xlsx->addSheet(L"S");
    ASSERT_NE(written, nullptr);
    kit::model::SheetImport cells = importOf(written);
    int row = 0;
    for (const Unheld& f : kUnheld) {
        const kit::model::CachedResult result = f.hasValue ? number(row + 0.5) : kit::model::CachedResult{};
        ASSERT_TRUE(cells.writeFormula(row++, 1, f.text, result, nullptr)) << xlsx->errorMessage();
    }
    ASSERT_TRUE(written->writeFormula(row, 1, L"1+1"));  // held: no notice
    const char* data = nullptr;
    unsigned size = 0;
    ASSERT_TRUE(xlsx->saveRaw(&data, &size)) << xlsx->errorMessage();
    BookPtr loaded(xlCreateXMLBookW());
    ASSERT_TRUE(loaded->loadRaw(data, size)) << loaded->errorMessage();
    BookPtr book = newBook();
    ASSERT_NE(book->addSheet(L"S", loaded->getSheet(0)), nullptr) << book->errorMessage();

    TempFile file("unheld_formulas.xls");
    ASSERT_TRUE(book->save(file.wpath().c_str())) << book->errorMessage();
    const std::string message = book->errorMessage();
    std::string valued = "saved as values 3 formulas an xls file cannot express: ";
    std::string blank = "; also saved as blank cells 4 formulas without a value an xls file cannot express: ";
    for (std::size_t i = 0; i < std::size(kUnheld); ++i) {
        std::string& list = kUnheld[i].hasValue ? valued : blank;
        if (list.back() != ' ') list += "; ";
        list += "S!B" + std::to_string(i + 1) + " (" + kUnheld[i].reason + ")";
    }
    EXPECT_EQ(message, valued + blank);

    int status = 0;
    const std::string xlrd = runPython(scriptPath("xlrd_dump.py"), file.path(), &status);
    ASSERT_EQ(status, 0) << xlrd;
    for (std::size_t i = 0; i < std::size(kUnheld); ++i) {
        const std::string cell = "cell S!B" + std::to_string(i + 1) + " ";
        const std::string value = kUnheld[i].hasValue ? "number " + std::to_string(i) + ".5 " : "blank  ";
        EXPECT_NE(xlrd.find(cell + value + "fmt="), std::string::npos) << cell << value << "in\n" << xlrd;
    }
    BookPtr again = loadFromMemory(file.read());
    for (int r = 0; r < row; ++r) EXPECT_FALSE(again->getSheet(0)->isFormula(r, 1)) << "row " << r;
    EXPECT_TRUE(again->getSheet(0)->isFormula(row, 1));
}

}  // namespace
}  // namespace xls_test
