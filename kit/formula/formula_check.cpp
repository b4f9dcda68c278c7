/*
 * Checks formula text at three depths. check parses it, checkAsRead parses it with the AsRead
 * dialect, and checkXls runs the full BIFF8 compile against AnyBook. Each one throws away the tree
 * or tokens it builds and reports only success and the error text.
 */
#include "formula_check.h"

#include "formula.h"
#include "parser.h"

namespace kit::formula {
namespace {

// A book that knows every sheet and name, for checks made before they exist.
class AnyBook : public BookContext {
public:
    // Every sheet resolves to index 0 and every name to index 1, so compile never fails on a
    // lookup.
    int sheetIndex(const std::wstring&) const override { return 0; }
    std::wstring sheetName(int) const override { return L"Sheet"; }
    int externSheet(int, int) override { return 0; }
    bool externSheetRange(int, int* first, int* last) const override {
        *first = *last = 0;
        return true;
    }
    int nameIndex(const std::wstring&, int) const override { return 1; }
    std::wstring nameText(int) const override { return L"Name"; }
    // Reporting ixti 0 and EXTERNNAME 1 lets any add-in function compile; only the argument limits
    // and size limits are still checked.
    bool addinFunction(const std::wstring&, int* ixti, int* index) override {
        *ixti = 0;
        *index = 1;
        return true;
    }
};

}  // namespace

bool check(const std::wstring& text, std::string& error) {
    std::unique_ptr<Node> root;
    return parseFormula(text, root, error);
}

bool checkAsRead(const std::wstring& text, std::string& error) {
    std::unique_ptr<Node> root;
    return parseFormula(text, root, error, false, Dialect::AsRead);
}

bool checkXls(const std::wstring& text, std::string& error) {
    AnyBook book;
    CompileResult out;
    return compile(text, book, Kind::Cell, 0, out, error);
}

}  // namespace kit::formula
