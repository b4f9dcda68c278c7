#include "NumFormatMgr.h"

NumFormatMgr::NumFormatMgr(BookHandle bookHandle) : book(bookHandle) {
    buildFormatLookup();
}

NumFormatMgr::~NumFormatMgr() = default;

void NumFormatMgr::buildFormatLookup() {
    for (int id = 0; id <= 22; ++id) formats[id] = nullptr;
    for (int id = 37; id <= 49; ++id) formats[id] = nullptr;
}

libxl::IFormatT<wchar_t>* NumFormatMgr::getFormat(int id) {
    libxl::IFormatT<wchar_t>*& entry = formats[id];
    // A format the book no longer holds (its content was discarded) is made anew.
    if (entry && book && book->ownsFormat(entry)) return entry;
    entry = nullptr;
    if (!book) return nullptr;
    libxl::IFormatT<wchar_t>* format = book->addFormat(nullptr);
    if (format) format->setNumFormat(id);
    entry = format;
    return entry;
}
