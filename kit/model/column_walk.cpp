/*
 * Measures and walks a sheet's columns in pixels a run at a time. runEnd finds, by binary search
 * over the sheet's column entries, where the run holding a column ends; walkColumns and columnsPx
 * then count one column's width over that whole run.
 */
#include "model/column_walk.h"

#include <algorithm>

namespace kit::model {

namespace {

// The last column of the run holding col, the sheet's columns ending at lastCol.
int runEnd(const libxl::Sheet& sheet, int col, int lastCol) {
    // The search relies on the entries being ordered by first column; low ends at the first entry
    // starting past col.
    int low = 0, high = sheet.colInfoSize();  // the first span starting past col
    while (low < high) {
        int middle = low + (high - low) / 2, first = 0;
        sheet.colInfo(middle, &first, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (first <= col) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    int last = -1;
    if (low > 0) sheet.colInfo(low - 1, nullptr, &last, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (last >= col) return std::min(last, lastCol);
    // Col lies in a gap, which runs up to the next entry's first column or, with none, to lastCol.
    int next = lastCol + 1;
    if (low < sheet.colInfoSize())
        sheet.colInfo(low, &next, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return std::min(next - 1, lastCol);
}

}  // namespace

ColumnReach walkColumns(const libxl::Sheet& sheet, int col, long long remaining, int lastCol) {
    while (col < lastCol) {
        const int size = sheet.colWidthPx(col);
        // A negative width stops the walk, as does a column the pixels left cannot cover whole.
        if (size < 0 || remaining < size) break;
        const long long run = runEnd(sheet, col, lastCol - 1) - col + 1;
        // With width 64, 200 pixels left and a run of 10, 3 columns are taken and 8 pixels remain;
        // a zero width takes the whole run.
        const long long taken = size == 0 ? run : std::min(run, remaining / size);
        remaining -= taken * size;
        col += static_cast<int>(taken);
    }
    return {col, remaining};
}

long long columnsPx(const libxl::Sheet& sheet, int first, int end) {
    long long px = 0;
    for (int col = first; col < end;) {
        const int size = sheet.colWidthPx(col);
        // A negative width ends the sum at the columns counted so far.
        if (size < 0) break;
        const int last = runEnd(sheet, col, end - 1);
        px += static_cast<long long>(size) * (last - col + 1);
        col = last + 1;
    }
    return px;
}

}  // namespace kit::model
