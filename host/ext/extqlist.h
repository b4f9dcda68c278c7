// EXTqlist: the host's list: typed, named columns and rows of values. Rows
// and columns are numbered from 1. Copies of a list object share one list.
#pragma once
#include <memory>
#include <string>

#include "extfldval.h"
#include "fldvaldata.h"

class EXTqlist {
public:
    EXTqlist();
    explicit EXTqlist(std::shared_ptr<listData> data);

    qlong rowCnt() const;
    qlong colCnt() const;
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
    // Replaces the cell's value by a copy of in.
    bool setColVal(qlong row, qlong col, const EXTfldval& in);

    const std::shared_ptr<listData>& data() const { return mData; }

private:
    fldvalData* cell(qlong row, qlong col) const;

    std::shared_ptr<listData> mData;
};
