// xl/worksheets/sheetN.xml, its elements in the order the schema requires.
// The sections live in worksheet_*_writer.cpp; this header is what they share.
#pragma once
#include <string>

#include "libxl.h"
#include "model/export.h"
#include "shared_strings_writer.h"
#include "styles_writer.h"
#include "xml_writer.h"

namespace kit::xlsx {

struct SheetWriteContext {
    libxl::Book& book;
    libxl::Sheet& sheet;  // settings and formula cells
    const model::SheetExport& cells;
    bool active = false;
    const StylesWriter& styles;
    SharedStringsWriter& strings;
    // Relationship ids of the sheet's drawing and VML drawing; empty when none.
    std::string drawingRelId, vmlRelId;
    // Set when a formula cell has no cached value, so the book must recalculate on open.
    bool formulaWithoutValue = false;
    // When given, takes the text written so far every spillSize bytes (between rows).
    const XmlWriter::Spill* spill = nullptr;
    std::size_t spillSize = 0;
};

void writeWorksheet(SheetWriteContext& ctx, std::string& out);

// Sections, in schema order.
void writeSheetProperties(XmlWriter& w, SheetWriteContext& ctx);  // sheetPr
void writeDimension(XmlWriter& w, SheetWriteContext& ctx);
void writeSheetViews(XmlWriter& w, SheetWriteContext& ctx);
void writeSheetFormat(XmlWriter& w, SheetWriteContext& ctx);  // sheetFormatPr
void writeColumns(XmlWriter& w, SheetWriteContext& ctx);      // cols
void writeSheetData(XmlWriter& w, SheetWriteContext& ctx);
void writeSheetProtection(XmlWriter& w, SheetWriteContext& ctx);
void writeMergeCells(XmlWriter& w, SheetWriteContext& ctx);
void writePrintOptions(XmlWriter& w, SheetWriteContext& ctx);
void writePageMargins(XmlWriter& w, SheetWriteContext& ctx);
void writePageSetup(XmlWriter& w, SheetWriteContext& ctx);
void writeHeaderFooter(XmlWriter& w, SheetWriteContext& ctx);
void writePageBreaks(XmlWriter& w, SheetWriteContext& ctx);  // rowBreaks, colBreaks

}  // namespace kit::xlsx
