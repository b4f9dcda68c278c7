// sheetData: rows with their settings, and cells. This is the bulk of a
// large book, so it appends to the buffer directly and allocates nothing per cell.
#include <algorithm>
#include <string_view>

#include "cell_ref.h"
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

void writeCell(std::string& out, SheetWriteContext& ctx, int row, int col) {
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
        // The formula text must be used before the next call on the sheet.
        out.append("<f>");
        const wchar_t* expr = sheet.readFormula(row, col);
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

}  // namespace

void writeSheetData(XmlWriter& w, SheetWriteContext& ctx) {
    libxl::Sheet& sheet = ctx.sheet;
    std::string& out = w.buffer();
    int row = sheet.nextRow(-1);
    int info = sheet.nextRowInfo(-1);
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
            for (int c = sheet.nextCol(r, -1); c >= 0;) {
                writeCell(out, ctx, r, c);
                int next = sheet.nextCol(r, c);
                c = next > c ? next : -1;
            }
            w.end("row");
            int next = sheet.nextRow(r);
            row = next > r ? next : -1;
        } else {
            w.closeEmpty();
        }
        if (r == info) {
            int next = sheet.nextRowInfo(r);
            info = next > r ? next : -1;
        }
    }
    w.raw("</sheetData>");
}

}  // namespace kit::xlsx
