// sheetData: rows with their settings, and cells. This is the bulk of a
// large book, so it appends to the buffer directly and allocates nothing per cell.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cell_ref.h"
#include "model/export.h"
#include "style_names.h"
#include "worksheet_writer.h"

namespace kit::xlsx {
namespace {

void openRow(XmlWriter& w, SheetWriteContext& ctx, int row, bool hasInfo) {
    w.open("row");
    w.attr("r", row + 1);
    if (hasInfo) {
        double height = -1;
        libxl::Format* format = nullptr;
        bool hidden = false, collapsed = false;
        int level = 0;
        if (ctx.sheet.rowInfo(row, &height, &format, &hidden, &level, &collapsed)) {
            if (format) {
                w.attr("s", ctx.styles.styleOf(format));
                w.attr("customFormat", "1");
            }
            if (height >= 0) {
                w.attr("ht", height);
                w.attr("customHeight", "1");
            }
            if (hidden) w.attr("hidden", "1");
            if (level > 0) w.attr("outlineLevel", level);
            if (collapsed) w.attr("collapsed", "1");
        }
    }
}

// One cell through the sheet's interface: the path of formula cells, whose
// cached result the interface renders; the text comes from the export view,
// widened into text where it must be. array: the range of an array formula
// whose first cell this is.
void writeCell(std::string& out, SheetWriteContext& ctx, int row, int col, const model::CellRange* array,
               std::wstring& text) {
    libxl::Sheet& sheet = ctx.sheet;
    libxl::CellType type = sheet.cellType(row, col);
    bool formula = sheet.isFormula(row, col);
    if (type == libxl::CELLTYPE_EMPTY && !formula) return;
    const libxl::Format* format = sheet.cellFormat(row, col);

    out.append("<c r=\"");
    appendCellRef(out, row, col);
    out.push_back('"');
    // A cell without a format of its own has no s; one given format 0 keeps s="0".
    if (format || (type == libxl::CELLTYPE_BLANK && !formula)) {
        int style = ctx.styles.styleOf(format);
        out.append(" s=\"");
        appendInt(out, style);
        out.push_back('"');
    }
    if (!formula && type == libxl::CELLTYPE_BLANK) {
        out.append("/>");
        return;
    }
    switch (type) {
        case libxl::CELLTYPE_STRING:
            out.append(formula ? " t=\"str\">" : " t=\"s\">");
            break;
        case libxl::CELLTYPE_BOOLEAN:
            out.append(" t=\"b\">");
            break;
        case libxl::CELLTYPE_ERROR:
            out.append(" t=\"e\">");
            break;
        default:
            out.push_back('>');
    }
    if (formula) {
        if (array) {
            out.append("<f t=\"array\" ref=\"");
            appendCellRef(out, array->rowFirst, array->colFirst);
            if (array->rowLast != array->rowFirst || array->colLast != array->colFirst) {
                out.push_back(':');
                appendCellRef(out, array->rowLast, array->colLast);
            }
            out.append("\">");
        } else {
            out.append("<f>");
        }
        const wchar_t* expr = ctx.cells.formulaText(row, col, text);
        if (expr) appendEscaped(out, std::wstring_view(expr), false);
        out.append("</f>");
    }
    switch (type) {
        case libxl::CELLTYPE_NUMBER:
            out.append("<v>");
            appendNumber(out, sheet.readNum(row, col));
            out.append("</v>");
            break;
        case libxl::CELLTYPE_STRING: {
            const wchar_t* text = sheet.readStr(row, col);
            std::wstring_view value = text ? std::wstring_view(text) : std::wstring_view();
            if (formula) {
                out.append("<v>");  // a simple-typed element: no xml:space allowed, none needed
                appendEscaped(out, value, false);
            } else {
                out.append("<v>");
                appendInt(out, ctx.strings.add(value));
            }
            out.append("</v>");
            break;
        }
        case libxl::CELLTYPE_BOOLEAN:
            out.append(sheet.readBool(row, col) ? "<v>1</v>" : "<v>0</v>");
            break;
        case libxl::CELLTYPE_ERROR:
            out.append("<v>");
            out.append(errorText(sheet.readError(row, col)));
            out.append("</v>");
            break;
        default:
            ctx.formulaWithoutValue = true;
            break;
    }
    out.append("</c>");
}

// The sheet's cells, walked through the model's export view: formats and
// texts are looked up once per format index and interned text, not per cell.
class SheetCells {
public:
    explicit SheetCells(SheetWriteContext& ctx)
        : ctx_(ctx), cursor_(ctx.cells.cells()), arrays_(ctx.cells.arrayFormulas()) {}

    int firstRow() { return nextRow(); }
    int nextRow() { return cursor_.nextRow() ? cursor_.row() : -1; }

    void writeRow(std::string& out, int row) {
        rowTextSize_ = static_cast<std::size_t>(writeInt(rowText_, row + 1LL) - rowText_);
        while (const model::Cell* cell = cursor_.nextCell()) writeCell(out, row, *cell);
    }

private:
    template <std::size_t N>
    static char* put(char* at, const char (&literal)[N]) {
        std::memcpy(at, literal, N - 1);
        return at + N - 1;
    }
    // Each cell is put together in a small buffer and appended once.
    void writeCell(std::string& out, int row, const model::Cell& cell) {
        if (cell.kind == model::CellKind::Formula) {  // rare: the general path knows formulas
            kit::xlsx::writeCell(out, ctx_, row, cell.col, arrays_.at(row, cell.col), formulaText_);
            return;
        }
        char buf[kCellChars];
        char* at = put(buf, "<c r=\"");
        at = writeColumnName(at, cell.col);
        std::memcpy(at, rowText_, rowTextSize_);
        at += rowTextSize_;
        *at++ = '"';
        // Same rule as the general path: no s without a format, except on blanks.
        const int style = styleOf(cell.format);
        if (style >= 0 || cell.kind == model::CellKind::Blank) {
            at = put(at, " s=\"");
            at = writeInt(at, style >= 0 ? style : ctx_.styles.styleOf(nullptr));
            *at++ = '"';
        }
        switch (cell.kind) {
            case model::CellKind::Number:
                at = put(at, "><v>");
                at = writeNumber(at, cell.number);
                at = put(at, "</v></c>");
                break;
            case model::CellKind::String:
                at = put(at, " t=\"s\"><v>");
                at = writeInt(at, ctx_.strings.add(cell.id, ctx_.cells.text(cell.id)));
                at = put(at, "</v></c>");
                break;
            case model::CellKind::Boolean:
                at = cell.small ? put(at, " t=\"b\"><v>1</v></c>") : put(at, " t=\"b\"><v>0</v></c>");
                break;
            case model::CellKind::Error: {
                at = put(at, " t=\"e\"><v>");
                const char* text = errorText(cell.small);
                const std::size_t size = std::min<std::size_t>(std::strlen(text), kErrorChars);
                std::memcpy(at, text, size);
                at = put(at + size, "</v></c>");
                break;
            }
            default:
                at = put(at, "/>");
        }
        out.append(buf, static_cast<std::size_t>(at - buf));
    }

    // A column's letters: up to three for the 16,384 columns.
    static char* writeColumnName(char* at, int col) {
        if (col < 26) {
            *at++ = static_cast<char>('A' + col);
        } else if (col < 26 + 26 * 26) {
            *at++ = static_cast<char>('A' + col / 26 - 1);
            *at++ = static_cast<char>('A' + col % 26);
        } else {
            const int rest = col - (26 + 26 * 26);  // from AAA on
            *at++ = static_cast<char>('A' + rest / (26 * 26));
            *at++ = static_cast<char>('A' + rest / 26 % 26);
            *at++ = static_cast<char>('A' + rest % 26);
        }
        return at;
    }

    // The style of a format index, or -1 when the cell has no format.
    int styleOf(model::FormatIndex index) {
        if (index == model::kNoFormat) return -1;
        if (index >= styles_.size()) styles_.resize(static_cast<std::size_t>(index) + 1, kUnknown);
        int& style = styles_[index];
        if (style == kUnknown) {
            const libxl::Format* format = ctx_.cells.format(index);
            style = format ? ctx_.styles.styleOf(format) : -1;
        }
        return style;
    }

    static constexpr int kUnknown = -2;
    SheetWriteContext& ctx_;
    model::RowCursor cursor_;
    const model::ArrayFormulas arrays_;
    // Longest cell: tag, three letters and seven digits, a style, a type, a
    // number or index, an error text (the longest is 14 characters), the end.
    static constexpr std::size_t kErrorChars = 16;
    static constexpr std::size_t kCellChars = 32 + 3 * kNumberChars + kErrorChars;
    std::vector<int> styles_;
    std::wstring formulaText_;  // a formula's text where it must be widened, reused
    char rowText_[kNumberChars];
    std::size_t rowTextSize_ = 0;
};

// Rows with cells and rows with settings only, merged in row order.
void writeRows(XmlWriter& w, SheetWriteContext& ctx, SheetCells& cells) {
    std::string& out = w.buffer();
    int row = cells.firstRow();
    int info = ctx.sheet.nextRowInfo(-1);
    if (row < 0 && info < 0) {
        w.raw("<sheetData/>");
        return;
    }
    w.raw("<sheetData>");
    while (row >= 0 || info >= 0) {
        int r = row < 0 ? info : info < 0 ? row : std::min(row, info);
        openRow(w, ctx, r, r == info);
        if (r == row) {
            w.close();
            cells.writeRow(out, r);
            w.end("row");
            row = cells.nextRow();
        } else {
            w.closeEmpty();
        }
        if (r == info) {
            int next = ctx.sheet.nextRowInfo(r);
            info = next > r ? next : -1;
        }
        w.checkpoint();
    }
    w.raw("</sheetData>");
}

}  // namespace

void writeSheetData(XmlWriter& w, SheetWriteContext& ctx) {
    SheetCells cells(ctx);
    writeRows(w, ctx, cells);
}

}  // namespace kit::xlsx
