// Walks over a sheet's columns by runs of columns of one setting (a span of
// its column settings, or the gap between two), through its public
// interface: a walk over thousands of columns of one width takes a step.
#pragma once
#include "libxl.h"

namespace kit::model {

// From column col on, as many whole columns as remaining pixels cover, never
// past lastCol: the column reached and the pixels left into it.
struct ColumnReach {
    int col;
    long long remaining;
};
ColumnReach walkColumns(const libxl::Sheet& sheet, int col, long long remaining, int lastCol);
// The pixels of the columns [first, end).
long long columnsPx(const libxl::Sheet& sheet, int first, int end);

}  // namespace kit::model
