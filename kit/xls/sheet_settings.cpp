/*
 * Writes a sheet's settings records around its cells and reads them back into a libxl sheet.
 * writeSheetHead writes calculation, outline, default size, page break, header and footer, margin,
 * setup, protection, column and dimension records. writeSheetTail writes the window, zoom, frozen
 * pane and merged ranges. SheetSettingsReader::read sends each record to a handler by id. Most
 * values go straight to the sheet, but columns, header and footer texts and margins, protection,
 * and the frozen pane are held until finish, which must run after the sheet's records have been
 * read.
 */
#include "sheet_settings.h"

#include <algorithm>
#include <cmath>

#include "record_ids.h"

namespace kit::xls {
namespace {

constexpr uint16_t kWin2Gridlines = 0x0002, kWin2RowCol = 0x0004, kWin2Frozen = 0x0008, kWin2Zeros = 0x0010,
                   kWin2DefaultHeader = 0x0020, kWin2Outline = 0x0080, kWin2FrozenNoSplit = 0x0100,
                   kWin2Selected = 0x0200, kWin2Paged = 0x0400;
constexpr uint16_t kWsShowBreaks = 0x0001, kWsRowSumsBelow = 0x0040, kWsColSumsRight = 0x0080,
                   kWsDisplayGuts = 0x0400 | 0x0800;
constexpr uint16_t kSetupPortrait = 0x0002, kSetupNoPrinterData = 0x0004;
constexpr uint16_t kRowCustomHeight = 0x0040, kRowHidden = 0x0020, kRowCollapsed = 0x0010,
                   kRowFormatted = 0x0080, kRowDefaultHeight = 0x8000;
constexpr uint16_t kColHidden = 0x0001, kColUserSet = 0x0002, kColCollapsed = 0x1000;

unsigned defaultColumnUnits(libxl::Sheet* sh) {
    double w = sh->defaultColWidth();
    // Returns the default width in the 1/256-character units COLINFO stores. A width outside 0 to
    // 255 falls back to 8.43, which gives 2158.
    return unsigned(std::lround((w > 0 && w < 255 ? w : 8.43) * 256));
}

void writeText(RecordWriter& w, uint16_t id, const wchar_t* text) {
    std::u16string t = toUtf16(text, 255);
    // An empty text writes a record with no body, which readHeaderFooter reads back as an empty
    // string.
    if (t.empty()) {
        w.emptyRecord(id);
        return;
    }
    w.begin(id, unicodeStringSize(t, 2));
    putUnicodeString(w, t, 2);
    w.end();
}

void writeBreaks(RecordWriter& w, uint16_t id, int count, int (libxl::Sheet::*get)(int) const,
                 libxl::Sheet* sheet, unsigned spanEnd) {
    // Keeps breaks from 1 to spanEnd in the order get returns them, capped at 1026 entries (a
    // 6158-byte body). Each entry spans the whole other axis, from 0 to its last index.
    std::vector<unsigned> at;
    for (int i = 0; i < count; ++i) {
        int v = (sheet->*get)(i);
        if (v > 0 && v <= int(spanEnd)) at.push_back(unsigned(v));
    }
    if (at.empty()) return;
    if (at.size() > 1026) at.resize(1026);
    w.begin(id, 2 + 6 * at.size());
    w.u16(unsigned(at.size()));
    for (unsigned v : at) {
        w.u16(v);
        w.u16(0);
        w.u16(id == kHorizontalPageBreaks ? kMaxCols - 1 : kMaxRows - 1);
    }
    w.end();
}

}  // namespace

void writeSheetHead(WriteState& s, libxl::Sheet* sh, bool, RecordWriter& w) {
    w.record16(kCalcMode, 1);
    w.record16(kCalcCount, 100);
    w.record16(kRefMode, 1);
    w.record16(kIteration, 0);
    w.recordDouble(kDelta, 0.001);
    w.record16(kSaveRecalc, 1);
    w.record16(kPrintHeaders, sh->printRowCol() ? 1 : 0);
    w.record16(kPrintGridlines, sh->printGridlines() ? 1 : 0);
    w.record16(kGridSet, 1);

    int rowLevels = 0, colLevels = 0;
    // Finds the deepest outline level over rows with info and over columns starting inside the
    // grid. Both depths are clamped to 7 below.
    for (int r = sh->nextRowInfo(-1); r >= 0; r = sh->nextRowInfo(r))
        rowLevels = std::max(rowLevels, sh->rowOutlineLevel(r));
    for (int i = 0; i < sh->colInfoSize(); ++i) {
        int first, last, level = 0;
        double width;
        libxl::Format* f;
        bool hidden, collapsed;
        if (sh->colInfo(i, &first, &last, &width, &f, &hidden, &level, &collapsed) && first < kMaxCols)
            colLevels = std::max(colLevels, level);
    }
    rowLevels = std::min(rowLevels, 7);
    colLevels = std::min(colLevels, 7);
    w.begin(kGuts, 8);
    // Each axis gets 12 per level plus 17, and one more than the depth. For example, depth 2 gives
    // 41 and 3. Depth 0 writes zeros.
    w.u16(rowLevels ? unsigned(12 * rowLevels + 17) : 0);
    w.u16(colLevels ? unsigned(12 * colLevels + 17) : 0);
    w.u16(rowLevels ? unsigned(rowLevels + 1) : 0);
    w.u16(colLevels ? unsigned(colLevels + 1) : 0);
    w.end();

    w.begin(kDefaultRowHeight, 4);
    w.u16(0);
    double drh = sh->defaultRowHeight();
    // Stored in twips. A height not between 0 and 409 points is written as 255.
    w.u16(drh > 0 && drh < 409 ? unsigned(std::lround(drh * 20)) : 255);
    w.end();

    w.record16(kWsBool, kWsShowBreaks | kWsDisplayGuts | (sh->groupSummaryBelow() ? kWsRowSumsBelow : 0) |
                            (sh->groupSummaryRight() ? kWsColSumsRight : 0));

    writeBreaks(w, kHorizontalPageBreaks, sh->getHorPageBreakSize(), &libxl::Sheet::getHorPageBreak, sh,
                kMaxRows - 1);
    writeBreaks(w, kVerticalPageBreaks, sh->getVerPageBreakSize(), &libxl::Sheet::getVerPageBreak, sh,
                kMaxCols - 1);

    writeText(w, kHeader, sh->header());
    writeText(w, kFooter, sh->footer());
    w.record16(kHCenter, sh->hCenter() ? 1 : 0);
    w.record16(kVCenter, sh->vCenter() ? 1 : 0);
    w.recordDouble(kLeftMargin, sh->marginLeft());
    w.recordDouble(kRightMargin, sh->marginRight());
    w.recordDouble(kTopMargin, sh->marginTop());
    w.recordDouble(kBottomMargin, sh->marginBottom());

    // The no-printer-data bit is never set here, so readSetup applies the paper, scale and
    // orientation written by this block.
    w.begin(kSetup, 34);
    w.u16(unsigned(sh->paper()));
    int zoom = sh->printZoom();
    w.u16(unsigned(zoom >= 10 && zoom <= 400 ? zoom : 100));
    w.u16(1);  // first page number
    w.u16(1);  // fit width
    w.u16(1);  // fit height
    w.u16(sh->landscape() ? 0 : kSetupPortrait);
    w.u16(600);
    w.u16(600);
    w.f64(sh->headerMargin());
    w.f64(sh->footerMargin());
    w.u16(1);
    w.end();

    if (sh->protect()) {
        w.record16(kProtect, 1);
        // A zero hash writes no PASSWORD record, and the reader then keeps a hash of 0.
        if (unsigned hash = sh->passwordHash()) w.record16(kPassword, hash);
    }

    double dcw = sh->defaultColWidth();
    // DEFCOLWIDTH holds whole characters, so 8.43 is written as 8. COLINFO below carries the exact
    // units.
    w.record16(kDefColWidth, dcw > 0 && dcw < 255 ? unsigned(std::lround(dcw)) : 8);

    for (int i = 0; i < sh->colInfoSize(); ++i) {
        int first = 0, last = 0, level = 0;
        double width = -1;
        libxl::Format* f = nullptr;
        bool hidden = false, collapsed = false;
        if (!sh->colInfo(i, &first, &last, &width, &f, &hidden, &level, &collapsed)) continue;
        // Each range is passed to model::addColumnsPastIv before the range checks below, so ranges
        // dropped here still reach it.
        model::addColumnsPastIv(s.columnsLeftOut, sh->name(), first, last,
                                {width, f != nullptr, hidden, level, collapsed});
        if (first < 0 || first >= kMaxCols) continue;
        // A range running past the last column is cut to end at kMaxCols - 1.
        last = std::min(last, kMaxCols - 1);
        // A column without a width of its own is written at the default width, not marked as set.
        bool ownWidth = width >= 0;
        w.begin(kColInfo, 12);
        w.u16(unsigned(first));
        w.u16(unsigned(last));
        // Widths above 255 are written as 255 characters. For example, 10.5 becomes 2688 units. A
        // column with no width of its own gets the default units, which readColInfo turns back
        // into -1.
        w.u16(ownWidth ? unsigned(std::lround(std::min(width, 255.0) * 256)) : defaultColumnUnits(sh));
        w.u16(f ? s.xfIndex(f) : unsigned(kFirstCellXf));
        // The outline level is clamped to 0–7 and placed in bits 8–10.
        w.u16((hidden ? kColHidden : 0) | (ownWidth ? kColUserSet : 0) |
              (unsigned(std::max(0, std::min(7, level))) << 8) | (collapsed ? kColCollapsed : 0));
        w.u16(0);
        w.end();
    }

    w.begin(kDimensions, 14);
    int fr = sh->firstRow(), lr = sh->lastRow(), fc = sh->firstCol(), lc = sh->lastCol();
    // lastRow and lastCol are treated as exclusive ends, so a sheet with no used range writes all
    // zeros.
    bool empty = lr <= fr || lc <= fc;
    w.u32(empty ? 0 : uint32_t(fr));
    w.u32(empty ? 0 : uint32_t(std::min(lr, kMaxRows)));
    w.u16(empty ? 0 : unsigned(fc));
    w.u16(empty ? 0 : unsigned(std::min(lc, kMaxCols)));
    w.u16(0);
    w.end();
}

void writeSheetTail(WriteState&, libxl::Sheet* sh, bool active, RecordWriter& w) {
    int rows = 0, cols = 0;
    // A split counts as frozen only when it has at least one row or column.
    bool frozen = sh->splitInfo(&rows, &cols) && (rows > 0 || cols > 0);
    rows = std::max(0, std::min(rows, kMaxRows - 1));
    cols = std::max(0, std::min(cols, kMaxCols - 1));
    uint16_t flags = kWin2RowCol | kWin2Zeros | kWin2DefaultHeader | kWin2Outline |
                     (sh->displayGridlines() ? kWin2Gridlines : 0) |
                     (frozen ? kWin2Frozen | kWin2FrozenNoSplit : 0) |
                     (active ? kWin2Selected | kWin2Paged : 0);
    w.begin(kWindow2, 18);
    w.u16(flags);
    w.u16(0);
    w.u16(0);
    w.u32(64);  // header colour: automatic
    w.u16(0);
    w.u16(0);
    w.u32(0);
    w.end();

    int zoom = sh->zoom();
    if (zoom >= 10 && zoom <= 400 && zoom != 100) {
        w.begin(kScl, 4);
        w.u16(unsigned(zoom));
        w.u16(100);
        w.end();
    }
    if (frozen) {
        w.begin(kPane, 10);
        w.u16(unsigned(cols));
        w.u16(unsigned(rows));
        w.u16(unsigned(rows));
        w.u16(unsigned(cols));
        // Written as 0 when both rows and columns are frozen, 2 for rows only, and 1 for columns
        // only.
        w.u8(rows > 0 && cols > 0 ? 0 : rows > 0 ? 2 : 1);
        w.u8(0);
        w.end();
    }

    std::vector<Area> merges;
    for (int i = 0; i < sh->mergeSize(); ++i) {
        Area a;
        if (!sh->merge(i, &a.rowFirst, &a.rowLast, &a.colFirst, &a.colLast)) continue;
        // Ranges reaching outside the grid are dropped, not clipped.
        if (a.rowFirst < 0 || a.rowLast >= kMaxRows || a.colFirst < 0 || a.colLast >= kMaxCols) continue;
        merges.push_back(a);
    }
    // Writes up to 1026 ranges per record. For example, 2100 ranges make records of 1026, 1026 and
    // 48.
    for (size_t at = 0; at < merges.size(); at += 1026) {
        size_t n = std::min<size_t>(1026, merges.size() - at);
        w.begin(kMergedCells, 2 + 8 * n);
        w.u16(unsigned(n));
        for (size_t i = at; i < at + n; ++i) {
            w.u16(unsigned(merges[i].rowFirst));
            w.u16(unsigned(merges[i].rowLast));
            w.u16(unsigned(merges[i].colFirst));
            w.u16(unsigned(merges[i].colLast));
        }
        w.end();
    }
}

bool SheetSettingsReader::read(const Record& r, bool& handled) {
    // Any other id returns true with handled set to false, so the caller can pass the record to
    // another reader.
    handled = true;
    switch (r.id) {
        case kPrintHeaders:
            return readFlag(r, &libxl::Sheet::setPrintRowCol);
        case kPrintGridlines:
            return readFlag(r, &libxl::Sheet::setPrintGridlines);
        case kWsBool:
            return readWsBool(r);
        case kHorizontalPageBreaks:
        case kVerticalPageBreaks:
            return readPageBreaks(r);
        case kHeader:
        case kFooter:
            return readHeaderFooter(r);
        case kHCenter:
            return readFlag(r, &libxl::Sheet::setHCenter);
        case kVCenter:
            return readFlag(r, &libxl::Sheet::setVCenter);
        case kLeftMargin:
            return readMargin(r, &libxl::Sheet::setMarginLeft);
        case kRightMargin:
            return readMargin(r, &libxl::Sheet::setMarginRight);
        case kTopMargin:
            return readMargin(r, &libxl::Sheet::setMarginTop);
        case kBottomMargin:
            return readMargin(r, &libxl::Sheet::setMarginBottom);
        case kSetup:
            return readSetup(r);
        case kProtect:
            return readProtect(r);
        case kPassword:
            return readPassword(r);
        case kDefaultRowHeight:
            return readDefaultRowHeight(r);
        case kColInfo:
            return readColInfo(r);
        case kRow:
            return readRow(r);
        case kWindow2:
            return readWindow2(r);
        case kScl:
            return readScl(r);
        case kPane:
            return readPane(r);
        case kMergedCells:
            return readMergedCells(r);
        default:
            handled = false;
            return true;
    }
}

bool SheetSettingsReader::truncated(const Record& r) {
    // Stores the message in the shared state and returns false, so each handler can return it
    // directly.
    s_.error = truncatedMessage(r);
    return false;
}

// A record of one 16-bit flag; a short one still sets what it holds before it is refused.
bool SheetSettingsReader::readFlag(const Record& r, void (libxl::Sheet::*set)(bool)) {
    ByteReader in = r.reader();
    (sheet_->*set)(in.u16() != 0);
    return in.ok() || truncated(r);
}

bool SheetSettingsReader::readMargin(const Record& r, void (libxl::Sheet::*set)(double)) {
    ByteReader in = r.reader();
    // Unlike readFlag, a margin is applied only when all 8 bytes are present.
    double v = in.f64();
    if (!in.ok()) return truncated(r);
    (sheet_->*set)(v);
    return true;
}

bool SheetSettingsReader::readWsBool(const Record& r) {
    ByteReader in = r.reader();
    uint16_t v = in.u16();
    if (!in.ok()) return truncated(r);
    sheet_->setGroupSummaryBelow(v & kWsRowSumsBelow);
    sheet_->setGroupSummaryRight(v & kWsColSumsRight);
    return true;
}

bool SheetSettingsReader::readPageBreaks(const Record& r) {
    ByteReader in = r.reader();
    size_t n = in.u16();
    // The count must fit in the bytes left at 6 per entry before any break is set, so a short
    // record changes nothing.
    if (!in.ok() || n > in.remaining() / 6) return truncated(r);
    for (size_t i = 0; i < n; ++i) {
        int at = in.u16();
        // The start and end on the other axis are skipped and not kept.
        in.skip(4);
        if (r.id == kHorizontalPageBreaks)
            sheet_->setHorPageBreak(at, true);
        else
            sheet_->setVerPageBreak(at, true);
    }
    return true;
}

bool SheetSettingsReader::readHeaderFooter(const Record& r) {
    ByteReader in = r.reader();
    // An empty body reads as an empty text. The text is held in header_ or footer_ until finish.
    std::wstring text = r.size > 0 ? in.unicodeString(false) : std::wstring();
    if (!in.ok()) return truncated(r);
    (r.id == kHeader ? header_ : footer_) = text;
    (r.id == kHeader ? hasHeader_ : hasFooter_) = true;
    return true;
}

bool SheetSettingsReader::readSetup(const Record& r) {
    ByteReader in = r.reader();
    int paper = in.u16(), scale = in.u16();
    // Skips first page, fit width and fit height, then later the two resolution fields, following
    // the layout writeSheetHead uses.
    in.skip(6);
    uint16_t flags = in.u16();
    in.skip(4);
    double hm = in.f64(), fm = in.f64();
    if (!in.ok()) return truncated(r);
    // Paper, scale and orientation are applied only when the no-printer-data bit is clear. The
    // margins are kept either way, but only if both are finite.
    if (!(flags & kSetupNoPrinterData)) {
        sheet_->setPaper(libxl::Paper(paper));
        if (scale >= 10 && scale <= 400) sheet_->setPrintZoom(scale);
        sheet_->setLandscape(!(flags & kSetupPortrait));
    }
    if (std::isfinite(hm) && std::isfinite(fm)) {
        headerMargin_ = hm;
        footerMargin_ = fm;
        hasSetup_ = true;
    }
    return true;
}

bool SheetSettingsReader::readProtect(const Record& r) {
    ByteReader in = r.reader();
    protect_ = in.u16() != 0;
    return in.ok() || truncated(r);
}

bool SheetSettingsReader::readPassword(const Record& r) {
    ByteReader in = r.reader();
    passwordHash_ = in.u16();
    return in.ok() || truncated(r);
}

bool SheetSettingsReader::readDefaultRowHeight(const Record& r) {
    ByteReader in = r.reader();
    in.u16();
    int twips = in.u16();
    // A short record is ignored without failing. The top bit is masked off the height.
    if (in.ok()) defaultRowTwips_ = twips & 0x7FFF;
    return true;
}

bool SheetSettingsReader::readColInfo(const Record& r) {
    ByteReader in = r.reader();
    int first = in.u16(), last = in.u16(), width = in.u16();
    size_t xf = in.u16();
    uint16_t flags = in.u16();
    if (!in.ok()) return truncated(r);
    // Reversed ranges and ranges starting past the grid are skipped without an error.
    if (first >= kMaxCols || last < first) return true;
    last = std::min(last, kMaxCols - 1);
    libxl::Format* f = s_.format(xf);
    // Widths are kept to two decimals, finer than the 1/256 the file stores.
    // (A width past 255 characters is read as 255, the widest a column may be.)
    double chars = std::min(255.0, std::round(width / 256.0 * 100) / 100);
    // A default width without the user-set bit becomes -1. This undoes writeSheetHead writing the
    // default for columns with no width of their own.
    if (!(flags & kColUserSet) && unsigned(width) == defaultColumnUnits(sheet_)) chars = -1;
    columns_.setCol(first, last, chars, f, flags & kColHidden);
    int level = (flags >> 8) & 7;
    if (level || (flags & kColCollapsed)) columns_.setOutline(first, last, level, flags & kColCollapsed);
    return true;
}

bool SheetSettingsReader::readRow(const Record& r) {
    ByteReader in = r.reader();
    int row = in.u16();
    in.skip(4);
    unsigned miyRw = in.u16();
    int twips = int(miyRw & 0x7FFF);
    in.skip(4);
    uint16_t flags = in.u16();
    // Only the low 12 bits of this field are the XF index.
    size_t xf = in.u16() & 0x0FFF;
    if (!in.ok()) return truncated(r);
    if (row >= kMaxRows) return true;
    // The height is the row's whether or not marked as set by a person.
    // One not set by a person at the default (flagged so, equal to the
    // book's or to the file's own) is the height of any row and adds nothing.
    bool hidden = flags & kRowHidden;
    // For example, 300 twips with neither flag, on a sheet whose default is 15 points, matches the
    // default and is not kept as the row's own height.
    bool ownHeight = (flags & kRowCustomHeight) ||
                     (!(miyRw & kRowDefaultHeight) && twips != std::lround(sheet_->defaultRowHeight() * 20) &&
                      twips != defaultRowTwips_);
    libxl::Format* f = (flags & kRowFormatted) ? s_.format(xf) : nullptr;
    // -1 passes no height when only the format applies. A hidden row with neither goes through
    // setRowHidden alone.
    if (ownHeight || f)
        sheet_->setRow(row, ownHeight ? twips / 20.0 : -1, f, hidden);
    else if (hidden)
        sheet_->setRowHidden(row, true);
    // The low three bits of the flags hold the outline level.
    int level = flags & 7;
    if (level || (flags & kRowCollapsed)) sheet_->setRowOutlineLevel(row, level, flags & kRowCollapsed);
    return true;
}

bool SheetSettingsReader::readWindow2(const Record& r) {
    ByteReader in = r.reader();
    uint16_t flags = in.u16();
    if (!in.ok()) return truncated(r);
    sheet_->setDisplayGridlines(flags & kWin2Gridlines);
    // Kept for finish, which also needs PANE's row and column counts before it can split.
    frozen_ = flags & kWin2Frozen;
    return true;
}

bool SheetSettingsReader::readScl(const Record& r) {
    ByteReader in = r.reader();
    int num = in.u16(), den = in.u16();
    if (!in.ok()) return truncated(r);
    if (den > 0) {
        // For example, SCL 3/2 gives 150. Results outside 10 to 400 are dropped.
        int zoom = num * 100 / den;
        if (zoom >= 10 && zoom <= 400) sheet_->setZoom(zoom);
    }
    return true;
}

bool SheetSettingsReader::readPane(const Record& r) {
    ByteReader in = r.reader();
    // PANE stores columns before rows, matching what writeSheetTail writes.
    paneCols_ = in.u16();
    paneRows_ = in.u16();
    return in.ok() || truncated(r);
}

bool SheetSettingsReader::readMergedCells(const Record& r) {
    ByteReader in = r.reader();
    size_t n = in.u16();
    if (!in.ok() || n > in.remaining() / 8) return truncated(r);
    merges_ += n;
    // merges_ adds up every record's declared count, ranges later skipped included. The limit is
    // therefore checked against what the file declares, before any range is set.
    if (merges_ > kMaxMerges) {
        s_.error = "too many merged ranges on one sheet (more than " + std::to_string(kMaxMerges) + ")";
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        int r1 = in.u16(), r2 = in.u16(), c1 = in.u16(), c2 = in.u16();
        // Single cells, reversed ranges and ranges ending past the last column are skipped.
        if (r1 <= r2 && c1 <= c2 && c2 < kMaxCols && (r1 != r2 || c1 != c2)) sheet_->setMerge(r1, r2, c1, c2);
    }
    return true;
}

void SheetSettingsReader::finish() {
    columns_.applyTo(*sheet_);
    // The header and footer are set when their own text or a SETUP was seen. A missing text goes
    // in as empty, and a missing SETUP leaves the margin members at their initial values.
    if (hasHeader_ || hasSetup_) sheet_->setHeader(header_.c_str(), headerMargin_);
    if (hasFooter_ || hasSetup_) sheet_->setFooter(footer_.c_str(), footerMargin_);
    // The hash is 0 when no PASSWORD record was read.
    if (protect_) {
        sheet_->setProtect(true);
        sheet_->setPasswordHash(static_cast<unsigned short>(passwordHash_));
    }
    // Splits only when WINDOW2 marked the pane frozen and PANE gave a count, with both counts
    // clamped to the grid.
    if (frozen_ && (paneRows_ > 0 || paneCols_ > 0))
        sheet_->split(std::min(paneRows_, kMaxRows - 1), std::min(paneCols_, kMaxCols - 1));
}

}  // namespace kit::xls
