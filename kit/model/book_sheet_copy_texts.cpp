// The texts a sheet of another book brings along, measured against this
// book's limits. Another book type counts them otherwise (an xlsx book counts
// characters, an xls book UTF-16 units), and a text this book's file would
// cut refuses the copy before anything of it reaches this book.
#include "model/book_impl.h"
#include "model/dump.h"
#include "model/text_limits.h"

namespace kit::model {

std::string BookImpl::copyTextReason(const SheetImpl& source) const {
    const BookImpl& from = *source.book();
    const StringPool& texts = from.pool();
    std::string reason;
    auto measure = [&](std::wstring_view text, const std::string& what, int max) {
        if (reason.empty()) reason = lengthReason(text, what, max, limits_);
    };
    auto measureFormat = [&](FormatIndex index, const std::string& where) {
        const FormatImpl* format = index == kNoFormat ? nullptr : from.formatAt(index);
        if (!format || format->data().numFormat < kFirstCustomNumFormat) return;
        const std::wstring* code = from.customFormatText(format->data().numFormat);
        if (code) measure(*code, "the number format of " + where, limits_.maxNumFormatLength);
    };
    source.cells().forEach([&](int row, const Cell& cell) {
        if (!reason.empty()) return;
        const std::string where = "cell " + cellName(row, cell.col);
        if (cell.kind == CellKind::String) {
            measure(texts.view(cell.id), "the text of " + where, limits_.maxStringLength);
        } else if (cell.kind == CellKind::Formula) {
            const FormulaEntry& entry = source.formulas_[cell.id];
            if (entry.resultType == libxl::CELLTYPE_STRING)
                measure(texts.view(entry.string), "the formula result of " + where, limits_.maxStringLength);
        }
        measureFormat(cell.format, where);
    });
    for (std::size_t i = 0; i < source.comments_.size() && reason.empty(); ++i) {
        const auto& [cell, comment] = source.comments_.at(i);
        const std::string where = "cell " + cellName(cell.first, cell.second);
        measure(texts.view(comment.text), "the comment of " + where, limits_.maxStringLength);
        if (comment.hasAuthor) measure(texts.view(comment.author), "the comment author of " + where, 255);
    }
    for (const auto& [col, settings] : source.cols_) {
        if (col >= limits_.maxCols) break;  // the copy leaves those out
        std::string letters = cellName(0, col);
        letters.pop_back();  // the row "1"
        measureFormat(settings.format, "column " + letters);
    }
    for (const auto& [row, settings] : source.rows_)
        measureFormat(settings.format, "row " + std::to_string(row + 1));
    measure(source.print_.header, "the header", limits_.maxHeaderFooterLength);
    measure(source.print_.footer, "the footer", limits_.maxHeaderFooterLength);
    for (const DefinedName& name : from.names()) {
        if (name.scope == &source && !(name.sheet && name.sheet != &source))
            measure(name.name, "a name local to the sheet", limits_.maxNameLength);
    }
    return reason.empty() ? reason : "the sheet to copy does not fit this book: " + reason;
}

}  // namespace kit::model
