// The codecs take any book through the interface, but walk one of the model's
// own books straight from its store. This finds the model's sheet behind an
// interface sheet: only a live sheet of that very book qualifies. Header only,
// like the row cursor.
#pragma once
#include "model/book_impl.h"
#include "model/sheet_impl.h"

namespace kit::model {

inline SheetImpl* ownSheet(libxl::Sheet* sheet, libxl::Book& book) {
    auto* impl = dynamic_cast<SheetImpl*>(sheet);
    auto* owner = dynamic_cast<BookImpl*>(&book);
    return impl && owner && impl->book() == owner && impl->alive() ? impl : nullptr;
}

inline const SheetImpl* ownSheet(const libxl::Sheet* sheet, const libxl::Book& book) {
    return ownSheet(const_cast<libxl::Sheet*>(sheet), const_cast<libxl::Book&>(book));
}

}  // namespace kit::model
