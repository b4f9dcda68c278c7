// Books for kit model tests, released automatically.
#pragma once
#include <memory>
#include <string>

#include "libxl.h"

namespace kit_model_test {

struct Release {
    void operator()(libxl::Book* book) const {
        if (book) book->release();
    }
};
using BookPtr = std::unique_ptr<libxl::Book, Release>;

inline BookPtr makeBook(bool xlsx) {
    return BookPtr(xlsx ? xlCreateXMLBookW() : xlCreateBookW());
}

inline std::string err(const libxl::Book& book) {
    return book.errorMessage();
}

// Both book types, for parameterised tests.
inline const char* bookTypeName(bool xlsx) {
    return xlsx ? "xlsx" : "xls";
}

}  // namespace kit_model_test
