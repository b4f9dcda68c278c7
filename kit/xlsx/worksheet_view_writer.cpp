// The head of a worksheet part: sheetPr, dimension, sheetViews, sheetFormatPr, cols.
#include "cell_ref.h"
#include "worksheet_writer.h"

namespace kit::xlsx {

void writeSheetProperties(XmlWriter& w, SheetWriteContext& ctx) {
    bool below = ctx.sheet.groupSummaryBelow(), right = ctx.sheet.groupSummaryRight();
    // When both summary flags are on, no sheetPr is written; otherwise only the flags that are off
    // are written, as "0".
    if (below && right) return;
    w.raw("<sheetPr><outlinePr");
    if (!below) w.attr("summaryBelow", "0");
    if (!right) w.attr("summaryRight", "0");
    w.raw("/></sheetPr>");
}

void writeDimension(XmlWriter& w, SheetWriteContext& ctx) {
    libxl::Sheet& s = ctx.sheet;
    std::string ref;
    int firstRow = s.firstRow(), lastRow = s.lastRow(), firstCol = s.firstCol(), lastCol = s.lastCol();
    // lastRow and lastCol are used as one past the last used index, hence the minus one: rows 0..5
    // and columns 0..3 yield a range ending at row 4, column 2. An empty sheet or a negative bound
    // falls back to A1.
    if (lastRow > firstRow && lastCol > firstCol && firstRow >= 0 && firstCol >= 0)
        appendRangeRef(ref, firstRow, lastRow - 1, firstCol, lastCol - 1);
    else
        ref = "A1";
    w.open("dimension");
    w.attr("ref", ref);
    w.closeEmpty();
}

void writeSheetViews(XmlWriter& w, SheetWriteContext& ctx) {
    libxl::Sheet& s = ctx.sheet;
    w.raw("<sheetViews><sheetView");
    if (ctx.active) w.attr("tabSelected", "1");
    if (!s.displayGridlines()) w.attr("showGridLines", "0");
    // zoomScale is written only when the zoom differs from 100 and lies within 10..400.
    if (s.zoom() != 100 && s.zoom() >= 10 && s.zoom() <= 400) w.attr("zoomScale", s.zoom());
    w.attr("workbookViewId", 0);
    int row = 0, col = 0;
    // No pane is written when the split is unavailable, has no positive part, or reaches kMaxRows
    // or kMaxCols; the sheetView then stays an empty element.
    if (!s.splitInfo(&row, &col) || (row <= 0 && col <= 0) || row >= kMaxRows || col >= kMaxCols) {
        w.raw("/></sheetViews>");
        return;
    }
    w.close();
    // A split at row 3, column 0 gives bottomLeft with its top-left cell at row 3, column 0; row
    // 3, column 2 gives bottomRight at row 3, column 2.
    const char* pane = row > 0 && col > 0 ? "bottomRight" : row > 0 ? "bottomLeft" : "topRight";
    std::string topLeft;
    appendCellRef(topLeft, row > 0 ? row : 0, col > 0 ? col : 0);
    w.open("pane");
    if (col > 0) w.attr("xSplit", col);
    if (row > 0) w.attr("ySplit", row);
    w.attr("topLeftCell", topLeft);
    w.attr("activePane", pane);
    w.attr("state", "frozen");
    w.closeEmpty();
    w.open("selection");
    w.attr("pane", pane);
    w.closeEmpty();
    w.raw("</sheetView></sheetViews>");
}

void writeSheetFormat(XmlWriter& w, SheetWriteContext& ctx) {
    libxl::Sheet& s = ctx.sheet;
    int rowLevel = 0, colLevel = 0;
    for (int r = s.nextRowInfo(-1); r >= 0;) {
        int level = 0;
        if (s.rowInfo(r, nullptr, nullptr, nullptr, &level, nullptr) && level > rowLevel) rowLevel = level;
        int next = s.nextRowInfo(r);
        // Iteration stops when nextRowInfo returns a row that is not after r, so a result that
        // does not advance cannot loop forever.
        r = next > r ? next : -1;
    }
    for (int i = 0, n = s.colInfoSize(); i < n; ++i) {
        int level = 0;
        if (s.colInfo(i, nullptr, nullptr, nullptr, nullptr, nullptr, &level, nullptr) && level > colLevel)
            colLevel = level;
    }
    w.open("sheetFormatPr");
    // 15.0 is written when the sheet reports no positive default row height.
    w.attr("defaultRowHeight", s.defaultRowHeight() > 0 ? s.defaultRowHeight() : 15.0);
    if (rowLevel > 0) w.attr("outlineLevelRow", rowLevel);
    if (colLevel > 0) w.attr("outlineLevelCol", colLevel);
    w.closeEmpty();
}

void writeColumns(XmlWriter& w, SheetWriteContext& ctx) {
    libxl::Sheet& s = ctx.sheet;
    int n = s.colInfoSize();
    bool any = false;
    for (int i = 0; i < n; ++i) {
        int first = 0, last = 0, level = 0;
        double width = -1;
        libxl::Format* format = nullptr;
        bool hidden = false, collapsed = false;
        if (!s.colInfo(i, &first, &last, &width, &format, &hidden, &level, &collapsed)) continue;
        // Entries with a negative or reversed span, or one reaching kMaxCols, are skipped; the
        // cols wrapper opens only at the first kept entry, so it is never written empty.
        if (first < 0 || last < first || last >= kMaxCols) continue;
        if (!any) w.raw("<cols>");
        any = true;
        w.open("col");
        w.attr("min", first + 1);
        w.attr("max", last + 1);
        // A negative width means none was set, so the default width is written and customWidth is
        // left out.
        w.attr("width", width >= 0 ? width : s.defaultColWidth());
        if (format) w.attr("style", ctx.styles.styleOf(format));
        if (hidden) w.attr("hidden", "1");
        if (width >= 0) w.attr("customWidth", "1");
        if (level > 0) w.attr("outlineLevel", level);
        if (collapsed) w.attr("collapsed", "1");
        w.closeEmpty();
    }
    if (any) w.raw("</cols>");
}

}  // namespace kit::xlsx
