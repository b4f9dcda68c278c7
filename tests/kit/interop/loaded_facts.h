// What a file written by another program holds, as a table of facts, and the
// check that the kit loaded each fact from it (first sheet): values, formats,
// merges, names and widths.
#pragma once
#include <ostream>
#include <string>

#include "libxl.h"

namespace interop_test {

struct Fact {
    enum Kind { Text, Number, Boolean, Error, Date, Formula, NumFormatCode, Bold, Merge, Name, ColumnWidth };
    Kind kind;
    const char* where;    // a cell ("C2") or a block ("A1:B1")
    const wchar_t* text;  // text, formula, number-format code or name
    double number = 0;    // number, error code, date serial or cached result; the least width
    double upTo = 0;      // the greatest width
};

inline Fact text(const char* cell, const wchar_t* value) {
    return {Fact::Text, cell, value};
}
inline Fact number(const char* cell, double value) {
    return {Fact::Number, cell, nullptr, value};
}
inline Fact boolean(const char* cell, bool value) {
    return {Fact::Boolean, cell, nullptr, value ? 1.0 : 0.0};
}
inline Fact error(const char* cell, libxl::ErrorType code) {
    return {Fact::Error, cell, nullptr, double(code)};
}
// A number shown as a date.
inline Fact date(const char* cell, double serial) {
    return {Fact::Date, cell, nullptr, serial};
}
inline Fact formula(const char* cell, const wchar_t* expr, double cached) {
    return {Fact::Formula, cell, expr, cached};
}
inline Fact numFormat(const char* cell, const wchar_t* code) {
    return {Fact::NumFormatCode, cell, code};
}
inline Fact bold(const char* cell) {
    return {Fact::Bold, cell, nullptr};
}
inline Fact merge(const char* block) {
    return {Fact::Merge, block, nullptr};
}
// A workbook-wide name of the block.
inline Fact name(const wchar_t* definedName, const char* block) {
    return {Fact::Name, block, definedName};
}
// Writers turn a width into characters with their own font metrics: a range.
inline Fact columnWidth(const char* cell, double least, double greatest) {
    return {Fact::ColumnWidth, cell, nullptr, least, greatest};
}

// Empty when the book's first sheet holds the fact; otherwise what the kit
// loaded in its place.
std::string mismatch(libxl::Book& book, const Fact& fact);

std::ostream& operator<<(std::ostream& out, const Fact& fact);

}  // namespace interop_test
