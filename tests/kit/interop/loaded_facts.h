// What a file written by another program holds, as a table of facts, and the
// check that the kit loaded each fact from it (first sheet): values, formats,
// merges, names and widths.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "libxl.h"

namespace interop_test {

struct Fact {
    enum Kind {
        Text,
        Number,
        Boolean,
        Error,
        Date,
        Formula,
        FormulaError,
        NumFormatCode,
        Bold,
        Merge,
        Name,
        DefinedFormula,
        ColumnWidth
    };
    Kind kind;
    const char* where;                    // a cell ("C2") or a block ("A1:B1")
    const wchar_t* text;                  // text, formula, number-format code or name
    double number = 0;                    // number, error code, date serial or cached result; the least width
    double upTo = 0;                      // the greatest width
    const wchar_t* definition = nullptr;  // a defined name's formula
};

constexpr Fact text(const char* cell, const wchar_t* value) {
    return {Fact::Text, cell, value};
}
constexpr Fact number(const char* cell, double value) {
    return {Fact::Number, cell, nullptr, value};
}
constexpr Fact boolean(const char* cell, bool value) {
    return {Fact::Boolean, cell, nullptr, value ? 1.0 : 0.0};
}
constexpr Fact error(const char* cell, libxl::ErrorType code) {
    return {Fact::Error, cell, nullptr, double(code)};
}
// A number shown as a date.
constexpr Fact date(const char* cell, double serial) {
    return {Fact::Date, cell, nullptr, serial};
}
constexpr Fact formula(const char* cell, const wchar_t* expr, double cached) {
    return {Fact::Formula, cell, expr, cached};
}
// A formula whose cached result is an error.
constexpr Fact formulaError(const char* cell, const wchar_t* expr, libxl::ErrorType code) {
    return {Fact::FormulaError, cell, expr, double(code)};
}
constexpr Fact numFormat(const char* cell, const wchar_t* code) {
    return {Fact::NumFormatCode, cell, code};
}
constexpr Fact bold(const char* cell) {
    return {Fact::Bold, cell, nullptr};
}
constexpr Fact merge(const char* block) {
    return {Fact::Merge, block, nullptr};
}
// A workbook-wide name of the block.
constexpr Fact name(const wchar_t* definedName, const char* block) {
    return {Fact::Name, block, definedName};
}
// A workbook-wide name of a formula that is not a range ("where" unused).
constexpr Fact definedFormula(const wchar_t* definedName, const wchar_t* formula) {
    return {Fact::DefinedFormula, "", definedName, 0, 0, formula};
}
// Writers turn a width into characters with their own font metrics: a range.
constexpr Fact columnWidth(const char* cell, double least, double greatest) {
    return {Fact::ColumnWidth, cell, nullptr, least, greatest};
}

// The sheet the writers' sources describe (named Facts), as the kit must load
// it from every file they write.
inline constexpr Fact kSourceSheetFacts[] = {
    text("A1", L"Bold title"),
    bold("A1"),
    merge("A1:B1"),
    text("C1", L"caf\u00e9 \u65e5\u672c"),
    number("A2", 3.25),
    numFormat("A2", L"0.000"),
    boolean("B2", true),
    date("C2", 45351),  // 2024-02-29
    formula("D2", L"A2*2", 6.5),
    formulaError("E2", L"1/0", libxl::ERRORTYPE_DIV_0),
    formula("F2", L"A2*Rate", 1.625),
    name(L"Price", "A2"),
    name(L"Block", "A1:D2"),
    definedFormula(L"Rate", L"0.5"),
    columnWidth("A1", 18, 30),  // 2 inches
};

// Empty when the book's first sheet holds the fact; otherwise what the kit
// loaded in its place.
std::string mismatch(libxl::Book& book, const Fact& fact);

// One test failure for each fact the book's first sheet does not hold.
template <std::size_t N>
void expectFacts(libxl::Book& book, const Fact (&facts)[N]) {
    for (const Fact& fact : facts) EXPECT_EQ(mismatch(book, fact), "") << fact;
}

std::ostream& operator<<(std::ostream& out, const Fact& fact);

}  // namespace interop_test
