// Cell writes for a codec filling a book of this model, past the interface:
// a file's string table is interned once and its cells are then written by
// pool id, where writeStr would measure, hash and compare the text again for
// every cell; formulas keep the text the file gives them, which the interface
// checks against the kit's own syntax. Header only: it is used from the codec
// libraries, which the model's own code does not pull in.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "formula/error_literals.h"
#include "model/book_impl.h"
#include "model/sheet_impl.h"

namespace kit::model {

// A formula's cached result as a file holds it.
struct CachedResult {
    libxl::CellType type = libxl::CELLTYPE_BLANK;  // BLANK: none
    double number = 0;
    std::wstring text;
    bool boolean = false;
    int error = 0;  // an ERRORTYPE code
};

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

    // A formula with its cached result, as a file holds it. Into a sheet of
    // the model (own) its text is kept as read, also where the kit does not
    // interpret all of it (FormulaText::AsRead), for an xlsx save to write back
    // unchanged; into any other sheet it goes through the interface. A result
    // the model cannot hold (an unknown error code, a number that is not
    // finite) is left out, and readers recalculate; a text past the book's
    // limit is cut there.
    static bool writeFormula(libxl::Sheet& sheet, SheetImpl* own, int row, int col, const std::wstring& text,
                             const CachedResult& result, libxl::Format* format) {
        libxl::CellType type = result.type;
        if ((type == libxl::CELLTYPE_ERROR && !kit::formula::errorText(result.error)) ||
            (type == libxl::CELLTYPE_NUMBER && !std::isfinite(result.number)))
            type = libxl::CELLTYPE_BLANK;
        const wchar_t* expr = text.c_str();
        if (!own) {
            switch (type) {
                case libxl::CELLTYPE_NUMBER:
                    return sheet.writeFormulaNum(row, col, expr, result.number, format);
                case libxl::CELLTYPE_STRING:
                    return sheet.writeFormulaStr(row, col, expr, result.text.c_str(), format);
                case libxl::CELLTYPE_BOOLEAN:
                    return sheet.writeFormulaBool(row, col, expr, result.boolean, format);
                case libxl::CELLTYPE_ERROR:
                    return sheet.writeFormulaError(row, col, expr, libxl::ErrorType(result.error), format);
                default:
                    return sheet.writeFormula(row, col, expr, format);
            }
        }
        FormulaEntry entry;
        entry.resultType = type;
        switch (type) {
            case libxl::CELLTYPE_NUMBER:
                entry.number = result.number;
                break;
            case libxl::CELLTYPE_STRING: {
                const std::size_t limit = static_cast<std::size_t>(own->book_->limits().maxStringLength);
                std::wstring_view value(result.text.c_str());  // up to a NUL, as the interface reads it
                entry.string = own->pool().intern(value.substr(0, std::min(value.size(), limit)));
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
        return own->writeFormulaCell(row, col, expr, format, entry, FormulaText::AsRead);
    }
};

}  // namespace kit::model
