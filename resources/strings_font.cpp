// Names the host shows for the font class: its method (the literal name the
// dispatcher also reports), its parameter and its properties.
#include <iterator>

#include "resources/StringTable.h"

namespace {

const resources::Entry kEntries[] = {
    // methods
    {6000, "$self"},

    // properties
    {6100, "$size"},
    {6101, "$italic"},
    {6102, "$strikeOut"},
    {6103, "$color"},
    {6104, "$bold"},
    {6105, "$script"},
    {6106, "$underline"},
    {6107, "$name"},

    // parameters
    {6900, "asObjRef"},
};

const resources::Registrar kReg(kEntries, std::size(kEntries));

}  // namespace
