// The tail of a worksheet part: protection, merges and the print settings.
#include "cell_ref.h"
#include "sheet_protection.h"
#include "worksheet_writer.h"

namespace kit::xlsx {
namespace {

// Writes four upper-case hex digits of the low 16 bits, most significant first; higher bits are
// dropped. For example, 0x1A2B gives "1A2B".
void appendHex4(std::string& out, unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(digits[(value >> shift) & 0xF]);
}

}  // namespace

void writeSheetProtection(XmlWriter& w, SheetWriteContext& ctx) {
    libxl::Sheet& s = ctx.sheet;
    if (!s.protect()) return;
    w.open("sheetProtection");
    // A zero hash writes no password attribute.
    if (unsigned hash = s.passwordHash()) {
        std::string hex;
        appendHex4(hex, hash);
        w.attr("password", hex);
    }
    w.attr("sheet", "1");
    int options = s.protectOptions();
    // Only items whose value differs from the schema default are written. A reader that applies
    // those defaults recovers the full option set.
    for (int i = 0; i < kProtectionItemCount; ++i) {
        bool value = protectionAttribute(options, i);
        if (value != kProtectionItems[i].schemaDefault)
            w.attr(kProtectionItems[i].attribute, value ? "1" : "0");
    }
    w.closeEmpty();
}

void writeMergeCells(XmlWriter& w, SheetWriteContext& ctx) {
    libxl::Sheet& s = ctx.sheet;
    int n = s.mergeSize();
    // With no merges, no mergeCells element is written at all.
    if (n <= 0) return;
    w.open("mergeCells");
    w.attr("count", n);
    w.close();
    for (int i = 0; i < n; ++i) {
        int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
        // A merge that cannot be read is left out of the list.
        if (!s.merge(i, &r1, &r2, &c1, &c2)) continue;
        std::string ref;
        appendCellRef(ref, r1, c1);
        ref.push_back(':');
        appendCellRef(ref, r2, c2);
        w.open("mergeCell");
        w.attr("ref", ref);
        w.closeEmpty();
    }
    w.end("mergeCells");
}

void writePrintOptions(XmlWriter& w, SheetWriteContext& ctx) {
    libxl::Sheet& s = ctx.sheet;
    // The element is written only when at least one of the four options is set.
    if (!s.hCenter() && !s.vCenter() && !s.printGridlines() && !s.printRowCol()) return;
    w.open("printOptions");
    if (s.hCenter()) w.attr("horizontalCentered", "1");
    if (s.vCenter()) w.attr("verticalCentered", "1");
    if (s.printRowCol()) w.attr("headings", "1");
    if (s.printGridlines()) w.attr("gridLines", "1");
    w.closeEmpty();
}

void writePageMargins(XmlWriter& w, SheetWriteContext& ctx) {
    libxl::Sheet& s = ctx.sheet;
    w.open("pageMargins");
    w.attr("left", s.marginLeft());
    w.attr("right", s.marginRight());
    w.attr("top", s.marginTop());
    w.attr("bottom", s.marginBottom());
    w.attr("header", s.headerMargin());
    w.attr("footer", s.footerMargin());
    w.closeEmpty();
}

void writePageSetup(XmlWriter& w, SheetWriteContext& ctx) {
    libxl::Sheet& s = ctx.sheet;
    int paper = s.paper(), scale = s.printZoom();
    bool landscape = s.landscape();
    // A scale counts only within 10 to 400 and when it is not 100. For example, 5 or 500 is
    // treated as unscaled.
    bool scaled = scale != 100 && scale >= 10 && scale <= 400;
    // With default paper, no scale and portrait orientation, pageSetup is left out.
    if (paper == libxl::PAPER_DEFAULT && !scaled && !landscape) return;
    w.open("pageSetup");
    if (paper != libxl::PAPER_DEFAULT) w.attr("paperSize", paper);
    if (scaled) w.attr("scale", scale);
    if (landscape) w.attr("orientation", "landscape");
    w.closeEmpty();
}

void writeHeaderFooter(XmlWriter& w, SheetWriteContext& ctx) {
    libxl::Sheet& s = ctx.sheet;
    // A null header or footer is treated as empty.
    std::wstring header = s.header() ? s.header() : L"";
    std::wstring footer = s.footer() ? s.footer() : L"";
    if (header.empty() && footer.empty()) return;
    w.raw("<headerFooter>");
    if (!header.empty()) {
        w.raw("<oddHeader>");
        w.textW(header);
        w.raw("</oddHeader>");
    }
    if (!footer.empty()) {
        w.raw("<oddFooter>");
        w.textW(footer);
        w.raw("</oddFooter>");
    }
    w.raw("</headerFooter>");
}

void writePageBreaks(XmlWriter& w, SheetWriteContext& ctx) {
    libxl::Sheet& s = ctx.sheet;
    // count and manualBreakCount are equal because every break is marked manual. max is the last
    // index on the other axis, so a row break spans every column and a column break spans every
    // row.
    auto breaks = [&](const char* name, int count, auto at, int max) {
        if (count <= 0) return;
        w.open(name);
        w.attr("count", count);
        w.attr("manualBreakCount", count);
        w.close();
        for (int i = 0; i < count; ++i) {
            w.open("brk");
            w.attr("id", at(i));
            w.attr("max", max);
            w.attr("man", "1");
            w.closeEmpty();
        }
        w.end(name);
    };
    breaks(
        "rowBreaks", s.getHorPageBreakSize(), [&](int i) { return s.getHorPageBreak(i); }, kMaxCols - 1);
    breaks(
        "colBreaks", s.getVerPageBreakSize(), [&](int i) { return s.getVerPageBreak(i); }, kMaxRows - 1);
}

}  // namespace kit::xlsx
