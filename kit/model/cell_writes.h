// Cell writes for a codec filling a book of this model, past the interface:
// a file's string table is interned once and its cells are then written by
// pool id, where writeStr would measure, hash and compare the text again for
// every cell. Header only: it is used from the codec libraries, which the
// model's own code does not pull in.
#pragma once
#include <string_view>

#include "model/book_impl.h"
#include "model/sheet_impl.h"

namespace kit::model {

struct CellWrites {
    // The pool id of text in sheet's book; false for a text longer than the
    // book allows, which writeStr then refuses with its own reason.
    static bool intern(SheetImpl& sheet, std::wstring_view text, StringPool::Id& id) {
        if (text.size() > static_cast<std::size_t>(sheet.book_->limits().maxStringLength)) return false;
        id = sheet.book_->pool().intern(text);
        return true;
    }
    // writeStr for a text interned in sheet's book by intern.
    static bool writeStr(SheetImpl& sheet, int row, int col, StringPool::Id id, libxl::Format* format) {
        Cell* cell = sheet.place(row, col, format, CellKind::String);
        if (!cell) return false;
        cell->id = id;
        return sheet.ok();
    }
};

}  // namespace kit::model
