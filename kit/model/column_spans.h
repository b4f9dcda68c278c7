// A sheet's column settings as spans of columns sharing one setting. A width
// set over every column is one entry, so the cost of setting, reading, moving
// and copying columns follows the spans they meet, never their columns.
// Spans hold no default setting and no two neighbours hold the same one, so
// the spans are also the runs a file lists.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "model/model_types.h"

namespace kit::model {

struct ColSettings {
    double width = -1;  // characters; -1: the default
    FormatIndex format = kNoFormat;
    bool hidden = false;
    int level = 0;
    bool collapsed = false;
    bool operator==(const ColSettings& o) const {
        return width == o.width && format == o.format && hidden == o.hidden && level == o.level &&
               collapsed == o.collapsed;
    }
    bool operator!=(const ColSettings& o) const { return !(*this == o); }
};

struct ColumnSpan {
    int first = 0, last = 0;
    ColSettings settings;
};

class ColumnSpans {
public:
    // The setting of a column; null for the default.
    const ColSettings* find(int col) const;
    // Gives every column of [first, last] change(its setting); columns left
    // at the default count as holding ColSettings{}.
    void update(int first, int last, const std::function<void(ColSettings&)>& change);
    // Whether a column of [first, last] holds a setting test accepts.
    bool anyIn(int first, int last, const std::function<bool(const ColSettings&)>& test) const;
    // The columns follow count columns inserted (or removed) at at; those
    // pushed past limit are dropped.
    void shift(int at, int count, bool insert, int limit);
    // The spans before column limit, each setting passed through change.
    ColumnSpans clipped(int limit, const std::function<void(ColSettings&)>& change) const;
    void clear();

    bool empty() const { return spans_.empty(); }
    std::size_t size() const { return spans_.size(); }
    // The index-th span from the left; the list is built once per change.
    const ColumnSpan& at(std::size_t index) const;
    template <class Visit>
    void forEach(Visit visit) const {
        for (const auto& [first, span] : spans_) visit(ColumnSpan{first, span.last, span.settings});
    }

private:
    struct Span {
        int last;
        ColSettings settings;
    };
    using Map = std::map<int, Span>;
    // Cuts the span holding col, if it starts before col, in two at col.
    void splitAt(int col);
    // Places [first, last], free of spans, after the spans before it
    // (appending is the case loads and copies meet), joining equal neighbours.
    void place(int first, int last, const ColSettings& settings);
    void joinWithNext(Map::iterator it);

    Map spans_;  // by first column
    mutable std::vector<ColumnSpan> list_;
    mutable bool listed_ = true;
};

}  // namespace kit::model
