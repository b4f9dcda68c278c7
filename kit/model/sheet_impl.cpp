/*
 * Implements the address checks, naming, visibility, limit test and whole-sheet copy of a
 * libxl::Sheet whose storage and errors belong to its BookImpl. Every refusal goes through fail,
 * which hands the reason to the book and answers false, and every check first refuses a discarded
 * sheet. Formats are kept as book format indexes and turned back into pointers through the book.
 * copyFrom rebuilds cells, formulas, comments and settings from another sheet, re-interning
 * strings when the pools differ and moving day numbers between date systems.
 */
#include "model/sheet_impl.h"

#include <cwchar>

#include "model/book_impl.h"
#include "model/date_serial.h"
#include "model/name_rules.h"
#include "text/utf.h"

namespace kit::model {

// The limits are kept as unsigned so checkCell's inline path rejects both negative and too-large
// addresses with a single comparison each.
SheetImpl::SheetImpl(BookImpl* book, std::wstring name)
    : book_(book),
      maxRows_(static_cast<unsigned>(book->limits().maxRows)),
      maxCols_(static_cast<unsigned>(book->limits().maxCols)),
      name_(std::move(name)) {}

SheetImpl::~SheetImpl() = default;

// Only content is freed: name, state, print, view and protection settings stay, while alive_ false
// makes every later check refuse.
void SheetImpl::discard() {
    alive_ = false;
    cells_.clearAll();
    formulas_ = {};
    freeFormulas_ = {};
    arrays_ = {};
    comments_.clear();
    merges_.clear();
    horBreaks_.clear();
    verBreaks_.clear();
    cols_.clear();
    rows_.clear();
    pictures_ = {};
}

bool SheetImpl::fail(const std::string& reason) const {
    return book_->fail(reason);
}

bool SheetImpl::fail(const char* literalReason) const {
    return book_->fail(literalReason);
}

bool SheetImpl::checkRow(int row) const {
    if (!alive_) return fail("sheet no longer belongs to the book");
    // Compares signed against the book's limits; with maxRows 65536 the message reads "outside
    // 0-65535".
    if (row < 0 || row >= book_->limits().maxRows) {
        return fail("row " + std::to_string(row) + " is outside 0-" +
                    std::to_string(book_->limits().maxRows - 1));
    }
    return true;
}

bool SheetImpl::checkCol(int col) const {
    if (!alive_) return fail("sheet no longer belongs to the book");
    if (col < 0 || col >= book_->limits().maxCols) {
        return fail("column " + std::to_string(col) + " is outside 0-" +
                    std::to_string(book_->limits().maxCols - 1));
    }
    return true;
}

bool SheetImpl::checkRange(int rowFirst, int rowLast, int colFirst, int colLast) const {
    // Both corners go through checkCell, so a dead sheet or an out-of-range corner is refused
    // before the order test.
    if (!checkCell(rowFirst, colFirst) || !checkCell(rowLast, colLast)) return false;
    if (rowFirst > rowLast || colFirst > colLast) return fail("first row or column is after the last");
    return true;
}

bool SheetImpl::resolveFormat(libxl::Format* format, FormatIndex& index) const {
    index = kNoFormat;
    // A null format is valid and yields kNoFormat; otherwise the answer is whether the book knows
    // the format.
    return !format || book_->formatIndexOf(format, index);
}

libxl::Format* SheetImpl::formatPtr(FormatIndex index) const {
    return index == kNoFormat ? nullptr : book_->formatAt(index);
}

const StringPool& SheetImpl::pool() const {
    return book_->pool();
}
StringPool& SheetImpl::pool() {
    return book_->pool();
}

const wchar_t* SheetImpl::name() const {
    return name_.c_str();
}

bool SheetImpl::setName(const wchar_t* name) {
    if (!alive_) return fail("sheet no longer belongs to the book");
    if (!name) return fail("sheet name is missing");
    std::wstring text = validText(name);
    std::string reason = checkSheetName(text, book_->limits());
    if (!reason.empty()) return fail(reason);
    if (book_->sheetNameTaken(text, this)) return fail("a sheet with this name already exists");
    // Formulas and names are rewritten while name_ still holds the old name, and only after the
    // name is checked and known to be unused by another sheet.
    followSheetName(name_, text);
    book_->sheetRenamed(name_, text);
    name_ = std::move(text);
    return ok();
}

libxl::SheetState SheetImpl::hidden() const {
    return state_;
}

bool SheetImpl::setHidden(libxl::SheetState state) {
    if (!alive_) return fail("sheet no longer belongs to the book");
    // Relies on the sheet states being consecutive from visible to very hidden.
    if (state < libxl::SHEETSTATE_VISIBLE || state > libxl::SHEETSTATE_VERYHIDDEN) {
        return fail("unknown sheet state");
    }
    state_ = state;
    return ok();
}

bool SheetImpl::fitsLimits(const Limits& limits) const {
    auto fits = [&](int row, int col) { return row < limits.maxRows && col < limits.maxCols; };
    UsedRange used = cells_.usedRange();
    // The used range's last row and column are one past the last cell, hence the minus one; a cell
    // at row 65535 gives lastRow 65536 and fits a 65536-row limit. An empty sheet's range is
    // skipped.
    if (cells_.cellCount() > 0 && !fits(used.lastRow - 1, used.lastCol - 1)) return false;
    for (std::size_t i = 0; i < comments_.size(); ++i) {
        if (!fits(comments_.at(i).first.first, comments_.at(i).first.second)) return false;
    }
    for (std::size_t i = 0; i < merges_.size(); ++i) {
        if (!fits(merges_.at(i).rowLast, merges_.at(i).colLast)) return false;
    }
    for (const auto& array : arrays_) {
        if (!fits(array.second.rowLast, array.second.colLast)) return false;
    }
    // Column settings past the last column are clipped by the copy (a whole-row
    // column style reaches the largest sheet's last column).
    if (!rows_.empty() && rows_.rbegin()->first >= limits.maxRows) return false;
    for (const PicturePlacement& p : pictures_) {
        if (!fits(p.row, p.col)) return false;
    }
    if (!horBreaks_.empty() && *horBreaks_.rbegin() >= limits.maxRows) return false;
    if (!verBreaks_.empty() && *verBreaks_.rbegin() >= limits.maxCols) return false;
    if (print_.hasPrintArea && !fits(print_.printArea.rowLast, print_.printArea.colLast)) return false;
    if (print_.hasRepeatRows && print_.repeatRowLast >= limits.maxRows) return false;
    if (print_.hasRepeatCols && print_.repeatColLast >= limits.maxCols) return false;
    return fits(view_.splitRow, view_.splitCol);
}

void SheetImpl::copyFrom(const SheetImpl& source, const std::vector<FormatIndex>& formatMap) {
    auto mapped = [&](FormatIndex index) {
        // A source index outside formatMap also falls back to no format.
        return index == kNoFormat || index >= formatMap.size() ? kNoFormat : formatMap[index];
    };
    // With a shared pool, string ids are reused as they are; otherwise each string is interned
    // again into this book's pool.
    const bool samePool = &source.pool() == &pool();
    const bool from1904 = source.book()->isDate1904(), to1904 = book_->isDate1904();
    std::wstring text;
    source.cells_.forEach([&](int row, const Cell& from) {
        Cell& to = cells_.put(row, from.col);
        to = from;
        to.format = mapped(from.format);
        // Day numbers are found only when the two books' date systems differ; dayNumber is null
        // for cells that do not show a day.
        const double* day = from1904 != to1904 ? source.dayNumber(from) : nullptr;
        double dayMoved = day ? *day : 0;
        if (day) moveDateSystem(dayMoved, from1904, to1904);
        if (day && from.kind == CellKind::Number) to.number = dayMoved;
        if (from.kind == CellKind::String && !samePool) {
            to.id = pool().intern(source.pool().view(from.id));
        } else if (from.kind == CellKind::Formula) {
            // The entry is copied, but its text is re-stored in this sheet's FormulaTexts and it
            // gets a fresh index, so the array range must be keyed by the new index.
            FormulaEntry entry = source.formulas_[from.id];
            if (day) entry.number = dayMoved;
            entry.text = formulaTexts_.store(source.formulaTexts_.wide(entry.text, text));
            if (!samePool) {
                if (entry.resultType == libxl::CELLTYPE_STRING) {
                    entry.string = pool().intern(source.pool().view(entry.string));
                }
            }
            to.id = newFormula(entry);
            auto array = source.arrays_.find(from.id);
            if (array != source.arrays_.end()) arrays_[to.id] = array->second;
        }
    });
    // Comments are copied whole, then their text and author ids re-interned when the pools differ.
    comments_ = source.comments_;
    if (!samePool) {
        comments_.forEachEntry([&](CommentEntry& entry) {
            entry.text = pool().intern(source.pool().view(entry.text));
            if (entry.hasAuthor) entry.author = pool().intern(source.pool().view(entry.author));
        });
    }
    merges_ = source.merges_;
    horBreaks_ = source.horBreaks_;
    verBreaks_ = source.verBreaks_;
    // Column settings are clipped to this book's column count, mapping each format on the way.
    cols_ = source.cols_.clipped(static_cast<int>(maxCols_),
                                 [&](ColSettings& settings) { settings.format = mapped(settings.format); });
    // Rows are copied unclipped; fitsLimits already rejects rows past the limit.
    rows_ = source.rows_;
    for (auto& [row, settings] : rows_) settings.format = mapped(settings.format);
    pictures_ = source.pictures_;
    print_ = source.print_;
    view_ = source.view_;
    protection_ = source.protection_;
    state_ = source.state_;
}

}  // namespace kit::model
