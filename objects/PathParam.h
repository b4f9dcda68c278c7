// The file path that the workbook's load, save, picture and TOC methods take
// as their first parameter.
#pragma once
#include "ThreadData.h"

class EXTfldval;

// Parameter 1, converted to a POSIX path in place. False when it is absent,
// or, with the detail text set, when it holds a NUL character or cannot be
// converted; the method then refuses its parameters.
bool readPathParam(ZuvanTools::tThreadData* td, EXTfldval& path);
