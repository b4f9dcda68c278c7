/*
 * Gives the model the formula rule for shifting spans, so rows, columns and references shift
 * alike.
 */
#include "model/span_shift.h"

#include "formula/line_shift.h"

namespace kit::model {

bool shiftSpan(int& first, int& last, int at, int count, bool insert, int limit) {
    return kit::formula::shiftSpan(first, last, at, count, insert, limit);
}

bool shiftLine(int& line, int at, int count, bool insert, int limit) {
    // last is a scratch end; only line is written back.
    int last = line;
    return kit::formula::shiftSpan(line, last, at, count, insert, limit);
}

}  // namespace kit::model
