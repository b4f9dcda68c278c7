// Script-visible names of the cell class, and the two constant groups its
// properties read: cell types (host values 1-7, in the order of the cell-value
// codes of $setValue) and error types (host values 1-8).
#include <iterator>

#include "resources/StringTable.h"

namespace {

const resources::Entry kEntries[] = {
    {4000, "$setPicture"},
    {4001, "$setValue"},
    {4002, "$clear"},
    {4003, "$setComment"},
    {4004, "$readFormula"},
    {4005, "$writeFormula"},

    {4100, "$cellType"},
    {4101, "$errorType"},
    {4102, "$cellFormat"},
    {4103, "$value"},
    {4104, "$cellFont"},
    {4105, "$row"},
    {4106, "$col"},
    {4109, "$isFormula"},
    {4110, "$isDate"},

    {4900, "pictureId"},
    {4901, "scale"},
    {4902, "width"},
    {4903, "value"},
    {4904, "format"},
    {4905, "valueCode"},
    {4906, "comment"},
    {4907, "author"},
    {4908, "width"},
    {4909, "height"},
    {4910, "formula"},

    {23100, "~CellTypeEmpty:1"},
    {23101, "~CellTypeNumber:2"},
    {23102, "~CellTypeString:3"},
    {23103, "~CellTypeBoolean:4"},
    {23104, "~CellTypeDate:5"},
    {23105, "~CellTypeBlank:6"},
    {23106, "~CellTypeError:7"},

    {23107, "~ErrorTypeNull:1"},
    {23108, "~ErrorTypeDivByZero:2"},
    {23109, "~ErrorTypeValue:3"},
    {23110, "~ErrorTypeRef:4"},
    {23111, "~ErrorTypeName:5"},
    {23112, "~ErrorTypeNum:6"},
    {23113, "~ErrorTypeNA:7"},
    {23114, "~ErrorTypeNoError:8"},
};

const resources::Registrar kReg(kEntries, std::size(kEntries));

}  // namespace
