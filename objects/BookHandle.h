// Shared ownership of a kit book: the workbook, its number-format manager and
// every object handed out from it hold one handle; the last one releases it.
#pragma once
#include <boost/shared_ptr.hpp>

#include "libxl.h"

struct BookDeleter {
    void operator()(libxl::IBookT<wchar_t>* book) const {
        if (book) book->release();
    }
};

using BookHandle = boost::shared_ptr<libxl::IBookT<wchar_t> >;

// A handle of a new book, or an empty handle for none.
inline BookHandle makeBookHandle(libxl::IBookT<wchar_t>* book) {
    return book ? BookHandle(book, BookDeleter()) : BookHandle();
}
