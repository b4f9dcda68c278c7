// Inserting and removing rows and columns. Everything anchored to a line
// follows it; formula texts are kept as written.
#include <algorithm>

#include "model/book_impl.h"
#include "model/sheet_impl.h"
#include "model/span_shift.h"

namespace kit::model {

namespace {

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

std::set<int> shiftSet(const std::set<int>& from, int at, int count, bool insert, int limit) {
    std::set<int> moved;
    for (int line : from) {
        int to = line;
        if (shiftLine(to, at, count, insert, limit)) moved.insert(to);
    }
    return moved;
}

}  // namespace

void SheetImpl::moveRowsAndCols(bool rows, int at, int count, bool insert, bool updateNames) {
    const int limit = rows ? book_->limits().maxRows : book_->limits().maxCols;
    auto onRemove = [this](int, const Cell& c) { releaseCell(c); };
    if (rows) {
        if (insert) {
            cells_.insertRows(at, count, limit, onRemove);
        } else {
            cells_.removeRows(at, count, onRemove);
        }
        rows_ = shiftMap(rows_, at, count, insert, limit);
        horBreaks_ = shiftSet(horBreaks_, at, count, insert, limit);
    } else {
        if (insert) {
            cells_.insertCols(at, count, limit, onRemove);
        } else {
            cells_.removeCols(at, count, onRemove);
        }
        cols_ = shiftMap(cols_, at, count, insert, limit);
        verBreaks_ = shiftSet(verBreaks_, at, count, insert, limit);
    }

    comments_.remap([&](CommentTable::Key& cell) {
        return shiftLine(rows ? cell.first : cell.second, at, count, insert, limit);
    });

    auto shiftRange = [&](CellRange& r) {
        return rows ? shiftSpan(r.rowFirst, r.rowLast, at, count, insert, limit)
                    : shiftSpan(r.colFirst, r.colLast, at, count, insert, limit);
    };
    // A merge that shrinks to one cell is no merge any more.
    merges_.remap(
        [&](CellRange& m) { return shiftRange(m) && !(m.rowFirst == m.rowLast && m.colFirst == m.colLast); });

    std::vector<PicturePlacement> pictures;
    for (PicturePlacement p : pictures_) {
        if (shiftLine(rows ? p.row : p.col, at, count, insert, limit)) pictures.push_back(p);
    }
    pictures_ = std::move(pictures);

    if (print_.hasPrintArea) print_.hasPrintArea = shiftRange(print_.printArea);
    if (rows && print_.hasRepeatRows) {
        print_.hasRepeatRows =
            shiftSpan(print_.repeatRowFirst, print_.repeatRowLast, at, count, insert, limit);
    }
    if (!rows && print_.hasRepeatCols) {
        print_.hasRepeatCols =
            shiftSpan(print_.repeatColFirst, print_.repeatColLast, at, count, insert, limit);
    }

    if (updateNames) {
        auto& names = book_->names();
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](DefinedName& n) { return n.sheet == this && !shiftRange(n.range); }),
                    names.end());
    }
}

bool SheetImpl::insertRow(int rowFirst, int rowLast, bool updateNamedRanges) {
    if (!checkRow(rowFirst) || !checkRow(rowLast)) return false;
    if (rowFirst > rowLast) return fail("first row is after the last");
    int count = rowLast - rowFirst + 1;
    int limit = book_->limits().maxRows;
    if (cells_.nextRow(limit - count - 1) >= 0) return fail("cells would be pushed past the last row");
    moveRowsAndCols(true, rowFirst, count, true, updateNamedRanges);
    return ok();
}

bool SheetImpl::removeRow(int rowFirst, int rowLast, bool updateNamedRanges) {
    if (!checkRow(rowFirst) || !checkRow(rowLast)) return false;
    if (rowFirst > rowLast) return fail("first row is after the last");
    moveRowsAndCols(true, rowFirst, rowLast - rowFirst + 1, false, updateNamedRanges);
    return ok();
}

bool SheetImpl::insertCol(int colFirst, int colLast, bool updateNamedRanges) {
    if (!checkCol(colFirst) || !checkCol(colLast)) return false;
    if (colFirst > colLast) return fail("first column is after the last");
    int count = colLast - colFirst + 1;
    int limit = book_->limits().maxCols;
    UsedRange used = cells_.usedRange();
    if (cells_.cellCount() > 0 && used.lastCol > limit - count) {
        return fail("cells would be pushed past the last column");
    }
    moveRowsAndCols(false, colFirst, count, true, updateNamedRanges);
    return ok();
}

bool SheetImpl::removeCol(int colFirst, int colLast, bool updateNamedRanges) {
    if (!checkCol(colFirst) || !checkCol(colLast)) return false;
    if (colFirst > colLast) return fail("first column is after the last");
    moveRowsAndCols(false, colFirst, colLast - colFirst + 1, false, updateNamedRanges);
    return ok();
}

}  // namespace kit::model
