// Placeholder until the model lands.
#include "libxl.h"

libxl::IBookT<wchar_t>* xlCreateBookW() { return nullptr; }
libxl::IBookT<wchar_t>* xlCreateXMLBookW() { return nullptr; }
const char* xlKitVersion() { return "3.8.8.0"; }
