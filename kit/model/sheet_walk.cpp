/*
 * Measures and walks a sheet's columns or rows in runs of one size, not one line at a time.
 * columnRunEnd and rowRunEnd find where the run holding an index ends. walk spends a pixel budget
 * on whole runs, and sum totals the runs of a half-open range. The four public functions only bind
 * these to the sheet's column widths or row heights.
 */
#include "model/sheet_walk.h"

#include <algorithm>

namespace kit::model {

namespace {

// The last column of the run holding col, the sheet's columns ending at lastCol.
int columnRunEnd(const libxl::Sheet& sheet, int col, int lastCol) {
    // This is a binary search over the column spans, taken as sorted by first column and not
    // overlapping. low ends at the first span whose first column is past col, so span low - 1 is
    // the only one that could hold col.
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
    // Here col lies inside that span. With spans [2,5] and [10,20], col 3 gives 5, while col 7
    // falls in the gap and gives 9, the column before the next span.
    if (last >= col) return std::min(last, lastCol);
    int next = lastCol + 1;
    if (low < sheet.colInfoSize())
        sheet.colInfo(low, &next, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return std::min(next - 1, lastCol);
}

// A row with settings is a run of its own; the rows up to the next one with
// settings all have the default height.
int rowRunEnd(const libxl::Sheet& sheet, int row, int lastRow) {
    const int next = sheet.nextRowInfo(row - 1);
    if (next == row) return row;
    return next < 0 ? lastRow : std::min(next - 1, lastRow);
}

template <class SizeOf, class RunEnd>
WalkReach walk(int index, long long remaining, int last, SizeOf sizeOf, RunEnd runEnd) {
    while (index < last) {
        const int size = sizeOf(index);
        if (size < 0 || remaining < size) break;
        const long long run = runEnd(index, last - 1) - index + 1;
        // A run of size 0 is passed whole; otherwise only as many lines as the pixels pay for in
        // full are taken. Since remaining >= size here, taken is at least 1 and the loop always
        // advances. For example, 250 px over 100 columns of 64 takes 3 and leaves 58, and the walk
        // stops at the fourth column.
        const long long taken = size == 0 ? run : std::min(run, remaining / size);
        remaining -= taken * size;
        index += static_cast<int>(taken);
    }
    return {index, remaining};
}

template <class SizeOf, class RunEnd>
long long sum(int first, int end, SizeOf sizeOf, RunEnd runEnd) {
    long long px = 0;
    for (int index = first; index < end;) {
        const int size = sizeOf(index);
        if (size < 0) break;
        const int last = runEnd(index, end - 1);
        px += static_cast<long long>(size) * (last - index + 1);
        index = last + 1;
    }
    return px;
}

}  // namespace

WalkReach walkColumns(const libxl::Sheet& sheet, int col, long long remaining, int lastCol) {
    return walk(
        col, remaining, lastCol, [&](int c) { return sheet.colWidthPx(c); },
        [&](int c, int last) { return columnRunEnd(sheet, c, last); });
}

WalkReach walkRows(const libxl::Sheet& sheet, int row, long long remaining, int lastRow) {
    return walk(
        row, remaining, lastRow, [&](int r) { return sheet.rowHeightPx(r); },
        [&](int r, int last) { return rowRunEnd(sheet, r, last); });
}

long long columnsPx(const libxl::Sheet& sheet, int first, int end) {
    return sum(
        first, end, [&](int c) { return sheet.colWidthPx(c); },
        [&](int c, int last) { return columnRunEnd(sheet, c, last); });
}

long long rowsPx(const libxl::Sheet& sheet, int first, int end) {
    return sum(
        first, end, [&](int r) { return sheet.rowHeightPx(r); },
        [&](int r, int last) { return rowRunEnd(sheet, r, last); });
}

}  // namespace kit::model
