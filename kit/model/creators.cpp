// The kit's entry points.
#include <new>

#include "libxl.h"
#include "model/book_impl.h"

// The two creators differ only in the flag given to BookImpl; nothrow new gives null when
// allocation fails.
libxl::IBookT<wchar_t>* xlCreateBookW() {
    return new (std::nothrow) kit::model::BookImpl(false);
}

libxl::IBookT<wchar_t>* xlCreateXMLBookW() {
    return new (std::nothrow) kit::model::BookImpl(true);
}

const char* xlKitVersion() {
    return ZXLKIT_VERSION_TEXT;
}
