// The storage behind a host value and a host list. Host values are value
// types: copying one copies its text, bytes and list rows.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "datestamptype.h"
#include "exttypes.h"
#include "objinst.h"

struct listData;

struct fldvalData {
    ffttype type = fftEmpty;
    qshort subtype = 0;
    std::u32string text;  // Character; the name of a Constant
    qreal num = 0;        // Number
    qshort dp = 0;        // decimal-places code of a Number
    qlong integer = 0;    // Integer; the value of a Constant; Boolean 2/1 (0 unknown)
    datestamptype date;
    std::vector<qbyte> binary;
    std::shared_ptr<listData> list;  // List and Row
    objinst* inst = nullptr;         // Object and Object reference

    fldvalData() = default;
    // An empty value of the given type.
    fldvalData(ffttype newType, qshort newSubtype) : type(newType), subtype(newSubtype) {}
    fldvalData(const fldvalData& other);
    fldvalData& operator=(const fldvalData& other);
    fldvalData(fldvalData&&) = default;
    fldvalData& operator=(fldvalData&&) = default;

    // Empties the value and gives it a type.
    void reset(ffttype newType = fftEmpty, qshort newSubtype = 0);
};

struct listColumn {
    ffttype type = fftCharacter;
    qshort subtype = 0;
    qlong maxLen = 0;
    std::u32string name;
};

struct listData {
    std::vector<listColumn> cols;
    // A row's cells, one per column. Rows sit in a deque so that appending a
    // row keeps views of earlier cells valid.
    std::deque<std::vector<fldvalData>> rows;
    qlong currentRow = 0;
};
