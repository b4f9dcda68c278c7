/*
 * Runs list operations on a shared listData, which holds a column vector and rows that are vectors
 * of cells. Adding a column widens every existing row, and insertRow builds each new row from the
 * column types. Cells are reached through the bounds-checked cell() helper, either as copies or as
 * views.
 */
#include "extqlist.h"

EXTqlist::EXTqlist() : mData(std::make_shared<listData>()) {}

// A null data is replaced by a fresh list, so mData is never null.
EXTqlist::EXTqlist(std::shared_ptr<listData> data) : mData(data ? data : std::make_shared<listData>()) {}

qlong EXTqlist::addCol(ffttype type, qshort subtype, qlong maxLen, const strxxx& name) {
    return addCol(type, subtype, maxLen, std::u32string(name.chars(), name.chars() + name.length()));
}

// Each existing row gains a cell of the column's type, so row widths keep matching the column
// count. Adding to a two-column list answers 3.
qlong EXTqlist::addCol(ffttype type, qshort subtype, qlong maxLen, const std::u32string& name) {
    listColumn col;
    col.type = type;
    col.subtype = subtype;
    col.maxLen = maxLen;
    col.name = name;
    mData->cols.push_back(col);
    for (auto& row : mData->rows) {
        row.emplace_back();
        row.back().reset(type, subtype);
    }
    return colCnt();
}

bool EXTqlist::getCol(qlong col, strxxx& out) const {
    std::u32string name;
    if (!getCol(col, name)) return false;
    out.set(name.data(), qlong(name.size()));
    return true;
}

bool EXTqlist::getCol(qlong col, std::u32string& out) const {
    if (col < 1 || col > colCnt()) return false;
    out = mData->cols[col - 1].name;
    return true;
}

bool EXTqlist::getColType(qlong col, ffttype& type, qshort& subtype, qlong& maxLen) const {
    if (col < 1 || col > colCnt()) return false;
    const listColumn& c = mData->cols[col - 1];
    type = c.type;
    subtype = c.subtype;
    maxLen = c.maxLen;
    return true;
}

// Valid numbers run from 0 to rowCnt()+1, and both 0 and rowCnt()+1 append. With 3 rows, 2 inserts
// before row 2 and answers 2, 4 answers 4, and 5 answers 0.
qlong EXTqlist::insertRow(qlong rowNum, void*, qlong) {
    if (rowNum < 0 || rowNum > rowCnt() + 1) return 0;
    std::vector<fldvalData> row;
    row.reserve(mData->cols.size());
    for (const listColumn& c : mData->cols) row.emplace_back(c.type, c.subtype);
    if (rowNum == 0 || rowNum == rowCnt() + 1) {
        mData->rows.push_back(std::move(row));
        return rowCnt();
    }
    mData->rows.insert(mData->rows.begin() + (rowNum - 1), std::move(row));
    return rowNum;
}

// Columns go too, and the current row returns to 0.
void EXTqlist::clear() {
    mData->rows.clear();
    mData->cols.clear();
    mData->currentRow = 0;
}

// Copies through a temporary read-only view. Assignment writes only into a writable out, so a
// read-only out keeps its value while true is still answered.
bool EXTqlist::getColVal(qlong row, qlong col, EXTfldval& out) const {
    fldvalData* c = cell(row, col);
    if (!c) return false;
    EXTfldval view(c);
    out = view;
    return true;
}

bool EXTqlist::getColValRef(qlong row, qlong col, EXTfldval& out, qbool canWrite) {
    fldvalData* c = cell(row, col);
    if (!c) return false;
    out.setFldVal(c);
    out.setReadOnly(canWrite == 0);
    return true;
}

bool EXTqlist::getRowValRefs(qlong row, std::vector<EXTfldval>& views, qbool canWrite) {
    if (row < 1 || row > rowCnt()) return false;
    std::vector<fldvalData>& cells = mData->rows[std::size_t(row - 1)];
    // Views are resized only when counts differ, so they are reused across rows of the same list.
    if (views.size() != cells.size()) views.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        views[i].setFldVal(&cells[i]);
        views[i].setReadOnly(canWrite == 0);
    }
    return true;
}

// Writes even when in is read-only, and fldvalData's copy duplicates any list the value holds.
bool EXTqlist::setColVal(qlong row, qlong col, const EXTfldval& in) {
    fldvalData* c = cell(row, col);
    if (!c) return false;
    *c = *in.getFldVal();
    return true;
}
