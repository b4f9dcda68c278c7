// A sheet copied between books of different date systems keeps the dates it
// shows: a number under a format showing a day (a cached formula result too)
// becomes the serial of the same day in this book's system. A date this
// book's system cannot hold refuses the copy before anything reaches it.
#include "model/book_impl.h"
#include "model/date_serial.h"
#include "model/dump.h"
#include "model/num_format_kind.h"

namespace kit::model {

bool BookImpl::showsDay(FormatIndex index) const {
    const FormatImpl* format = index == kNoFormat ? nullptr : formatAt(index);
    if (!format) return false;
    const int id = format->numFormat();
    if (isBuiltInDayFormat(id)) return true;
    const std::wstring* code = customFormatText(id);
    return code && kit::model::showsDay(*code);
}

const double* SheetImpl::dayNumber(const Cell& cell) const {
    const double* number = nullptr;
    if (cell.kind == CellKind::Number) number = &cell.number;
    if (cell.kind == CellKind::Formula && formulas_[cell.id].resultType == libxl::CELLTYPE_NUMBER)
        number = &formulas_[cell.id].number;
    return number && book_->showsDay(cell.format) ? number : nullptr;
}

std::string BookImpl::copyDateReason(const SheetImpl& source) const {
    const bool from1904 = source.book()->isDate1904();
    if (from1904 == date1904_) return {};
    std::string reason;
    source.cells().forEach([&](int row, const Cell& cell) {
        if (!reason.empty()) return;
        const double* number = source.dayNumber(cell);
        double moved = number ? *number : 0;
        if (number && !moveDateSystem(moved, from1904, date1904_)) {
            reason = std::string("the sheet to copy holds a date outside this book's ") +
                     (date1904_ ? "1904 date system (1904-01-01" : "1900 date system (1900-01-01") +
                     " to 9999-12-31) in cell " + cellName(row, cell.col);
        }
    });
    return reason;
}

}  // namespace kit::model
