// Names the host shows for the workbook class: methods (their literal names,
// which the dispatcher also reports), parameters and properties.
#include <iterator>

#include "resources/StringTable.h"

namespace {

// Ids fall into methods from 2000, properties from 2500 and parameters from 2900. Parameter names
// repeat, such as "path" at 2901, 2902 and 2917, because every method's parameter has its own
// resource id. Registration stores each text under its id, so a repeated id would keep only the
// text registered last.
const resources::Entry kEntries[] = {
    // methods
    {2000, "$initialize"},
    {2001, "$load"},
    {2002, "$save"},
    {2003, "$loadraw"},
    {2004, "$saveraw"},
    {2005, "$addSheet"},
    {2006, "$getSheet"},
    {2007, "$delSheet"},
    {2008, "$addFormat"},
    {2009, "$addFont"},
    {2010, "$addCustomNumFormat"},
    {2011, "$customNumFormat"},
    {2012, "$format"},
    {2013, "$font"},
    {2014, "$addPicture"},
    {2015, "$addPictureRaw"},
    {2016, "$populateFromList"},
    {2017, "$extractList"},
    {2018, "$reserved"},
    {2019, "$getTOC"},

    // properties
    {2500, "$errorMessage"},
    {2501, "$sheetCount"},
    {2502, "$formatCount"},
    {2503, "$fontCount"},
    {2504, "$activeSheet"},
    {2505, "$defaultFontName"},
    {2506, "$defaultFontSize"},
    {2507, "$rgbMode"},

    // parameters
    {2900, "bookType"},
    {2901, "path"},
    {2902, "path"},
    {2903, "binary"},
    {2904, "size"},
    {2905, "binary"},
    {2906, "size"},
    {2907, "sheetName"},
    {2908, "initSheet"},
    {2909, "sheetIndex"},
    {2910, "sheetIndex"},
    {2911, "initFormat"},
    {2912, "initFont"},
    {2913, "customNumFormat"},
    {2914, "fmt"},
    {2915, "index"},
    {2916, "index"},
    {2917, "path"},
    {2918, "binary"},
    {2919, "size"},
    {2920, "list"},
    {2921, "style"},
    {2922, "headerRow"},
    {2923, "formatRow"},
    {2924, "sheetIndex"},
    {2925, "mode"},
    {2926, "definition"},
    {2927, "reservedNumber"},
    {2928, "reservedText1"},
    {2929, "reservedText2"},
    {2930, "reservedText3"},
};

// Only the pointers are stored, which the string literals' static storage keeps valid.
// Construction during static initialisation registers the entries without any call from the
// component.
const resources::Registrar kReg(kEntries, std::size(kEntries));

}  // namespace
