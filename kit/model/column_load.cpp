#include "model/column_load.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace kit::model {

namespace {

// The columns each setting keeps when later ones win: disjoint pieces, left
// to right. Walking the settings from the last, the columns already taken
// are held as joined spans; each setting keeps the gaps among those it meets,
// which then join into one, so every span is met once after it is made.
template <class Value>
std::vector<ColumnLoad::Setting<Value>> lastWins(const std::vector<ColumnLoad::Setting<Value>>& settings) {
    std::vector<ColumnLoad::Setting<Value>> kept;
    std::map<int, int> taken;  // first column -> last
    for (auto setting = settings.rbegin(); setting != settings.rend(); ++setting) {
        const int first = setting->first, last = setting->last;
        auto it = taken.upper_bound(first);
        if (it != taken.begin() && std::prev(it)->second >= first - 1) --it;
        int cursor = first, joinedFirst = first, joinedLast = last;
        while (it != taken.end() && it->first <= last + 1) {
            if (it->first > cursor) kept.push_back({cursor, it->first - 1, setting->value});
            cursor = std::max(cursor, it->second + 1);
            joinedFirst = std::min(joinedFirst, it->first);
            joinedLast = std::max(joinedLast, it->second);
            it = taken.erase(it);
        }
        if (cursor <= last) kept.push_back({cursor, last, setting->value});
        taken.emplace(joinedFirst, joinedLast);
    }
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return kept;
}

}  // namespace

void ColumnLoad::setCol(int first, int last, double width, libxl::Format* format, bool hidden) {
    looks_.push_back({first, last, Look{width, format, hidden}});
}

void ColumnLoad::setOutline(int first, int last, int level, bool collapsed) {
    outlines_.push_back({first, last, Outline{level, collapsed}});
}

void ColumnLoad::applyTo(libxl::Sheet& sheet) {
    // The two kinds of setting touch different fields, so each kind's last
    // word stands whatever the order between kinds.
    for (const auto& piece : lastWins(looks_))
        sheet.setCol(piece.first, piece.last, piece.value.width, piece.value.format, piece.value.hidden);
    for (const auto& piece : lastWins(outlines_))
        sheet.setColOutlineLevel(piece.first, piece.last, piece.value.level, piece.value.collapsed);
    looks_ = {};
    outlines_ = {};
}

}  // namespace kit::model
