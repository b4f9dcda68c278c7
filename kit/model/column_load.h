// Column settings as a file lists them, gathered while its sheet is read and
// set once it is. A file may list many settings over the same columns, in any
// order, each over any span: set one by one, each would cost the spans it
// meets. Gathered, each column takes the last setting listed over it, found
// in O(n log n) for n settings, and the sheet receives disjoint spans.
#pragma once
#include <vector>

#include "libxl.h"

namespace kit::model {

class ColumnLoad {
public:
    // As Sheet::setCol: the width, format and hidden flag of the columns.
    void setCol(int first, int last, double width, libxl::Format* format, bool hidden);
    // As Sheet::setColOutlineLevel: the outline level and collapsed flag.
    void setOutline(int first, int last, int level, bool collapsed);
    // Leaves the sheet's columns as the calls, made on it in their order,
    // would have, and forgets them.
    void applyTo(libxl::Sheet& sheet);

    template <class Value>
    struct Setting {
        int first, last;
        Value value;
    };

private:
    struct Look {
        double width;
        libxl::Format* format;
        bool hidden;
    };
    struct Outline {
        int level;
        bool collapsed;
    };
    std::vector<Setting<Look>> looks_;
    std::vector<Setting<Outline>> outlines_;
};

}  // namespace kit::model
