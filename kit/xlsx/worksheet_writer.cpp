/*
 * Builds one worksheet part into out by opening the worksheet element with its two namespaces,
 * calling each section writer in a fixed sequence, and ending with drawing and legacyDrawing
 * references for whichever relationship ids are non-empty.
 */
#include "worksheet_writer.h"

#include "package_names.h"

namespace kit::xlsx {

void writeWorksheet(SheetWriteContext& ctx, std::string& out) {
    XmlWriter w(out);
    // Spilling is set up before the declaration so that, when a spill target is given, it can take
    // the text from the very first bytes.
    if (ctx.spill) w.spillTo(ctx.spill, ctx.spillSize);
    w.declaration();
    w.open("worksheet");
    w.attr("xmlns", ns::kMain);
    w.attr("xmlns:r", ns::kRelationships);
    w.close();
    writeSheetProperties(w, ctx);
    writeDimension(w, ctx);
    writeSheetViews(w, ctx);
    writeSheetFormat(w, ctx);
    writeColumns(w, ctx);
    writeSheetData(w, ctx);
    writeSheetProtection(w, ctx);
    writeMergeCells(w, ctx);
    writePrintOptions(w, ctx);
    writePageMargins(w, ctx);
    writePageSetup(w, ctx);
    writeHeaderFooter(w, ctx);
    writePageBreaks(w, ctx);
    if (!ctx.drawingRelId.empty()) {
        w.open("drawing");
        w.attr("r:id", ctx.drawingRelId);
        w.closeEmpty();
    }
    if (!ctx.vmlRelId.empty()) {
        w.open("legacyDrawing");
        w.attr("r:id", ctx.vmlRelId);
        w.closeEmpty();
    }
    w.end("worksheet");
}

}  // namespace kit::xlsx
