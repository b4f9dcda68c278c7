// Inserting and removing rows and columns. Everything anchored to a line
// follows it, and so do the references of every formula of the book; those
// references also follow the sheet's name.
#include <algorithm>
#include <unordered_map>

#include "formula/adjust_references.h"
#include "model/book_impl.h"
#include "model/sheet_impl.h"
#include "model/span_shift.h"

namespace kit::model {

namespace {

// Builds a new map because keys change. Entries for which shiftLine reports false are left out;
// the others land under their shifted line.
template <class Settings>
std::map<int, Settings> shiftMap(const std::map<int, Settings>& from, int at, int count, bool insert,
                                 int limit) {
    std::map<int, Settings> moved;
    for (auto& [line, settings] : from) {
        int to = line;
        if (shiftLine(to, at, count, insert, limit)) moved.emplace(to, settings);
    }
    return moved;
}

// Same rule for sets of lines such as page breaks: a line that shiftLine rejects is left out of
// the result.
std::set<int> shiftSet(const std::set<int>& from, int at, int count, bool insert, int limit) {
    std::set<int> moved;
    for (int line : from) {
        int to = line;
        if (shiftLine(to, at, count, insert, limit)) moved.insert(to);
    }
    return moved;
}

}  // namespace

bool SheetImpl::moveRowsAndCols(bool rows, int at, int last, bool insert, bool updateNames) {
    if (rows ? !checkRow(at) || !checkRow(last) : !checkCol(at) || !checkCol(last)) return false;
    if (at > last) return fail(rows ? "first row is after the last" : "first column is after the last");
    const int count = last - at + 1;
    const int limit = rows ? book_->limits().maxRows : book_->limits().maxCols;
    // Inserting is refused before any change when cells_.nextRow(limit - count - 1) finds a row,
    // because a cell there would be pushed past the last row.
    if (insert && rows && cells_.nextRow(limit - count - 1) >= 0)
        return fail("cells would be pushed past the last row");
    // Columns use the used range's last column instead. The check is skipped on a sheet with no
    // cells, whose used range would mean nothing.
    if (insert && !rows && cells_.cellCount() > 0 && cells_.usedRange().lastCol > limit - count)
        return fail("cells would be pushed past the last column");
    // Every cell that the cell store drops during the shift goes through releaseCell.
    auto onRemove = [this](int, const Cell& c) { releaseCell(c); };
    if (rows) {
        if (insert) {
            cells_.insertRows(at, count, limit, onRemove);
        } else {
            cells_.removeRows(at, count, onRemove);
        }
        // Row settings and horizontal breaks move with their lines after the cells, so both stay
        // keyed to the same rows.
        rows_ = shiftMap(rows_, at, count, insert, limit);
        horBreaks_ = shiftSet(horBreaks_, at, count, insert, limit);
    } else {
        if (insert) {
            cells_.insertCols(at, count, limit, onRemove);
        } else {
            cells_.removeCols(at, count, onRemove);
        }
        // cols_ shifts its spans in place through its own method instead of being rebuilt.
        cols_.shift(at, count, insert, limit);
        verBreaks_ = shiftSet(verBreaks_, at, count, insert, limit);
    }

    comments_.remap([&](CommentTable::Key& cell) {
        // Only the coordinate along the moved axis shifts. The lambda returns false for a comment
        // whose line shiftLine rejects.
        return shiftLine(rows ? cell.first : cell.second, at, count, insert, limit);
    });

    // shiftRange moves only the span along the moved axis and passes on shiftSpan's answer about
    // whether the range survives.
    auto shiftRange = [&](CellRange& r) {
        return rows ? shiftSpan(r.rowFirst, r.rowLast, at, count, insert, limit)
                    : shiftSpan(r.colFirst, r.colLast, at, count, insert, limit);
    };
    // A merge that shrinks to one cell is no merge any more.
    merges_.remap(
        [&](CellRange& m) { return shiftRange(m) && !(m.rowFirst == m.rowLast && m.colFirst == m.colLast); });
    // Array formula ranges follow the same shiftRange rule as merges.
    shiftArrayFormulas(shiftRange);

    std::vector<PicturePlacement> pictures;
    // Pictures are copied into a new vector, keeping only those whose anchor line survives the
    // shift.
    for (PicturePlacement p : pictures_) {
        if (shiftLine(rows ? p.row : p.col, at, count, insert, limit)) pictures.push_back(p);
    }
    pictures_ = std::move(pictures);

    // The print area and the repeat spans lose their flag when shiftSpan reports false. Repeat
    // rows react only to row moves and repeat columns only to column moves.
    if (print_.hasPrintArea) print_.hasPrintArea = shiftRange(print_.printArea);
    if (rows && print_.hasRepeatRows) {
        print_.hasRepeatRows =
            shiftSpan(print_.repeatRowFirst, print_.repeatRowLast, at, count, insert, limit);
    }
    if (!rows && print_.hasRepeatCols) {
        print_.hasRepeatCols =
            shiftSpan(print_.repeatColFirst, print_.repeatColLast, at, count, insert, limit);
    }

    // Formula references on every sheet follow the move, and names' formulas do too when
    // updateNames is set.
    moveFormulaReferences(rows, at, count, insert, updateNames);

    // Names owned by this sheet whose range shiftSpan rejects are erased. With updateNames false,
    // names keep their old coordinates.
    if (updateNames)
        book_->eraseNamesIf([&](DefinedName& n) { return n.sheet == this && !shiftRange(n.range); });
    return ok();
}

void SheetImpl::rewriteFormulas(const std::function<bool(std::wstring_view)>& mayChange,
                                const std::function<bool(const std::wstring&, std::wstring&)>& rewrite) {
    if (!alive_ || formulas_.empty()) return;
    // Ids on the free list mark slots holding no formula, and those slots are skipped.
    std::vector<bool> unused(formulas_.size());
    for (std::uint32_t id : freeFormulas_) {
        if (id < unused.size()) unused[id] = true;
    }
    // done maps an old text handle to its result, so a text shared by many formulas is rewritten
    // once and later formulas just take the handle.
    std::unordered_map<FormulaTexts::Handle, FormulaTexts::Handle> done;
    std::wstring wide, text, changed;
    for (std::size_t i = 0; i < formulas_.size(); ++i) {
        if (unused[i]) continue;
        FormulaEntry& formula = formulas_[i];
        auto known = done.find(formula.text);
        if (known != done.end()) {
            formula.text = known->second;
            continue;
        }
        std::wstring_view view(formulaTexts_.wide(formula.text, wide));
        // mayChange is a cheap filter. A rejected text keeps its handle and is not recorded in
        // done, so the next formula with the same handle is filtered again.
        if (!mayChange(view)) continue;
        text.assign(view);
        if (done.empty()) done.reserve(formulas_.size() - i);
        // A rewrite that reports no change keeps the old handle instead of storing a copy.
        FormulaTexts::Handle to = rewrite(text, changed) ? formulaTexts_.store(changed) : formula.text;
        done.emplace(formula.text, to);
        formula.text = to;
    }
}

void SheetImpl::moveFormulaReferences(bool rows, int at, int count, bool insert, bool names) {
    kit::formula::LineShift shift;
    shift.rows = rows;
    shift.insert = insert;
    shift.at = at;
    shift.count = count;
    shift.limit = rows ? book_->limits().maxRows : book_->limits().maxCols;
    for (int i = 0; i < book_->sheetCount(); ++i) {
        SheetImpl* sheet = book_->sheetAt(i);
        if (!sheet) continue;
        const bool onSheet = sheet == this;
        // On this sheet, unqualified references point here, so every formula is examined. Other
        // sheets are examined only for texts that may name this sheet.
        auto mayChange = [&](std::wstring_view text) {
            return onSheet || kit::formula::mayNameSheet(text, name_);
        };
        sheet->rewriteFormulas(mayChange, [&](const std::wstring& text, std::wstring& out) {
            return kit::formula::adjustReferences(text, shift, name_, onSheet, out);
        });
    }
    // A name's formula names its sheets: it follows only references qualified with this one.
    if (names) {
        book_->rewriteNameFormulas([&](const std::wstring& text, std::wstring& out) {
            // onSheet is false here, so only references qualified with this sheet's name move.
            return kit::formula::mayNameSheet(text, name_) &&
                   kit::formula::adjustReferences(text, shift, name_, false, out);
        });
    }
}

void SheetImpl::followSheetName(const std::wstring& from, const std::wstring& to) {
    for (int i = 0; i < book_->sheetCount(); ++i) {
        SheetImpl* sheet = book_->sheetAt(i);
        if (!sheet || (to.empty() && sheet == this)) continue;  // a deleted sheet's own formulas go with it
        auto mayChange = [&](std::wstring_view text) { return kit::formula::mayNameSheet(text, from); };
        sheet->rewriteFormulas(mayChange, [&](const std::wstring& text, std::wstring& out) {
            // An empty target name means the sheet is going away, so references to it are dropped
            // rather than renamed.
            return to.empty() ? kit::formula::dropSheetReferences(text, from, out)
                              : kit::formula::renameSheetReferences(text, from, to, out);
        });
    }
    book_->rewriteNameFormulas([&](const std::wstring& text, std::wstring& out) {
        // Name formulas are filtered by mayNameSheet before the same drop or rename is applied.
        if (!kit::formula::mayNameSheet(text, from)) return false;
        return to.empty() ? kit::formula::dropSheetReferences(text, from, out)
                          : kit::formula::renameSheetReferences(text, from, to, out);
    });
}

bool SheetImpl::insertRow(int rowFirst, int rowLast, bool updateNamedRanges) {
    // The four wrappers differ only in axis and direction. First and last are inclusive, so
    // rowFirst 3 with rowLast 5 moves 3 rows.
    return moveRowsAndCols(true, rowFirst, rowLast, true, updateNamedRanges);
}

bool SheetImpl::removeRow(int rowFirst, int rowLast, bool updateNamedRanges) {
    return moveRowsAndCols(true, rowFirst, rowLast, false, updateNamedRanges);
}

bool SheetImpl::insertCol(int colFirst, int colLast, bool updateNamedRanges) {
    return moveRowsAndCols(false, colFirst, colLast, true, updateNamedRanges);
}

bool SheetImpl::removeCol(int colFirst, int colLast, bool updateNamedRanges) {
    return moveRowsAndCols(false, colFirst, colLast, false, updateNamedRanges);
}

}  // namespace kit::model
