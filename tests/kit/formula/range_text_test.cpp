// References written as text, also for positions outside the grid that a
// damaged file's tokens may give: never past the room writeRange is given.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "kit/formula/cell_reference.h"

namespace kit::formula {
namespace {

// Each case is written into a buffer one slot longer than kLongestRangeText. writeRange must stop
// within the room, leave the extra slot alone and agree with rangeText.
TEST(RangeText, WritesAnyPositionWithinItsRoom) {
    struct Case {
        RefRange range;
        const wchar_t* text;
    };
    // As the expected texts show, true flags print without '$': a1 gives "A1", last gives
    // "$XFD$1048576".
    const CellPos a1{0, 0, true, true};
    const CellPos last{kMaxRowsText - 1, kMaxColsText - 1, false, false};
    // Zero-based INT_MAX-1 prints as row 2147483647, so the text is one-based with no overflow.
    const CellPos huge{INT_MAX - 1, INT_MAX - 1, false, false};
    const CellPos negative{-5, -1, true, true};
    const Case cases[] = {
        {{RefRange::Shape::Cell, a1, a1}, L"A1"},
        {{RefRange::Shape::Area, last, last}, L"$XFD$1048576:$XFD$1048576"},
        {{RefRange::Shape::Columns, a1, last}, L"A:$XFD"},
        {{RefRange::Shape::Rows, a1, last}, L"1:$1048576"},
        {{RefRange::Shape::Area, huge, huge}, L"$FXSHRXW$2147483647:$FXSHRXW$2147483647"},
        {{RefRange::Shape::Area, negative, {INT_MIN, 0, false, true}}, L"-4:A$-2147483647"},
    };
    for (const Case& c : cases) {
        wchar_t room[kLongestRangeText + 1];
        // Sentinel in the slot past the room: any write beyond kLongestRangeText overwrites it.
        room[kLongestRangeText] = L'#';
        wchar_t* end = writeRange(c.range, room);
        EXPECT_EQ(std::wstring(room, end), c.text);
        EXPECT_LE(end - room, static_cast<long>(kLongestRangeText));
        EXPECT_EQ(room[kLongestRangeText], L'#');
        EXPECT_EQ(rangeText(c.range), c.text);
    }
}

}  // namespace
}  // namespace kit::formula
