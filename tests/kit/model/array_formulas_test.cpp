// An array formula's range lives with its formula cell: it follows inserted
// and removed lines as references do, goes with the cell, and travels with
// a copied sheet. Writers get the arrays a file can hold as such: none whose
// range holds another formula or overlaps an array before it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "book_fixture.h"
#include "kit/model/import.h"

namespace kit_model_test {
namespace {

using kit::model::CachedResult;
using kit::model::CellRange;
using kit::model::SheetImpl;

SheetImpl& impl(libxl::Sheet* sheet) {
    return dynamic_cast<SheetImpl&>(*sheet);
}

// B2:B4 an array formula; A1 a value above it.
libxl::Sheet* sheetWithArray(libxl::Book& book) {
    libxl::Sheet* sheet = book.addSheet(L"S");
    sheet->writeNum(0, 0, 1);
    const CellRange range{1, 3, 1, 1};
    EXPECT_TRUE(
        kit::model::SheetImport(impl(sheet)).writeFormula(1, 1, L"A1:A3*2", CachedResult{}, nullptr, &range));
    return sheet;
}

std::string arrayAt(libxl::Sheet* sheet, int row, int col) {
    const CellRange* r = impl(sheet).arrayFormula(row, col);
    if (!r) return "none";
    return std::to_string(r->rowFirst) + "-" + std::to_string(r->rowLast) + "," +
           std::to_string(r->colFirst) + "-" + std::to_string(r->colLast);
}

TEST(ArrayFormulas, FollowTheirCellAndGoWithIt) {
    struct Case {
        const char* what;
        std::function<void(libxl::Sheet*)> change;
        int row, col;
        const char* range;
    } cases[] = {
        {"nothing", [](libxl::Sheet*) {}, 1, 1, "1-3,1-1"},
        {"row inserted above", [](libxl::Sheet* s) { s->insertRow(0, 0); }, 2, 1, "2-4,1-1"},
        {"row inserted within", [](libxl::Sheet* s) { s->insertRow(2, 2); }, 1, 1, "1-4,1-1"},
        {"row removed within", [](libxl::Sheet* s) { s->removeRow(3, 3); }, 1, 1, "1-2,1-1"},
        {"column inserted before", [](libxl::Sheet* s) { s->insertCol(0, 1); }, 1, 3, "1-3,3-3"},
        {"first cell's row removed", [](libxl::Sheet* s) { s->removeRow(1, 1); }, 1, 1, "none"},
        {"first cell cleared", [](libxl::Sheet* s) { s->clear(1, 1, 1, 1); }, 1, 1, "none"},
        {"first cell a number", [](libxl::Sheet* s) { s->writeNum(1, 1, 5); }, 1, 1, "none"},
        {"first cell a formula", [](libxl::Sheet* s) { s->writeFormula(1, 1, L"A1"); }, 1, 1, "none"},
        {"another cell a number", [](libxl::Sheet* s) { s->writeNum(2, 1, 5); }, 1, 1, "1-3,1-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookPtr book = makeBook(true);
        libxl::Sheet* sheet = sheetWithArray(*book);
        c.change(sheet);
        EXPECT_EQ(arrayAt(sheet, c.row, c.col), c.range);
    }
}

TEST(ArrayFormulas, TravelWithACopiedSheetWhereTheyFit) {
    BookPtr xlsx = makeBook(true);
    libxl::Sheet* source = sheetWithArray(*xlsx);
    BookPtr xls = makeBook(false);
    libxl::Sheet* copy = xls->addSheet(L"Copy", source);
    ASSERT_NE(copy, nullptr) << err(*xls);
    EXPECT_EQ(arrayAt(copy, 1, 1), "1-3,1-1");

    // A range past the rows of an xls sheet does not fit one.
    const CellRange tall{5, 70000, 0, 0};
    ASSERT_TRUE(
        kit::model::SheetImport(impl(source)).writeFormula(5, 0, L"1", CachedResult{}, nullptr, &tall));
    EXPECT_EQ(xls->addSheet(L"Tall", source), nullptr);
}

TEST(ArrayFormulas, WritersGetThoseAFileCanHold) {
    BookPtr book = makeBook(true);
    libxl::Sheet* sheet = sheetWithArray(*book);  // B2:B4
    kit::model::SheetImport cells(impl(sheet));
    const CellRange overlapping{2, 2, 0, 1}, holdsFormula{0, 0, 3, 5}, clean{6, 7, 0, 2};
    ASSERT_TRUE(cells.writeFormula(2, 0, L"1", CachedResult{}, nullptr, &overlapping));
    ASSERT_TRUE(cells.writeFormula(0, 3, L"1", CachedResult{}, nullptr, &holdsFormula));
    ASSERT_TRUE(sheet->writeFormula(0, 5, L"2"));
    ASSERT_TRUE(cells.writeFormula(6, 0, L"1", CachedResult{}, nullptr, &clean));
    const std::vector<CellRange> writable = impl(sheet).writableArrayFormulas().ranges();
    ASSERT_EQ(writable.size(), 2u);
    EXPECT_TRUE(writable[0] == (CellRange{1, 3, 1, 1}));
    EXPECT_TRUE(writable[1] == clean);
}

}  // namespace
}  // namespace kit_model_test
