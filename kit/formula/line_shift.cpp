/*
 * Moves the span [first, last] for an insertion or removal of lines, using 64-bit values.
 */
#include "line_shift.h"

namespace kit::formula {

bool shiftSpan(int& first, int& last, int at, int count, bool insert, int limit) {
    // Wide arithmetic: lines near INT_MAX must not wrap.
    const long long lineAt = at, lines = count;
    if (insert) {
        long long newFirst = first >= lineAt ? first + lines : first;
        long long newLast = last >= lineAt ? last + lines : last;
        if (newFirst >= limit) return false;
        first = static_cast<int>(newFirst);
        last = static_cast<int>(newLast >= limit ? limit - 1 : newLast);
        return true;
    }
    const long long end = lineAt + lines - 1;
    long long newFirst = first < lineAt ? first : (first > end ? first - lines : lineAt);
    long long newLast = last < lineAt ? last : (last > end ? last - lines : lineAt - 1);
    if (newLast < newFirst) return false;
    first = static_cast<int>(newFirst);
    last = static_cast<int>(newLast);
    return true;
}

}  // namespace kit::formula
