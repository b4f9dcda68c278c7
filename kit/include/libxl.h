// The spreadsheet kit's public interface.
#pragma once
#include "libxl/IBookT.h"
#include "libxl/IFontT.h"
#include "libxl/IFormatT.h"
#include "libxl/ISheetT.h"
#include "libxl/enums.h"
#include "libxl/version.h"

namespace libxl {
using Book = IBookT<wchar_t>;
using Sheet = ISheetT<wchar_t>;
using Format = IFormatT<wchar_t>;
using Font = IFontT<wchar_t>;
}  // namespace libxl

// A new empty xls (BIFF8) book, or null when out of memory.
libxl::IBookT<wchar_t>* xlCreateBookW();
// A new empty xlsx book; it reads transitional and strict files.
libxl::IBookT<wchar_t>* xlCreateXMLBookW();
// The kit's version text as the library was built; the headers' own is
// ZXLKIT_VERSION_TEXT (libxl/version.h).
const char* xlKitVersion();
