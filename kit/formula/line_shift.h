// How a run of rows or columns follows an insertion or removal of lines. One
// rule for everything anchored to lines: cells, merges, names, and the
// references inside formula text.
#pragma once

namespace kit::formula {

// Insertion of count lines before line at: spans from at on move down; a span
// that straddles at grows. A span pushed wholly past limit is gone (false); one
// pushed partly past it is clipped, so ranges reaching the sheet's edge stay there.
// Removal of [at, at + count): spans inside vanish (false), spans straddling shrink.
bool shiftSpan(int& first, int& last, int at, int count, bool insert, int limit);

}  // namespace kit::formula
