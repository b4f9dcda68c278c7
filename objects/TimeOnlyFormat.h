// Whether a date cell's number format shows a time of day and no date part,
// which decides how a serial below one day reads.
#pragma once
#include "libxl.h"

// True for the built-in time formats (18 to 21, 45 to 47) and for custom
// codes without a year, a day or a month; false for none. In a custom code
// "m" is minutes right after an hour or right before seconds, else a month;
// quoted, escaped and bracketed text is no code.
bool showsTimeOnly(const libxl::IBookT<wchar_t>& book, libxl::IFormatT<wchar_t>* format);
