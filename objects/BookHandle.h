// Shared ownership of a kit book: the workbook, its number-format manager and
// every object handed out from it hold one handle; the last one releases it.
#pragma once
#include <boost/shared_ptr.hpp>
#include <string>

#include "libxl.h"

// The component's own answer to the last operation on a book, put in front
// of the kit's while it lasts (see BookMessage.h). It lives in the deleter,
// beside the book, so that it goes with the book.
struct ComponentAnswer {
    bool given = false;
    std::string text;
    const char* kitMessage = nullptr;  // the kit's answer when it was given
    std::string kitText;
};

struct BookDeleter {
    ComponentAnswer answer;

    void operator()(libxl::IBookT<wchar_t>* book) const {
        if (book) book->release();
    }
};

using BookHandle = boost::shared_ptr<libxl::IBookT<wchar_t> >;

// A handle of a new book, or an empty handle for none.
inline BookHandle makeBookHandle(libxl::IBookT<wchar_t>* book) {
    return book ? BookHandle(book, BookDeleter()) : BookHandle();
}
