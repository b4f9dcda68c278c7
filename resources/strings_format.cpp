// Names the host shows for the format class: methods (their literal names,
// which the dispatcher also reports), parameters and properties.
#include <iterator>

#include "resources/StringTable.h"

namespace {

const resources::Entry kEntries[] = {
    // methods
    {5000, "$setBorder"},
    {5001, "$setBorderColor"},
    {5002, "$self"},

    // properties
    {5100, "$locked"},
    {5101, "$hidden"},
    {5102, "$formatFont"},
    {5103, "$numFormat"},
    {5104, "$alignH"},
    {5105, "$alignV"},
    {5106, "$wrap"},
    {5107, "$rotation"},
    {5108, "$indent"},
    {5109, "$shrinkToFit"},
    {5110, "$borderLeft"},
    {5111, "$borderRight"},
    {5112, "$borderTop"},
    {5113, "$borderBottom"},
    {5114, "$borderLeftColor"},
    {5115, "$borderRightColor"},
    {5116, "$borderTopColor"},
    {5117, "$borderBottomColor"},
    {5118, "$borderDiagonal"},
    {5119, "$borderDiagonalColor"},
    {5120, "$fillPattern"},
    {5121, "$patternForegroundColor"},
    {5122, "$patternBackgroundColor"},

    // parameters
    {5900, "borderStyleConstant"},
    {5901, "borderColor"},
    {5902, "asObjRef"},
};

const resources::Registrar kReg(kEntries, std::size(kEntries));

}  // namespace
