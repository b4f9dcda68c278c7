// Cell values, formulas, comments and the sparse walk.
#include <cmath>
#include <cwchar>

#include "formula/formula_check.h"
#include "model/book_impl.h"
#include "model/num_format_kind.h"
#include "model/sheet_impl.h"
#include "model/text_limits.h"
#include "text/utf.h"

namespace kit::model {

namespace {

// Only these seven codes are stored; writeError and writeFormulaError refuse every other code,
// ERRORTYPE_NOERROR included.
bool validError(int code) {
    switch (code) {
        case libxl::ERRORTYPE_NULL:
        case libxl::ERRORTYPE_DIV_0:
        case libxl::ERRORTYPE_VALUE:
        case libxl::ERRORTYPE_REF:
        case libxl::ERRORTYPE_NAME:
        case libxl::ERRORTYPE_NUM:
        case libxl::ERRORTYPE_NA:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Fills out only when the caller asked, with null for a missing cell, so a read that fails on the
// cell's kind still reports its format.
void SheetImpl::storeFormat(libxl::Format** out, const Cell* cell) const {
    if (out) *out = cell ? formatPtr(cell->format) : nullptr;
}

// Runs whenever a cell is overwritten or cleared. A formula's entry index goes on the free list
// for newFormula, and any array range keyed by that index is dropped, so a later formula reusing
// the index does not inherit it.
void SheetImpl::releaseCell(const Cell& cell) {
    if (cell.kind != CellKind::Formula) return;
    freeFormulas_.push_back(cell.id);
    if (!arrays_.empty()) arrays_.erase(cell.id);
}

// Takes the most recently freed slot first, so formulas_ grows only when no slot is free; the
// index returned becomes the cell's id.
std::uint32_t SheetImpl::newFormula(const FormulaEntry& entry) {
    if (!freeFormulas_.empty()) {
        std::uint32_t index = freeFormulas_.back();
        freeFormulas_.pop_back();
        formulas_[index] = entry;
        return index;
    }
    formulas_.push_back(entry);
    return static_cast<std::uint32_t>(formulas_.size() - 1);
}

// The shared step of every cell write. Cell and format are checked before the store is touched,
// and an existing cell is released first so that its formula slot is not leaked. A null format
// leaves the format field as the store has it. small and number are zeroed, so nothing from the
// previous kind leaks into the new one.
Cell* SheetImpl::place(int row, int col, libxl::Format* format, CellKind kind) {
    FormatIndex index;
    if (!checkCell(row, col) || !resolveFormat(format, index)) return nullptr;
    bool inserted;
    Cell* cell = &cells_.put(row, col, &inserted);
    if (!inserted) releaseCell(*cell);
    if (format) cell->format = index;
    cell->kind = kind;
    cell->small = 0;
    cell->number = 0;
    return cell;
}

// Null text fails. Otherwise length is set from wcslen and checked against the book's
// maxStringLength; an empty reason means the text is within the limits.
bool SheetImpl::checkText(const wchar_t* text, std::size_t& length) const {
    if (!text) return fail("text is missing");
    length = std::wcslen(text);
    const Limits& limits = book_->limits();
    std::string tooLong =
        lengthReason(std::wstring_view(text, length), "text", limits.maxStringLength, limits);
    return tooLong.empty() || fail(tooLong);
}

// A formula cell reports the type of the result stored with it, not a formula type.
libxl::CellType SheetImpl::cellType(int row, int col) const {
    const Cell* cell = liveCell(row, col);
    if (!cell) return libxl::CELLTYPE_EMPTY;
    switch (cell->kind) {
        case CellKind::Number:
            return libxl::CELLTYPE_NUMBER;
        case CellKind::String:
            return libxl::CELLTYPE_STRING;
        case CellKind::Boolean:
            return libxl::CELLTYPE_BOOLEAN;
        case CellKind::Blank:
            return libxl::CELLTYPE_BLANK;
        case CellKind::Error:
            return libxl::CELLTYPE_ERROR;
        case CellKind::Formula:
            return formulas_[cell->id].resultType;
    }
    return libxl::CELLTYPE_EMPTY;
}

bool SheetImpl::isFormula(int row, int col) const {
    const Cell* cell = liveCell(row, col);
    return cell && cell->kind == CellKind::Formula;
}

bool SheetImpl::isDate(int row, int col) {
    const Cell* cell = liveCell(row, col);
    if (!cell || cell->format == kNoFormat) return false;
    // Text, booleans and errors in a date-formatted cell stay what they are;
    // only numbers and blanks (an empty date) read as dates.
    libxl::CellType type = cellType(row, col);
    if (type != libxl::CELLTYPE_NUMBER && type != libxl::CELLTYPE_BLANK) return false;
    // A missing format counts as id 0. A built-in date id decides at once; otherwise the book's
    // custom format text for the id is scanned for date codes.
    const FormatImpl* format = book_->formatAt(cell->format);
    int id = format ? format->numFormat() : 0;
    if (isBuiltInDateFormat(id)) return true;
    const std::wstring* code = book_->customFormatText(id);
    return code && isDateFormatCode(*code);
}

// For a string cell, id is a pool id. For a formula cell, id indexes formulas_, whose entry holds
// the pool id of the result text.
const wchar_t* SheetImpl::readStr(int row, int col, libxl::Format** format) {
    const Cell* cell = liveCell(row, col);
    storeFormat(format, cell);
    if (cell && cell->kind == CellKind::String) return ok(), pool().text(cell->id);
    if (cell && cell->kind == CellKind::Formula && formulas_[cell->id].resultType == libxl::CELLTYPE_STRING) {
        return ok(), pool().text(formulas_[cell->id].string);
    }
    fail("the cell holds no text");
    return nullptr;
}

bool SheetImpl::writeStr(int row, int col, const wchar_t* value, libxl::Format* format,
                         libxl::CellType type) {
    // The type argument only has to agree; any other value is refused before anything changes.
    if (type != libxl::CELLTYPE_STRING) return fail("a text cell must have the string type");
    std::size_t length;
    // checkCell runs here as well as in place, so a bad cell fails before the text is interned.
    if (!checkCell(row, col) || !checkText(value, length)) return false;
    StringPool::Id id = pool().intern(std::wstring_view(value, length));
    Cell* cell = place(row, col, format, CellKind::String);
    if (!cell) return false;
    cell->id = id;
    return ok();
}

double SheetImpl::readNum(int row, int col, libxl::Format** format) const {
    const Cell* cell = liveCell(row, col);
    storeFormat(format, cell);
    if (cell && cell->kind == CellKind::Number) return ok(), cell->number;
    if (cell && cell->kind == CellKind::Formula && formulas_[cell->id].resultType == libxl::CELLTYPE_NUMBER) {
        return ok(), formulas_[cell->id].number;
    }
    fail("the cell holds no number");
    return 0;
}

bool SheetImpl::writeNum(int row, int col, double value, libxl::Format* format) {
    // A non-finite value is refused before place, so the existing cell is left untouched.
    if (!std::isfinite(value)) return fail("a number cell cannot hold NaN or infinity");
    Cell* cell = place(row, col, format, CellKind::Number);
    if (!cell) return false;
    cell->number = value;
    return ok();
}

bool SheetImpl::readBool(int row, int col, libxl::Format** format) const {
    const Cell* cell = liveCell(row, col);
    storeFormat(format, cell);
    if (cell && cell->kind == CellKind::Boolean) return ok(), cell->small != 0;
    if (cell && cell->kind == CellKind::Formula &&
        formulas_[cell->id].resultType == libxl::CELLTYPE_BOOLEAN) {
        return ok(), formulas_[cell->id].small != 0;
    }
    fail("the cell holds no boolean");
    return false;
}

bool SheetImpl::writeBool(int row, int col, bool value, libxl::Format* format, libxl::ErrorType errorCode) {
    // Any code other than NOERROR makes this an error write: the cell becomes an error cell and
    // value is ignored.
    if (errorCode != libxl::ERRORTYPE_NOERROR) return writeError(row, col, errorCode, format);
    Cell* cell = place(row, col, format, CellKind::Boolean);
    if (!cell) return false;
    cell->small = value ? 1 : 0;
    return ok();
}

bool SheetImpl::readBlank(int row, int col, libxl::Format** format) const {
    const Cell* cell = liveCell(row, col);
    storeFormat(format, cell);
    // Reports only the kind, and records neither ok nor fail.
    return cell && cell->kind == CellKind::Blank;
}

bool SheetImpl::writeBlank(int row, int col, libxl::Format* format) {
    // place returns null for a bad cell or format and has already recorded the reason by then.
    return place(row, col, format, CellKind::Blank) ? ok() : false;
}

libxl::ErrorType SheetImpl::readError(int row, int col) const {
    const Cell* cell = liveCell(row, col);
    // An error cell keeps its code in small, and a formula with an error result keeps it in its
    // entry's small; anything else reads as NOERROR.
    if (cell && cell->kind == CellKind::Error) return static_cast<libxl::ErrorType>(cell->small);
    if (cell && cell->kind == CellKind::Formula && formulas_[cell->id].resultType == libxl::CELLTYPE_ERROR) {
        return static_cast<libxl::ErrorType>(formulas_[cell->id].small);
    }
    return libxl::ERRORTYPE_NOERROR;
}

bool SheetImpl::writeError(int row, int col, libxl::ErrorType error, libxl::Format* format) {
    if (!validError(error)) return fail("unknown error code " + std::to_string(static_cast<int>(error)));
    Cell* cell = place(row, col, format, CellKind::Error);
    if (!cell) return false;
    // The cast is lossless because validError has passed.
    cell->small = static_cast<std::uint8_t>(error);
    return ok();
}

const wchar_t* SheetImpl::readFormula(int row, int col, libxl::Format** format) {
    const Cell* cell = liveCell(row, col);
    storeFormat(format, cell);
    if (!cell || cell->kind != CellKind::Formula) {
        fail("the cell holds no formula");
        return nullptr;
    }
    ok();
    // The stored text is decoded through the sheet's own formulaRead_ buffer, so every call reuses
    // that buffer.
    return formulaTexts_.wide(formulas_[cell->id].text, formulaRead_);
}

// The const counterpart of readFormula: it decodes into the caller's buffer and records neither
// success nor failure.
const wchar_t* SheetImpl::formulaText(int row, int col, std::wstring& buffer) const {
    const Cell* cell = liveCell(row, col);
    if (!cell || cell->kind != CellKind::Formula) return nullptr;
    return formulaTexts_.wide(formulas_[cell->id].text, buffer);
}

// Every check (cell, text, length, parse, format) runs before anything changes. place repeats
// checkCell and resolveFormat with the same arguments, which have just passed, so its result is
// used without a null test.
bool SheetImpl::writeFormulaCell(int row, int col, const wchar_t* expr, libxl::Format* format,
                                 const FormulaEntry& result, FormulaText check) {
    if (!checkCell(row, col)) return false;
    if (!expr) return fail("formula is missing");
    std::wstring text(expr);
    // A leading = is dropped, so "=A1+1" and "A1+1" are stored alike, and "=" alone counts as
    // empty.
    if (!text.empty() && text[0] == L'=') text.erase(0, 1);
    if (text.empty()) return fail("formula is empty");
    if (text.size() > formula::kMaxFormulaChars)
        return fail("formula is longer than " + std::to_string(formula::kMaxFormulaChars) + " characters");
    std::string reason;
    const bool parses = book_->formulaChecks().check(text, check == FormulaText::AsRead, reason);
    if (!parses) return fail(reason.empty() ? "formula does not parse" : reason);
    FormatIndex index;
    if (!resolveFormat(format, index)) return false;
    FormulaEntry entry = result;
    entry.text = formulaTexts_.store(text);
    // The new slot is taken before place releases the old cell, so a cell overwriting its own
    // formula gets a new index. The old formula's array range is dropped with its old index.
    std::uint32_t id = newFormula(entry);
    Cell* cell = place(row, col, format, CellKind::Formula);
    cell->id = id;
    return ok();
}

bool SheetImpl::writeFormula(int row, int col, const wchar_t* expr, libxl::Format* format) {
    // Writes no cached result: the entry keeps FormulaEntry's defaults.
    return writeFormulaCell(row, col, expr, format, FormulaEntry{});
}

bool SheetImpl::writeFormulaNum(int row, int col, const wchar_t* expr, double value, libxl::Format* format) {
    if (!std::isfinite(value)) return fail("a formula result cannot be NaN or infinity");
    FormulaEntry result;
    result.resultType = libxl::CELLTYPE_NUMBER;
    result.number = value;
    return writeFormulaCell(row, col, expr, format, result);
}

bool SheetImpl::writeFormulaStr(int row, int col, const wchar_t* expr, const wchar_t* value,
                                libxl::Format* format) {
    std::size_t length;
    // The result text is checked and interned before the formula itself is checked.
    if (!checkText(value, length)) return false;
    FormulaEntry result;
    result.resultType = libxl::CELLTYPE_STRING;
    result.string = pool().intern(std::wstring_view(value, length));
    return writeFormulaCell(row, col, expr, format, result);
}

bool SheetImpl::writeFormulaBool(int row, int col, const wchar_t* expr, bool value, libxl::Format* format) {
    FormulaEntry result;
    result.resultType = libxl::CELLTYPE_BOOLEAN;
    result.small = value ? 1 : 0;
    return writeFormulaCell(row, col, expr, format, result);
}

bool SheetImpl::writeFormulaError(int row, int col, const wchar_t* expr, libxl::ErrorType error,
                                  libxl::Format* format) {
    if (!validError(error)) return fail("unknown error code " + std::to_string(static_cast<int>(error)));
    FormulaEntry result;
    result.resultType = libxl::CELLTYPE_ERROR;
    result.small = static_cast<std::uint8_t>(error);
    return writeFormulaCell(row, col, expr, format, result);
}

// ---- comments ----------------------------------------------------------------

const wchar_t* SheetImpl::readComment(int row, int col) {
    // Comments live in their own table keyed by row and column, apart from the cell store, so a
    // comment can sit on a position with no cell.
    if (!alive_) return nullptr;
    const CommentEntry* found = comments_.find({row, col});
    return found ? pool().text(found->text) : nullptr;
}

bool SheetImpl::writeComment(int row, int col, const wchar_t* value, const wchar_t* author, int width,
                             int height) {
    std::size_t length;
    if (!checkCell(row, col) || !checkText(value, length) || !checkCommentBox(author, width, height))
        return false;
    // The text and author are interned only after the cell, the text and the box have all passed.
    putComment(row, col, pool().intern(std::wstring_view(value, length)), author, width, height);
    return ok();
}

// A null author is allowed and kept as no author. Both sides must lie from 1 to 10000 pixels, so a
// width of 0 or 10001 fails.
bool SheetImpl::checkCommentBox(const wchar_t* author, int width, int height) const {
    if (author) {
        std::string tooLong = lengthReason(author, "comment author", 255, book_->limits());
        if (!tooLong.empty()) return fail(tooLong);
    }
    if (width <= 0 || height <= 0 || width > 10000 || height > 10000) {
        return fail("comment box size must be 1-10000 pixels");
    }
    return true;
}

void SheetImpl::putComment(int row, int col, StringPool::Id text, const wchar_t* author, int width,
                           int height) {
    CommentEntry entry;
    entry.text = text;
    // hasAuthor tells a null author apart from any interned string, the empty one included.
    entry.hasAuthor = author != nullptr;
    if (author) entry.author = pool().intern(author);
    entry.width = width;
    entry.height = height;
    comments_.set({row, col}, std::move(entry));
}

void SheetImpl::removeComment(int row, int col) {
    if (alive_) comments_.erase({row, col});
}

int SheetImpl::commentSize() const {
    return static_cast<int>(comments_.size());
}

const wchar_t* SheetImpl::comment(int index, int* row, int* col, const wchar_t** author, int* width,
                                  int* height) {
    // The index runs from 0 to commentSize()-1 in the table's own order.
    if (!alive_ || index < 0 || index >= static_cast<int>(comments_.size())) {
        fail("comment index out of range");
        return nullptr;
    }
    const auto& [cell, entry] = comments_.at(static_cast<std::size_t>(index));
    // Each out-pointer is filled only when it is not null.
    if (row) *row = cell.first;
    if (col) *col = cell.second;
    if (author) *author = entry.hasAuthor ? pool().text(entry.author) : nullptr;
    if (width) *width = entry.width;
    if (height) *height = entry.height;
    return pool().text(entry.text);
}

// ---- formats, clearing and the walk -------------------------------------------

libxl::Format* SheetImpl::cellFormat(int row, int col) const {
    const Cell* cell = liveCell(row, col);
    return cell ? formatPtr(cell->format) : nullptr;
}

// Unlike place, this keeps the cell's kind and value.
bool SheetImpl::setCellFormat(int row, int col, libxl::Format* format) {
    FormatIndex index;
    if (!checkCell(row, col) || !resolveFormat(format, index)) return false;
    Cell* cell = cells_.find(row, col);
    if (!cell) {
        // A null format on a position with no cell creates nothing. On an existing cell, it stores
        // the index resolveFormat gave for null.
        if (!format) return ok();
        cell = &cells_.put(row, col);
    }
    cell->format = index;
    return ok();
}

void SheetImpl::clear(int rowFirst, int rowLast, int colFirst, int colLast) {
    if (!alive_) return;
    // The bounds are inclusive, so clear(0, 0, 0, 0) empties A1 and removes its comment.
    if (rowFirst > rowLast || colFirst > colLast) {
        fail("first row or column is after the last");
        return;
    }
    // Each erased cell goes through releaseCell, so formula slots return to the free list and
    // their array ranges go with them.
    cells_.erase(rowFirst, rowLast, colFirst, colLast, [this](int, const Cell& c) { releaseCell(c); });
    comments_.eraseIf([&](const CommentTable::Key& cell) {
        return cell.first >= rowFirst && cell.first <= rowLast && cell.second >= colFirst &&
               cell.second <= colLast;
    });
    ok();
}

// A dead sheet answers -1 to both walk steps.
int SheetImpl::nextRow(int row) const {
    return alive_ ? cells_.nextRow(row) : -1;
}

int SheetImpl::nextCol(int row, int col) const {
    return alive_ ? cells_.nextCol(row, col) : -1;
}

// A dead sheet reports 0 for all four bounds of the used range.
int SheetImpl::firstRow() const {
    return alive_ ? cells_.usedRange().firstRow : 0;
}
int SheetImpl::lastRow() const {
    return alive_ ? cells_.usedRange().lastRow : 0;
}
int SheetImpl::firstCol() const {
    return alive_ ? cells_.usedRange().firstCol : 0;
}
int SheetImpl::lastCol() const {
    return alive_ ? cells_.usedRange().lastCol : 0;
}

}  // namespace kit::model
