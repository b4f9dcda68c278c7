// EXTqlist: the host's list: typed, named columns and rows of values. Rows
// and columns are numbered from 1. Copies of a list object share one list.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "extfldval.h"
#include "fldvaldata.h"

class EXTqlist {
public:
    EXTqlist();
    explicit EXTqlist(std::shared_ptr<listData> data);

    qlong rowCnt() const { return qlong(mData->rows.size()); }
    qlong colCnt() const { return qlong(mData->cols.size()); }
    // Appends a column; answers its number.
    qlong addCol(ffttype type, qshort subtype, qlong maxLen, const strxxx& name);
    qlong addCol(ffttype type, qshort subtype, qlong maxLen, const std::u32string& name);
    // The column's name into out; false for a column that does not exist.
    bool getCol(qlong col, strxxx& out) const;
    bool getCol(qlong col, std::u32string& out) const;
    bool getColType(qlong col, ffttype& type, qshort& subtype, qlong& maxLen) const;
    // rowNum 0 appends; otherwise inserts before that row (1 to rowCnt()+1).
    // Answers the new row's number, 0 when none was added.
    qlong insertRow(qlong rowNum = 0, void* unused1 = nullptr, qlong unused2 = 0);
    void clear();
    // A copy of the cell's value; false for a cell that does not exist.
    bool getColVal(qlong row, qlong col, EXTfldval& out) const;
    // out becomes a view of the cell (writable when canWrite is set); it stays
    // valid while the list lives and no column or earlier row is added.
    bool getColValRef(qlong row, qlong col, EXTfldval& out, qbool canWrite);
    // getColValRef for every cell of one row at once: views[c - 1] becomes the
    // view of column c (views is resized to the column count). False for a
    // row that does not exist.
    bool getRowValRefs(qlong row, std::vector<EXTfldval>& views, qbool canWrite);
    // Replaces the cell's value by a copy of in.
    bool setColVal(qlong row, qlong col, const EXTfldval& in);

    // Shows visit(row, cell) each cell of column col, row 1 first, as a
    // read-only view. Cells further down are fetched early: each step of a
    // walk down a column lands in another row.
    template <class Visit>
    void forEachInColumn(qlong col, Visit&& visit) const;

    const std::shared_ptr<listData>& data() const { return mData; }

private:
    // Inline: list transfer asks for every cell of long lists.
    fldvalData* cell(qlong row, qlong col) const {
        if (row < 1 || row > rowCnt() || col < 1 || col > colCnt()) return nullptr;
        std::vector<fldvalData>& cells = mData->rows[std::size_t(row - 1)];
        if (qlong(cells.size()) < col) return nullptr;
        return &cells[std::size_t(col - 1)];
    }

    std::shared_ptr<listData> mData;
};

template <class Visit>
void EXTqlist::forEachInColumn(qlong col, Visit&& visit) const {
    if (col < 1 || col > colCnt()) return;
    const std::size_t at = std::size_t(col - 1);
    // Two steps ahead: the cell eight rows on, then the text of the cell four
    // rows on, by then in the cache.
    constexpr qlong kCellAhead = 8, kTextAhead = 4;
    auto& rows = mData->rows;
    const qlong count = rowCnt();
    auto cellAhead = rows.begin() + std::min(count, kCellAhead);
    auto textAhead = rows.begin() + std::min(count, kTextAhead);
    EXTfldval view(nullptr);
    qlong row = 0;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        ++row;
        if (cellAhead != rows.end()) {
            if (cellAhead->size() > at) __builtin_prefetch(cellAhead->data() + at);
            ++cellAhead;
        }
        if (textAhead != rows.end()) {
            if (textAhead->size() > at) __builtin_prefetch((*textAhead)[at].text.data());
            ++textAhead;
        }
        if (it->size() <= at) continue;
        view.setFldVal(&(*it)[at]);
        visit(row, static_cast<const EXTfldval&>(view));
    }
}
