#include "model/span_shift.h"

namespace kit::model {

bool shiftSpan(int& first, int& last, int at, int count, bool insert, int limit) {
    if (insert) {
        if (first >= at) first += count;
        if (last >= at) last += count;
        if (first >= limit) return false;
        if (last >= limit) last = limit - 1;
        return true;
    }
    int end = at + count - 1;
    int newFirst = first < at ? first : (first > end ? first - count : at);
    int newLast = last < at ? last : (last > end ? last - count : at - 1);
    if (newLast < newFirst) return false;
    first = newFirst;
    last = newLast;
    return true;
}

bool shiftLine(int& line, int at, int count, bool insert, int limit) {
    int last = line;
    if (!shiftSpan(line, last, at, count, insert, limit)) return false;
    return true;
}

}  // namespace kit::model
