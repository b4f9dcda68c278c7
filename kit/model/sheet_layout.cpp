// Column widths, row heights, merges, page breaks, panes and outlines.
#include <algorithm>
#include <cmath>

#include "model/book_impl.h"
#include "model/sheet_impl.h"

namespace kit::model {

namespace {

// Stored widths are in characters. A stored width below zero means the column uses this default,
// which is what colWidth reports for it.
constexpr double kDefaultColWidth = 8.43;
constexpr double kMaxColWidth = 255;
constexpr double kMaxRowHeight = 409;
constexpr int kMaxOutlineLevel = 7;
constexpr std::size_t kMaxPageBreaks = 1026;  // per direction, as Excel allows

// Character width of the default fonts in pixels, plus the cell padding.
int columnPixels(double width) {
    // Widths under one character scale straight to pixels, so 0.5 gives lround(6) = 6. From one
    // character up, the result is truncated and padded: 8.43 gives int(59.01 + 0.5) + 5 = 64.
    if (width <= 0) return 0;
    if (width < 1) return static_cast<int>(std::lround(width * 12));
    return static_cast<int>(width * 7 + 0.5) + 5;
}

int rowPixels(double points) {
    // Converts points to pixels at 96 pixels and 72 points per inch, so 15 points give 20 pixels
    // and 12.75 points give 17.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

}  // namespace

double SheetImpl::defaultColWidth() const {
    return kDefaultColWidth;
}

double SheetImpl::defaultRowHeight() const {
    // The default row height depends on the kind of book: 15 points for xlsx and 12.75 otherwise.
    return book_->isXlsx() ? 15.0 : 12.75;
}

double SheetImpl::colWidth(int col) const {
    // An invalid column gives -1. A column with no entry, or with a stored width below zero, gives
    // the default width.
    if (!checkCol(col)) return -1;
    const ColSettings* found = cols_.find(col);
    return found && found->width >= 0 ? found->width : kDefaultColWidth;
}

double SheetImpl::rowHeight(int row) const {
    if (!checkRow(row)) return -1;
    auto found = rows_.find(row);
    // A row with no entry, or with a stored height of -1, gets the book's default height rather
    // than a fixed constant.
    return found != rows_.end() && found->second.height >= 0 ? found->second.height : defaultRowHeight();
}

int SheetImpl::colWidthPx(int col) const {
    double width = colWidth(col);
    // The -1 for an invalid index passes through unchanged, so it is never turned into a pixel
    // count.
    return width < 0 ? -1 : columnPixels(width);
}

int SheetImpl::rowHeightPx(int row) const {
    double height = rowHeight(row);
    return height < 0 ? -1 : rowPixels(height);
}

bool SheetImpl::setCol(int colFirst, int colLast, double width, libxl::Format* format, bool hidden) {
    FormatIndex index;
    // The format is resolved before anything is written, so a bad format or bad bounds leave every
    // column untouched.
    if (!checkCol(colFirst) || !checkCol(colLast) || !resolveFormat(format, index)) return false;
    if (colFirst > colLast) return fail("first column is after the last");
    if (!std::isfinite(width) || width > kMaxColWidth) return fail("column width must be 0-255 characters");
    // Every column of the range gets the same width, format and hidden flag, replacing earlier
    // values. Outline level and collapsed state are left as they were.
    cols_.update(colFirst, colLast, [&](ColSettings& s) {
        // Any negative width collapses to -1, the marker that colWidth turns into the default
        // width.
        s.width = width < 0 ? -1 : width;
        s.format = index;
        s.hidden = hidden;
    });
    return ok();
}

bool SheetImpl::setRow(int row, double height, libxl::Format* format, bool hidden) {
    FormatIndex index;
    if (!checkRow(row) || !resolveFormat(format, index)) return false;
    if (!std::isfinite(height) || height > kMaxRowHeight) return fail("row height must be 0-409 points");
    // operator[] creates an entry for a row that has none. If the values just written leave it
    // empty(), it is erased, so rows_ keeps only rows with settings and nextRowInfo never lists a
    // bare row.
    RowSettings& s = rows_[row];
    s.height = height < 0 ? -1 : height;
    s.format = index;
    s.hidden = hidden;
    if (s.empty()) rows_.erase(row);
    return ok();
}

bool SheetImpl::rowHidden(int row) const {
    // Reading only needs a live sheet. A row without an entry reads as not hidden.
    if (!alive_) return false;
    auto found = rows_.find(row);
    return found != rows_.end() && found->second.hidden;
}

bool SheetImpl::setRowHidden(int row, bool hidden) {
    if (!checkRow(row)) return false;
    RowSettings& s = rows_[row];
    s.hidden = hidden;
    if (s.empty()) rows_.erase(row);
    return ok();
}

bool SheetImpl::colHidden(int col) const {
    if (!alive_) return false;
    const ColSettings* found = cols_.find(col);
    return found && found->hidden;
}

bool SheetImpl::setColHidden(int col, bool hidden) {
    if (!checkCol(col)) return false;
    // Only the hidden flag changes; width, format and outline of the columns stay as stored.
    cols_.update(col, col, [&](ColSettings& s) { s.hidden = hidden; });
    return ok();
}

libxl::Format* SheetImpl::rowFormat(int row) const {
    if (!alive_) return nullptr;
    auto found = rows_.find(row);
    // Gives null for a row without an entry, otherwise whatever formatPtr gives for the stored
    // index.
    return found == rows_.end() ? nullptr : formatPtr(found->second.format);
}

libxl::Format* SheetImpl::colFormat(int col) const {
    if (!alive_) return nullptr;
    const ColSettings* found = cols_.find(col);
    return found ? formatPtr(found->format) : nullptr;
}

int SheetImpl::colInfoSize() const {
    // Counts spans of columns that share settings, not single columns; colInfo takes an index
    // below this count.
    return static_cast<int>(cols_.size());
}

bool SheetImpl::colInfo(int index, int* colFirst, int* colLast, double* width, libxl::Format** format,
                        bool* hidden, int* outlineLevel, bool* collapsed) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cols_.size()) return false;
    const ColumnSpan& span = cols_.at(static_cast<std::size_t>(index));
    const ColSettings& s = span.settings;
    if (colFirst) *colFirst = span.first;
    if (colLast) *colLast = span.last;
    // This is the raw stored width, so -1 stands for the default rather than the 8.43 that
    // colWidth reports.
    if (width) *width = s.width;
    if (format) *format = formatPtr(s.format);
    if (hidden) *hidden = s.hidden;
    if (outlineLevel) *outlineLevel = s.level;
    if (collapsed) *collapsed = s.collapsed;
    return true;
}

int SheetImpl::nextRowInfo(int row) const {
    // upper_bound finds the first row with settings after the given one. A walk therefore starts
    // at nextRowInfo(-1) and feeds each result back in until -1 comes out.
    auto found = rows_.upper_bound(row);
    return found == rows_.end() ? -1 : found->first;
}

bool SheetImpl::rowInfo(int row, double* height, libxl::Format** format, bool* hidden, int* outlineLevel,
                        bool* collapsed) const {
    auto found = rows_.find(row);
    if (found == rows_.end()) return false;
    const RowSettings& s = found->second;
    // This is the raw height, -1 when the row keeps the default height.
    if (height) *height = s.height;
    if (format) *format = formatPtr(s.format);
    if (hidden) *hidden = s.hidden;
    if (outlineLevel) *outlineLevel = s.level;
    if (collapsed) *collapsed = s.collapsed;
    return true;
}

// ---- merges ------------------------------------------------------------------

bool SheetImpl::setMerge(int rowFirst, int rowLast, int colFirst, int colLast) {
    // The range is checked first, then a single cell is refused. A block overlapping any existing
    // merge is also refused, so merged blocks never overlap one another.
    if (!checkRange(rowFirst, rowLast, colFirst, colLast)) return false;
    CellRange range{rowFirst, rowLast, colFirst, colLast};
    if (rowFirst == rowLast && colFirst == colLast) return fail("a merge needs more than one cell");
    if (merges_.overlapsAny(range)) return fail("the block overlaps a merged block");
    merges_.add(range);
    return ok();
}

bool SheetImpl::getMerge(int row, int col, int* rowFirst, int* rowLast, int* colFirst, int* colLast) {
    if (!alive_) return false;
    const CellRange* m = merges_.find(row, col);
    if (!m) return fail("the cell is not merged");
    if (rowFirst) *rowFirst = m->rowFirst;
    if (rowLast) *rowLast = m->rowLast;
    if (colFirst) *colFirst = m->colFirst;
    if (colLast) *colLast = m->colLast;
    return ok();
}

bool SheetImpl::delMerge(int row, int col) {
    if (!alive_) return false;
    // Removes the block that merges_ finds for the given cell, and reports failure when there is
    // none.
    return merges_.eraseAt(row, col) ? ok() : fail("the cell is not merged");
}

int SheetImpl::mergeSize() const {
    return static_cast<int>(merges_.size());
}

bool SheetImpl::merge(int index, int* rowFirst, int* rowLast, int* colFirst, int* colLast) const {
    // Indexes run from 0 to mergeSize() - 1 in the order merges_ keeps.
    if (index < 0 || index >= static_cast<int>(merges_.size())) return fail("merge index out of range");
    const CellRange& m = merges_.at(static_cast<std::size_t>(index));
    if (rowFirst) *rowFirst = m.rowFirst;
    if (rowLast) *rowLast = m.rowLast;
    if (colFirst) *colFirst = m.colFirst;
    if (colLast) *colLast = m.colLast;
    return true;
}

// ---- page breaks and panes -------------------------------------------------------

bool SheetImpl::setHorPageBreak(int row, bool pageBreak) {
    if (!checkRow(row)) return false;
    // The cap applies only when adding a new break. Setting an already present row again at 1026
    // breaks succeeds, and so does removing one.
    if (pageBreak && horBreaks_.size() >= kMaxPageBreaks && !horBreaks_.count(row)) {
        return fail("a sheet holds at most 1026 page breaks");
    }
    if (pageBreak) {
        // The set keeps breaks unique and sorted, so repeated calls add nothing and index order is
        // ascending row order.
        horBreaks_.insert(row);
    } else {
        horBreaks_.erase(row);
    }
    return ok();
}

bool SheetImpl::setVerPageBreak(int col, bool pageBreak) {
    if (!checkCol(col)) return false;
    if (pageBreak && verBreaks_.size() >= kMaxPageBreaks && !verBreaks_.count(col)) {
        return fail("a sheet holds at most 1026 page breaks");
    }
    if (pageBreak) {
        verBreaks_.insert(col);
    } else {
        verBreaks_.erase(col);
    }
    return ok();
}

int SheetImpl::getHorPageBreakSize() const {
    return static_cast<int>(horBreaks_.size());
}

int SheetImpl::getHorPageBreak(int index) const {
    if (index < 0 || index >= static_cast<int>(horBreaks_.size())) return -1;
    // std::next walks the set from its start, so each lookup takes time linear in the index.
    return *std::next(horBreaks_.begin(), index);
}

int SheetImpl::getVerPageBreakSize() const {
    return static_cast<int>(verBreaks_.size());
}

int SheetImpl::getVerPageBreak(int index) const {
    if (index < 0 || index >= static_cast<int>(verBreaks_.size())) return -1;
    return *std::next(verBreaks_.begin(), index);
}

void SheetImpl::split(int row, int col) {
    if (!checkCell(row, col)) return;
    // Row and column both 0 mean there is no split, and splitInfo then reports false.
    view_.splitRow = row;
    view_.splitCol = col;
    ok();
}

bool SheetImpl::splitInfo(int* row, int* col) const {
    if (!alive_ || (view_.splitRow == 0 && view_.splitCol == 0)) return false;
    if (row) *row = view_.splitRow;
    if (col) *col = view_.splitCol;
    return true;
}

// ---- outlines ------------------------------------------------------------------

bool SheetImpl::groupRows(int rowFirst, int rowLast, bool collapsed) {
    if (!checkRow(rowFirst) || !checkRow(rowLast)) return false;
    if (rowFirst > rowLast) return fail("first row is after the last");
    // This first pass only checks, so if any row of the range is already 7 levels deep, no row is
    // changed at all.
    for (int row = rowFirst; row <= rowLast; ++row) {
        auto found = rows_.find(row);
        if (found != rows_.end() && found->second.level >= kMaxOutlineLevel) {
            return fail("rows are already grouped 7 levels deep");
        }
    }
    for (int row = rowFirst; row <= rowLast; ++row) {
        // Rows without settings get an entry here, and each call nests the rows one level deeper.
        RowSettings& s = rows_[row];
        ++s.level;
        // Passing collapsed false does not unhide rows that an earlier call hid.
        s.collapsed = collapsed;
        // A collapsed group shows only its summary row.
        if (collapsed) s.hidden = true;
    }
    return ok();
}

bool SheetImpl::groupCols(int colFirst, int colLast, bool collapsed) {
    if (!checkCol(colFirst) || !checkCol(colLast)) return false;
    if (colFirst > colLast) return fail("first column is after the last");
    // Same all-or-nothing check as for rows: if any column of the range is at level 7, nothing is
    // updated.
    if (cols_.anyIn(colFirst, colLast, [](const ColSettings& s) { return s.level >= kMaxOutlineLevel; }))
        return fail("columns are already grouped 7 levels deep");
    cols_.update(colFirst, colLast, [&](ColSettings& s) {
        ++s.level;
        s.collapsed = collapsed;
        if (collapsed) s.hidden = true;
    });
    return ok();
}

int SheetImpl::rowOutlineLevel(int row, bool* collapsed) const {
    // A dead sheet or a row without an entry reads as level 0 and not collapsed.
    auto found = alive_ ? rows_.find(row) : rows_.end();
    bool isCollapsed = found != rows_.end() && found->second.collapsed;
    if (collapsed) *collapsed = isCollapsed;
    return found == rows_.end() ? 0 : found->second.level;
}

int SheetImpl::colOutlineLevel(int col, bool* collapsed) const {
    const ColSettings* found = alive_ ? cols_.find(col) : nullptr;
    if (collapsed) *collapsed = found && found->collapsed;
    return found ? found->level : 0;
}

bool SheetImpl::setRowOutlineLevel(int row, int level, bool collapsed) {
    if (!checkRow(row)) return false;
    // Sets the level outright, unlike groupRows, which adds one. Level 0 with collapsed false can
    // leave the entry empty, in which case it is erased.
    if (level < 0 || level > kMaxOutlineLevel) return fail("outline level must be 0-7");
    RowSettings& s = rows_[row];
    s.level = level;
    s.collapsed = collapsed;
    if (s.empty()) rows_.erase(row);
    return ok();
}

bool SheetImpl::setColOutlineLevel(int colFirst, int colLast, int level, bool collapsed) {
    if (!checkCol(colFirst) || !checkCol(colLast)) return false;
    if (colFirst > colLast) return fail("first column is after the last");
    if (level < 0 || level > kMaxOutlineLevel) return fail("outline level must be 0-7");
    // Leaves the hidden flag untouched, unlike groupCols, which hides the columns when collapsing.
    cols_.update(colFirst, colLast, [&](ColSettings& s) {
        s.level = level;
        s.collapsed = collapsed;
    });
    return ok();
}

bool SheetImpl::groupSummaryBelow() const {
    return view_.groupSummaryBelow;
}
void SheetImpl::setGroupSummaryBelow(bool below) {
    // The value changes only on a live sheet; the getter returns the stored value either way.
    if (alive_) view_.groupSummaryBelow = below;
}
bool SheetImpl::groupSummaryRight() const {
    return view_.groupSummaryRight;
}
void SheetImpl::setGroupSummaryRight(bool right) {
    if (alive_) view_.groupSummaryRight = right;
}

}  // namespace kit::model
