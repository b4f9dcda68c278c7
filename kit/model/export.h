// The export view: what a file writer walks of a book of this model. A writer
// gets one BookExport per save and one SheetExport per sheet; cells come row
// by row from a RowCursor over the sheet's store, texts as pool ids with their
// text, formats as indexes into the book's table, so a large sheet costs no
// lookup and no virtual call per cell. The rest of a book (formats and fonts
// themselves, number formats, names, pictures, settings, merges, comments, and
// the cached result of a formula cell, which the interface renders) is read
// through the book's and sheet's public interface, which book() and sheet()
// hand out. A formula's text comes from the view, so that a save leaves the
// text the interface handed out alone. Header only.
#pragma once
#include <optional>
#include <string_view>

#include "model/book_impl.h"
#include "model/row_cursor.h"
#include "model/sheet_impl.h"

namespace kit::model {

class SheetExport {
public:
    explicit SheetExport(SheetImpl& sheet) : sheet_(&sheet), book_(sheet.book()) {}

    // The sheet's public interface, for its settings and formula cells.
    libxl::Sheet& sheet() const { return *sheet_; }
    // A cursor over the sheet's cells; the sheet must not change while it walks.
    RowCursor cells() const { return RowCursor(sheet_->cells()); }
    // How many cells the cursor visits, for sizing buffers up front.
    std::size_t cellCount() const { return sheet_->cells().cellCount(); }
    // The text of a string cell's pool id, also as a NUL-terminated string.
    std::wstring_view text(StringPool::Id id) const { return book_->pool().view(id); }
    const wchar_t* textData(StringPool::Id id) const { return book_->pool().text(id); }
    // A formula cell's text, widened into buffer where it must be, so the
    // text the sheet's readFormula handed out outlives the save; null for any
    // other cell.
    const wchar_t* formulaText(int row, int col, std::wstring& buffer) const {
        return sheet_->formulaText(row, col, buffer);
    }
    // The array formulas to write as such, taken once per save of the sheet.
    ArrayFormulas arrayFormulas() const { return sheet_->writableArrayFormulas(); }
    // The format of a cell's format index; null for kNoFormat.
    const libxl::Format* format(FormatIndex index) const { return book_->formatAt(index); }

private:
    SheetImpl* sheet_;
    const BookImpl* book_;
};

class BookExport {
public:
    explicit BookExport(BookImpl& book) : book_(book) {}

    // The book's public interface, for formats, fonts, names, pictures and settings.
    libxl::Book& book() const { return book_; }
    // The sheet at index as getSheet numbers them; none past the last.
    std::optional<SheetExport> sheet(int index) const {
        SheetImpl* sheet = book_.sheetAt(index);
        if (!sheet) return std::nullopt;
        return SheetExport(*sheet);
    }
    // Cells of every sheet, for sizing buffers up front.
    std::size_t cellCount() const {
        std::size_t n = 0;
        for (int i = 0; const SheetImpl* sheet = book_.sheetAt(i); ++i) n += sheet->cells().cellCount();
        return n;
    }

private:
    BookImpl& book_;
};

}  // namespace kit::model
