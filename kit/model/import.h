// The import interface: what a file reader feeds into a book of this model.
// A reader gets one BookImport per load and one SheetImport per sheet it adds;
// cells go in row by row through SheetImport, whose calls reach the model's
// sheet directly (no virtual dispatch per cell). A file's string table is
// interned once and its cells are then written by pool id, where writeStr
// would measure, hash and compare the text again for every cell; formulas keep
// the text the file gives them. The rest of a book (formats and fonts, custom
// number formats, names, pictures, the book's and sheets' settings, merges,
// comments) is fed through the book's and sheet's public interface, which
// book() and sheet() hand out: each is set once per book or sheet, and the
// interface checks it as for any caller. Header only.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

#include "formula/error_literals.h"
#include "model/book_impl.h"
#include "model/sheet_impl.h"

namespace kit::model {

// Which part of a file to read; -1 means everything.
struct ReadRange {
    int sheetIndex = -1;
    int firstRow = -1;
    int lastRow = -1;
};

// A formula's cached result as a file holds it.
struct CachedResult {
    libxl::CellType type = libxl::CELLTYPE_BLANK;  // BLANK: none
    double number = 0;
    std::wstring text;
    bool boolean = false;
    int error = 0;  // an ERRORTYPE code
};

class SheetImport {
public:
    explicit SheetImport(SheetImpl& sheet) : sheet_(&sheet) {}

    // The sheet's public interface, for its settings, merges, pictures and comments.
    libxl::Sheet& sheet() const { return *sheet_; }

    bool writeNum(int row, int col, double value, libxl::Format* format) {
        return sheet_->writeNum(row, col, value, format);
    }
    bool writeStr(int row, int col, const wchar_t* text, libxl::Format* format) {
        return sheet_->writeStr(row, col, text, format);
    }
    bool writeBool(int row, int col, bool value, libxl::Format* format) {
        return sheet_->writeBool(row, col, value, format);
    }
    bool writeError(int row, int col, libxl::ErrorType error, libxl::Format* format) {
        return sheet_->writeError(row, col, error, format);
    }
    bool writeBlank(int row, int col, libxl::Format* format) { return sheet_->writeBlank(row, col, format); }

    // The pool id of text in the sheet's book; false for a text longer than
    // the book allows, which writeStr then refuses with its own reason.
    bool intern(std::wstring_view text, StringPool::Id& id) {
        BookImpl& book = *sheet_->book();
        if (text.size() > static_cast<std::size_t>(book.limits().maxStringLength)) return false;
        id = book.pool().intern(text);
        return true;
    }
    // Bytes of the distinct texts the sheet's book holds and of the sheet's
    // formula texts: what a reader adds to them is what its texts cost.
    std::uint64_t keptTextBytes() const {
        return sheet_->pool().chars() * sizeof(wchar_t) + sheet_->formulaTextBytes();
    }
    // Characters of formula text the sheet's book has had to take apart:
    // what a reader adds to them is what its formulas cost to check.
    std::uint64_t parsedFormulaChars() const { return sheet_->book()->formulaChecks().parsedChars(); }
    // writeStr for a text interned in the sheet's book by intern.
    bool writeStr(int row, int col, StringPool::Id id, libxl::Format* format) {
        Cell* cell = sheet_->place(row, col, format, CellKind::String);
        if (!cell) return false;
        cell->id = id;
        return sheet_->ok();
    }
    // writeComment for a text interned in the sheet's book by intern: many
    // comments of one text cost no more than their number.
    bool writeComment(int row, int col, StringPool::Id text, const wchar_t* author, int width, int height) {
        if (!sheet_->checkCell(row, col) || !sheet_->checkCommentBox(author, width, height)) return false;
        sheet_->putComment(row, col, text, author, width, height);
        return sheet_->ok();
    }
    // A cell of an entry of a file's string table: the entry's first cell
    // interns its text (up to its first NUL, as the interface reads a text,
    // and at most maxLength characters) and keeps the pool id in known
    // (id + 1; 0 before); later cells of the entry are written by that id
    // without measuring the text again. A text the book refuses goes to
    // writeStr, which refuses it with its reason.
    bool writeTableStr(int row, int col, const wchar_t* text, std::size_t maxLength, std::uint32_t& known,
                       libxl::Format* format) {
        if (known == 0) {
            const std::wstring_view view(text, std::min(std::wcslen(text), maxLength));
            StringPool::Id id;
            if (!intern(view, id)) return writeStr(row, col, std::wstring(view).c_str(), format);
            known = id + 1;
        }
        return writeStr(row, col, known - 1, format);
    }

    // A formula with its cached result, as a file holds it. Its text is kept
    // as read, also where the kit does not interpret all of it
    // (FormulaText::AsRead), for an xlsx save to write back unchanged. A result
    // the model cannot hold (an unknown error code, a number that is not
    // finite) is left out, and readers recalculate; a text past the book's
    // limit is cut there. An array formula comes with its range, which starts
    // at the cell; one the sheet cannot hold (reversed, past its limits)
    // leaves the formula to its cell alone.
    bool writeFormula(int row, int col, const std::wstring& text, const CachedResult& result,
                      libxl::Format* format, const CellRange* array = nullptr) {
        libxl::CellType type = result.type;
        if ((type == libxl::CELLTYPE_ERROR && !kit::formula::errorText(result.error)) ||
            (type == libxl::CELLTYPE_NUMBER && !std::isfinite(result.number)))
            type = libxl::CELLTYPE_BLANK;
        FormulaEntry entry;
        entry.resultType = type;
        switch (type) {
            case libxl::CELLTYPE_NUMBER:
                entry.number = result.number;
                break;
            case libxl::CELLTYPE_STRING: {
                const std::size_t limit = static_cast<std::size_t>(sheet_->book()->limits().maxStringLength);
                std::wstring_view value(result.text.c_str());  // up to a NUL, as the interface reads it
                entry.string = sheet_->pool().intern(value.substr(0, std::min(value.size(), limit)));
                break;
            }
            case libxl::CELLTYPE_BOOLEAN:
                entry.small = result.boolean ? 1 : 0;
                break;
            case libxl::CELLTYPE_ERROR:
                entry.small = static_cast<std::uint8_t>(result.error);
                break;
            default:
                entry.resultType = libxl::CELLTYPE_BLANK;
                break;
        }
        if (!sheet_->writeFormulaCell(row, col, text.c_str(), format, entry, FormulaText::AsRead))
            return false;
        if (array && !sheet_->setArrayFormula(row, col, *array)) sheet_->ok();  // the message of a load
        return true;
    }

private:
    SheetImpl* sheet_;
};

class BookImport {
public:
    explicit BookImport(BookImpl& book) : book_(book) {}

    // The book's public interface, for formats, fonts, number formats, names,
    // pictures and the book's settings.
    libxl::Book& book() const { return book_; }
    // A new sheet at the end of the book, as addSheet makes it; none, with
    // the book's reason, when the book refuses the name.
    std::optional<SheetImport> addSheet(const wchar_t* name) {
        if (!book_.addSheet(name)) return std::nullopt;
        return SheetImport(*book_.sheetAt(book_.sheetCount() - 1));
    }

private:
    BookImpl& book_;
};

}  // namespace kit::model
