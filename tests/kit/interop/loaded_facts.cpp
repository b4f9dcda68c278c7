/*
 * Checks a book the kit loaded against Fact records and explains any difference. mismatch returns
 * an empty string when the fact holds, and otherwise a sentence saying what the kit has instead;
 * operator<< prints the fact itself beside it. A fact's where text, in A1 style, is parsed by
 * blockOf into a zero-based Block. Defined formulas are looked up across the book, and every other
 * kind on the first sheet only. Cell kinds go through cellHolds, and when that fails describeCell
 * lists the cell's whole state.
 */
#include "loaded_facts.h"

#include <cwchar>
#include <sstream>

namespace interop_test {

namespace {

// Inclusive, zero-based bounds; for a single cell the first and last values are equal.
struct Block {
    int rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0;
};

// "C2" (letters, then a 1-based row) at p; p moves past it.
void readCell(const char*& p, int& row, int& col) {
    // Letters build a base-26 number with A as 1, digits build a decimal row, then both drop by
    // one: "AB12" gives column 28-1 = 27 and row 11. Only upper-case letters and digits are read,
    // and the scan stops at anything else, such as ':'.
    col = 0;
    row = 0;
    for (; *p >= 'A' && *p <= 'Z'; ++p) col = col * 26 + (*p - 'A' + 1);
    for (; *p >= '0' && *p <= '9'; ++p) row = row * 10 + (*p - '0');
    --col;
    --row;
}

Block blockOf(const char* where) {
    Block b;
    readCell(where, b.rowFirst, b.colFirst);
    b.rowLast = b.rowFirst;
    b.colLast = b.colFirst;
    // The colon is skipped before the second cell is read: "A1:D2" gives rows 0-1 and columns 0-3.
    if (*where == ':') readCell(++where, b.rowLast, b.colLast);
    return b;
}

bool operator==(const Block& a, const Block& b) {
    return a.rowFirst == b.rowFirst && a.rowLast == b.rowLast && a.colFirst == b.colFirst &&
           a.colLast == b.colLast;
}

std::ostream& operator<<(std::ostream& out, const Block& b) {
    return out << "rows " << b.rowFirst << "-" << b.rowLast << ", columns " << b.colFirst << "-" << b.colLast;
}

// For messages: a text as gtest shows wide strings, non-ASCII escaped.
std::string shown(const wchar_t* text) {
    return text ? ::testing::PrintToString(std::wstring(text)) : "null";
}

// A null on either side never counts as the same, not even two nulls, so a missing text never
// passes a fact.
bool same(const wchar_t* a, const wchar_t* b) {
    return a && b && std::wcscmp(a, b) == 0;
}

// Everything the kit holds for the cell, to show beside a fact that failed.
std::string describeCell(libxl::Book& book, libxl::Sheet& sheet, int row, int col) {
    std::ostringstream out;
    libxl::CellType type = sheet.cellType(row, col);
    out << "the kit has: type " << type;
    if (sheet.isFormula(row, col)) out << ", formula " << shown(sheet.readFormula(row, col));
    if (type == libxl::CELLTYPE_STRING) out << ", text " << shown(sheet.readStr(row, col));
    if (type == libxl::CELLTYPE_NUMBER) out << ", number " << sheet.readNum(row, col);
    if (type == libxl::CELLTYPE_BOOLEAN) out << ", boolean " << sheet.readBool(row, col);
    if (type == libxl::CELLTYPE_ERROR) out << ", error " << sheet.readError(row, col);
    out << ", date " << sheet.isDate(row, col);
    if (libxl::Format* format = sheet.cellFormat(row, col)) {
        const wchar_t* code = book.customNumFormat(format->numFormat());
        // When customNumFormat gives null, only the format's number is shown.
        out << ", number format " << format->numFormat() << (code ? " " + shown(code) : std::string());
        out << ", bold " << (format->font() && format->font()->bold());
    } else {
        out << ", no format";
    }
    return out.str();
}

// Each kind checks the cell's type as well as its value, except Date, which asks isDate and
// compares the serial number. Numbers compare exactly. A Boolean fact takes any nonzero number as
// true, and the formula kinds need both the formula text and the cached result. Kinds without a
// case here give false.
bool cellHolds(libxl::Book& book, libxl::Sheet& sheet, int row, int col, const Fact& fact) {
    libxl::CellType type = sheet.cellType(row, col);
    libxl::Format* format = sheet.cellFormat(row, col);
    switch (fact.kind) {
        case Fact::Text:
            return type == libxl::CELLTYPE_STRING && same(sheet.readStr(row, col), fact.text);
        case Fact::Number:
            return type == libxl::CELLTYPE_NUMBER && sheet.readNum(row, col) == fact.number;
        case Fact::Boolean:
            return type == libxl::CELLTYPE_BOOLEAN && sheet.readBool(row, col) == (fact.number != 0);
        case Fact::Error:
            return type == libxl::CELLTYPE_ERROR && sheet.readError(row, col) == fact.number;
        case Fact::Date:
            return sheet.isDate(row, col) && sheet.readNum(row, col) == fact.number;
        case Fact::Formula:
            return same(sheet.readFormula(row, col), fact.text) && type == libxl::CELLTYPE_NUMBER &&
                   sheet.readNum(row, col) == fact.number;
        case Fact::FormulaError:
            return same(sheet.readFormula(row, col), fact.text) && type == libxl::CELLTYPE_ERROR &&
                   sheet.readError(row, col) == fact.number;
        case Fact::NumFormatCode:
            return format && same(book.customNumFormat(format->numFormat()), fact.text);
        case Fact::Bold:
            return format && format->font() && format->font()->bold();
        default:
            return false;
    }
}

std::string mergeMismatch(libxl::Sheet& sheet, const Block& expected) {
    Block found;
    // getMerge is asked at the expected top-left cell and fills in the whole range it finds there.
    // That range is then compared with the expected block.
    if (!sheet.getMerge(expected.rowFirst, expected.colFirst, &found.rowFirst, &found.rowLast,
                        &found.colFirst, &found.colLast)) {
        return "the kit has no merge there";
    }
    if (found == expected) return {};
    std::ostringstream out;
    out << "the kit has a merge of " << found;
    return out.str();
}

// Passes only for a name with this text, exactly this block and workbook scope. Every other name
// met before it is listed, so with no names the message ends at the colon.
std::string nameMismatch(libxl::Sheet& sheet, const Block& expected, const wchar_t* name) {
    std::ostringstream out;
    out << "the kit has these names on the sheet:";
    for (int i = 0; i < sheet.namedRangeSize(); ++i) {
        Block found;
        int scope = 0;
        const wchar_t* text =
            sheet.namedRange(i, &found.rowFirst, &found.rowLast, &found.colFirst, &found.colLast, &scope);
        if (same(text, name) && found == expected && scope == libxl::SCOPE_WORKBOOK) return {};
        out << " " << shown(text) << " (" << found << ", scope " << scope << ")";
    }
    return out.str();
}

std::string definedFormulaMismatch(libxl::Book& book, const Fact& fact) {
    std::ostringstream out;
    out << "the kit has these names:";
    for (int i = 0; i < book.definedNameSize(); ++i) {
        const wchar_t* formula = nullptr;
        int scope = 0;
        const wchar_t* name = book.definedName(i, &formula, &scope);
        // The formula must match fact.definition character for character, and the scope must be
        // the workbook.
        if (same(name, fact.text) && same(formula, fact.definition) && scope == libxl::SCOPE_WORKBOOK)
            return {};
        out << " " << shown(name) << " = " << shown(formula) << " (scope " << scope << ")";
    }
    return out.str();
}

}  // namespace

std::string mismatch(libxl::Book& book, const Fact& fact) {
    // Defined formulas belong to the book, so they are checked before a sheet is needed, and their
    // where text is not parsed.
    if (fact.kind == Fact::DefinedFormula) return definedFormulaMismatch(book, fact);
    libxl::Sheet* sheet = book.getSheet(0);
    if (!sheet) return "the kit loaded no sheet";
    const Block block = blockOf(fact.where);
    switch (fact.kind) {
        case Fact::Merge:
            return mergeMismatch(*sheet, block);
        case Fact::Name:
            return nameMismatch(*sheet, block, fact.text);
        case Fact::ColumnWidth: {
            // Only the first column of the block is measured, against the inclusive range from
            // number to upTo.
            double width = sheet->colWidth(block.colFirst);
            if (width >= fact.number && width <= fact.upTo) return {};
            return "the kit has width " + std::to_string(width);
        }
        default:
            // Every cell kind, checked at the block's top-left cell.
            if (cellHolds(book, *sheet, block.rowFirst, block.colFirst, fact)) return {};
            return describeCell(book, *sheet, block.rowFirst, block.colFirst);
    }
}

std::ostream& operator<<(std::ostream& out, const Fact& fact) {
    // Indexed directly by fact.kind, so these thirteen entries follow the order of Fact's kinds.
    static const char* const kKinds[] = {"text",
                                         "number",
                                         "boolean",
                                         "error",
                                         "date",
                                         "formula",
                                         "formula with an error result",
                                         "number format",
                                         "bold",
                                         "merge",
                                         "name",
                                         "defined name",
                                         "column width"};
    out << kKinds[fact.kind] << " at " << fact.where;
    // The text is shown for any kind that has one, before the kind's own value.
    if (fact.text) out << ": " << shown(fact.text);
    switch (fact.kind) {
        case Fact::Number:
        case Fact::Boolean:
        case Fact::Error:
        case Fact::Date:
            return out << ": " << fact.number;
        case Fact::Formula:
        case Fact::FormulaError:
            // For formulas the number is the cached result.
            return out << ", cached " << fact.number;
        case Fact::DefinedFormula:
            return out << " = " << shown(fact.definition);
        case Fact::ColumnWidth:
            return out << ": " << fact.number << "-" << fact.upTo << " characters";
        default:
            return out;
    }
}

}  // namespace interop_test
