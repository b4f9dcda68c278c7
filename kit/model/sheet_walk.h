// Walks over a sheet's columns or rows by runs of one size (a span of its
// column settings, a row with settings, or the gap of default ones between),
// through its public interface: a walk over thousands of columns or rows of
// one size takes a step.
#pragma once
#include "libxl.h"

namespace kit::model {

// From index on, as many whole columns (rows) as remaining pixels cover,
// never past last: the column (row) reached and the pixels left into it.
struct WalkReach {
    int index;
    long long remaining;
};
WalkReach walkColumns(const libxl::Sheet& sheet, int col, long long remaining, int lastCol);
WalkReach walkRows(const libxl::Sheet& sheet, int row, long long remaining, int lastRow);
// The pixels of the columns (rows) [first, end).
long long columnsPx(const libxl::Sheet& sheet, int first, int end);
long long rowsPx(const libxl::Sheet& sheet, int first, int end);

}  // namespace kit::model
