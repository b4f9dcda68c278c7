// Formula text <-> BIFF8 parsed-expression tokens (rgce).
//
// Text is held as written, without the leading "=" (a leading "=" is accepted
// and ignored). The compiler sees the book only through BookContext; the
// decompiler never trusts the bytes it is given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formula_check.h"

namespace kit::formula {

// What the compiler and decompiler need to know of the book; the xls codec implements it.
class BookContext {
public:
    virtual ~BookContext() = default;
    // Index of the sheet called name (case-insensitive), -1 when unknown.
    virtual int sheetIndex(const std::wstring& name) const = 0;
    virtual std::wstring sheetName(int index) const = 0;
    // BIFF8 3-D references go through EXTERNSHEET entries, one per (first, last) sheet
    // pair; -1 for a sheet that could not be found (a reference kept as #REF!).
    // Compile: the entry's index, created when missing; -1 refuses.
    virtual int externSheet(int firstSheet, int lastSheet) = 0;
    // Decompile: the sheets of entry ixti; false when ixti is unknown.
    virtual bool externSheetRange(int ixti, int* firstSheet, int* lastSheet) const = 0;
    // 1-based NAME index of a defined name visible from sheetScope (a name local to
    // that sheet first, then a global one), 0 when unknown.
    virtual int nameIndex(const std::wstring& name, int sheetScope) const = 0;
    // Text of the 1-based NAME index, empty when unknown.
    virtual std::wstring nameText(int index) const = 0;

    // Functions outside BIFF8's built-in table (IFERROR, SUMIFS...) are add-in
    // functions: an EXTERNNAME in the add-in SUPBOOK, reached through an EXTERNSHEET
    // entry. Compile: fills ixti and the 1-based EXTERNNAME index, creating them;
    // false (the default) refuses the function.
    virtual bool addinFunction(const std::wstring& /*name*/, int* /*ixti*/, int* /*nameIndex*/) {
        return false;
    }
    // Decompile: the name of PtgNameX (ixti, 1-based nameIndex), empty when unknown.
    virtual std::wstring externName(int /*ixti*/, int /*nameIndex*/) const { return {}; }
};

// Cell: a cell formula, references as written, value class at the top.
// Name: a defined name's formula, references class at the top; references
//       without a sheet go to the sheet given to compile (3-D tokens).
// Array: an array formula (ARRAY record), array class at the top.
enum class Kind { Cell, Name, Array };

struct CompileResult {
    std::vector<uint8_t> rgce;   // the tokens
    std::vector<uint8_t> extra;  // rgcb: data of array constants, in token order
    bool isVolatile = false;     // calls RAND, NOW, TODAY, OFFSET, INDIRECT...
};

// Compiles text for the sheet with index `sheet` (the scope of local names and, for
// Kind::Name, the sheet of unqualified references; -1 for none). False with a clear
// reason in error: syntax error, unknown function, unknown name, reference beyond
// 65,536 rows x 256 columns, wrong number of arguments, formula too long. A reference
// to a sheet ctx does not know compiles as #REF! (PtgRefErr3d / PtgAreaErr3d).
bool compile(const std::wstring& text, BookContext& ctx, Kind kind, int sheet, CompileResult& out,
             std::string& error);

// Set by decompile when the tokens are a lone PtgExp or PtgTbl: the cell belongs to a
// shared formula, array formula (PtgExp) or data table (PtgTbl) anchored at (row, col);
// the caller looks up SHRFMLA / ARRAY / TABLE there.
struct Anchor {
    bool present = false;
    bool table = false;  // PtgTbl
    int row = 0;
    int col = 0;
};

// The error decompile gives for a lone PtgExp / PtgTbl (anchor filled when given).
extern const char* const kSharedFormulaError;  // "shared or array formula"
// The error decompile gives once the text passes the formula limit, where it stops.
extern const char* const kFormulaTooLong;  // "formula text too long"

// Renders tokens as canonical text (no leading "="). baseRow/baseCol: the cell that
// holds the formula; PtgRefN / PtgAreaN (shared formulas) are relative to it.
// False with a reason for anything malformed: truncated token, unknown token or
// function id, stack underflow, leftovers on the stack, index out of range.
// kind: Kind::Name writes a union at the top without parentheses
// ("Sheet1!$A:$A,Sheet1!$1:$1"), as compile accepts it for names.
bool decompile(const uint8_t* rgce, size_t size, const uint8_t* extra, size_t extraSize,
               const BookContext& ctx, int baseRow, int baseCol, std::wstring& text, std::string& error,
               Anchor* anchor = nullptr, Kind kind = Kind::Cell);

// Shifts relative references of formula text by (dRow, dCol) - xlsx shared formulas.
// Absolute parts stay; a reference moved off the sheet becomes #REF!. Strings,
// sheet names and function names are untouched. False when the text does not tokenize.
bool shiftReferences(const std::wstring& text, int dRow, int dCol, std::wstring& out);

}  // namespace kit::formula
