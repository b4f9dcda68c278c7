// How a run [first, last] of rows or columns follows an insertion or removal.
// The rule is the one formula references follow, so names, merges and the
// formulas pointing at them stay in agreement.
#pragma once

namespace kit::model {

// Insertion of count lines before line at: spans from at on move down; a span
// that straddles at grows. Spans pushed past limit are clipped.
// Removal of [at, at + count): spans inside vanish (false), spans straddling shrink.
bool shiftSpan(int& first, int& last, int at, int count, bool insert, int limit);
// A single line: false when it is removed or pushed past limit.
bool shiftLine(int& line, int at, int count, bool insert, int limit);

}  // namespace kit::model
