// The texts a sheet of another book brings along, measured against this
// book's limits. Another book type counts them otherwise (an xlsx book counts
// characters, an xls book UTF-16 units), and a text this book's file would
// cut refuses the copy before anything of it reaches this book.
#include <vector>

#include "model/book_impl.h"
#include "model/dump.h"
#include "model/text_limits.h"

namespace kit::model {

namespace {

std::string cellText(int row, int col) {
    return "cell " + cellName(row, col);
}

std::string columnText(int col) {
    std::string letters = cellName(0, col);
    letters.pop_back();  // the row "1"
    return "column " + letters;
}

}  // namespace

std::string BookImpl::copyTextReason(const SheetImpl& source) const {
    const BookImpl& from = *source.book();
    const StringPool& texts = from.pool();
    std::string reason;
    // Where a text stands is put into words only for the one that does not
    // fit: most copies name none, and a sheet may hold millions of cells.
    auto measure = [&](std::wstring_view text, int max, auto&& what) {
        if (!reason.empty()) return;
        std::string tooLong = lengthReason(text, std::string(), max, limits_);
        if (!tooLong.empty()) reason = what() + tooLong;
    };
    std::vector<bool> formatMeasured(static_cast<std::size_t>(from.formatSize()), false);
    auto measureFormat = [&](FormatIndex index, auto&& where) {
        if (index == kNoFormat || index >= formatMeasured.size() || formatMeasured[index]) return;
        formatMeasured[index] = true;
        const int id = from.formatAt(index)->data().numFormat;
        const std::wstring* code = id >= kFirstCustomNumFormat ? from.customFormatText(id) : nullptr;
        if (code)
            measure(*code, limits_.maxNumFormatLength, [&] { return "the number format of " + where(); });
    };
    source.cells().forEach([&](int row, const Cell& cell) {
        auto where = [&] { return cellText(row, cell.col); };
        if (cell.kind == CellKind::String) {
            measure(texts.view(cell.id), limits_.maxStringLength, [&] { return "the text of " + where(); });
        } else if (cell.kind == CellKind::Formula) {
            const FormulaEntry& entry = source.formulas_[cell.id];
            if (entry.resultType == libxl::CELLTYPE_STRING) {
                measure(texts.view(entry.string), limits_.maxStringLength,
                        [&] { return "the formula result of " + where(); });
            }
        }
        measureFormat(cell.format, where);
    });
    for (std::size_t i = 0; i < source.comments_.size(); ++i) {
        const auto& [cell, comment] = source.comments_.at(i);
        auto where = [&, &cell = cell] { return cellText(cell.first, cell.second); };
        measure(texts.view(comment.text), limits_.maxStringLength,
                [&] { return "the comment of " + where(); });
        if (comment.hasAuthor)
            measure(texts.view(comment.author), 255, [&] { return "the comment author of " + where(); });
    }
    source.cols_.forEach([&](const ColumnSpan& span) {
        if (span.first >= limits_.maxCols) return;  // the copy leaves those out
        measureFormat(span.settings.format, [&] { return columnText(span.first); });
    });
    for (const auto& [row, settings] : source.rows_)
        measureFormat(settings.format, [&, row = row] { return "row " + std::to_string(row + 1); });
    measure(source.print_.header, limits_.maxHeaderFooterLength, [] { return std::string("the header"); });
    measure(source.print_.footer, limits_.maxHeaderFooterLength, [] { return std::string("the footer"); });
    for (const DefinedName& name : from.names()) {
        if (comesWithCopy(name, source)) {
            measure(name.name, limits_.maxNameLength,
                    [] { return std::string("a name local to the sheet"); });
        }
    }
    return reason.empty() ? reason : "the sheet to copy does not fit this book: " + reason;
}

}  // namespace kit::model
