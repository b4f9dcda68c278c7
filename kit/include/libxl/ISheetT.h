// A worksheet of a book. Rows and columns are 0-based: rows 0-65535 and
// columns 0-255 in an xls book, 0-1048575 and 0-16383 in an xlsx book. Owned
// by its book; a sheet deleted from its book stays allocated until the book
// is released but no longer belongs to it (IBookT::ownsSheet) and takes no
// change. Texts handed out stay valid until the next call on the same sheet.
// A failed call answers false / null / -1 / 0 and leaves its reason in the
// book's errorMessage(); void calls report only there.
// Units: column widths in characters (of the default font's digit), row
// heights in points, margins in inches, picture and comment sizes in pixels.
#pragma once
#include "IFormatT.h"
#include "enums.h"

namespace libxl {

template <class TCHAR>
class ISheetT {
public:
    // ---- cells -------------------------------------------------------------
    // EMPTY where no cell is stored. For a formula cell: the type of its
    // cached result (BLANK when none).
    virtual CellType cellType(int row, int col) const = 0;
    virtual bool isFormula(int row, int col) const = 0;
    // True when the cell's number format shows a date or a time.
    virtual bool isDate(int row, int col) = 0;

    // The read calls store the cell's format in *format when given (null when
    // it has none). A formula's cached result reads as its type; a cell of
    // another type gives null / 0 / false with the reason in errorMessage.
    virtual const TCHAR* readStr(int row, int col, IFormatT<TCHAR>** format = 0) = 0;
    // Up to 32767 characters. type is CELLTYPE_STRING; any other value is refused.
    virtual bool writeStr(int row, int col, const TCHAR* value, IFormatT<TCHAR>* format = 0,
                          CellType type = CELLTYPE_STRING) = 0;
    virtual double readNum(int row, int col, IFormatT<TCHAR>** format = 0) const = 0;
    // NaN and infinities are refused. A format of another book is refused;
    // a null format keeps the cell's format (every write call).
    virtual bool writeNum(int row, int col, double value, IFormatT<TCHAR>* format = 0) = 0;
    virtual bool readBool(int row, int col, IFormatT<TCHAR>** format = 0) const = 0;
    // errorCode other than ERRORTYPE_NOERROR writes that error instead.
    virtual bool writeBool(int row, int col, bool value, IFormatT<TCHAR>* format = 0,
                           ErrorType errorCode = ERRORTYPE_NOERROR) = 0;
    // A blank cell holds a format and no value.
    virtual bool readBlank(int row, int col, IFormatT<TCHAR>** format = 0) const = 0;
    virtual bool writeBlank(int row, int col, IFormatT<TCHAR>* format) = 0;
    virtual ErrorType readError(int row, int col) const = 0;  // NOERROR for a non-error cell
    virtual bool writeError(int row, int col, ErrorType error, IFormatT<TCHAR>* format = 0) = 0;

    // Formula text as written (without a leading "="); null for a non-formula cell.
    virtual const TCHAR* readFormula(int row, int col, IFormatT<TCHAR>** format = 0) = 0;
    // A leading "=" is dropped. A formula that does not parse, calls an
    // unknown function or is longer than 8192 characters is refused. Without
    // a cached result the book asks readers to recalculate when they open it.
    virtual bool writeFormula(int row, int col, const TCHAR* expr, IFormatT<TCHAR>* format = 0) = 0;
    virtual bool writeFormulaNum(int row, int col, const TCHAR* expr, double value,
                                 IFormatT<TCHAR>* format = 0) = 0;
    virtual bool writeFormulaStr(int row, int col, const TCHAR* expr, const TCHAR* value,
                                 IFormatT<TCHAR>* format = 0) = 0;
    virtual bool writeFormulaBool(int row, int col, const TCHAR* expr, bool value,
                                  IFormatT<TCHAR>* format = 0) = 0;
    // The cached result is an error, one of the ERRORTYPE codes other than NOERROR.
    virtual bool writeFormulaError(int row, int col, const TCHAR* expr, ErrorType error,
                                   IFormatT<TCHAR>* format = 0) = 0;

    // Null when the cell has no comment.
    virtual const TCHAR* readComment(int row, int col) = 0;
    // The box is width x height pixels (1-10000 each); the author is
    // optional, up to 255 characters. Replaces the cell's comment.
    virtual bool writeComment(int row, int col, const TCHAR* value, const TCHAR* author = 0, int width = 129,
                              int height = 75) = 0;
    virtual void removeComment(int row, int col) = 0;
    virtual int commentSize() const = 0;
    // The index-th comment: its text, with its cell, author (may be null) and box size in pixels.
    virtual const TCHAR* comment(int index, int* row, int* col, const TCHAR** author = 0, int* width = 0,
                                 int* height = 0) = 0;

    // Null when the cell has no format of its own. setCellFormat keeps the
    // value; a null format removes the cell's own format.
    virtual IFormatT<TCHAR>* cellFormat(int row, int col) const = 0;
    virtual bool setCellFormat(int row, int col, IFormatT<TCHAR>* format) = 0;

    // Removes the cells of the block (values, formats, comments of those
    // cells); merges and row and column settings stay.
    virtual void clear(int rowFirst = 0, int rowLast = 1048575, int colFirst = 0, int colLast = 16383) = 0;

    // Sparse walk over stored cells: the next row > row that holds a cell, and
    // the next column > col of that row that holds one; -1 when there is none.
    // Start with -1.
    virtual int nextRow(int row) const = 0;
    virtual int nextCol(int row, int col) const = 0;

    // Used range of cells: first is 0-based, last is one past.
    virtual int firstRow() const = 0;
    virtual int lastRow() const = 0;
    virtual int firstCol() const = 0;
    virtual int lastCol() const = 0;

    // ---- rows and columns ---------------------------------------------------
    // Characters (points) when set, else the default; -1 for a line outside the sheet.
    virtual double colWidth(int col) const = 0;
    virtual double rowHeight(int row) const = 0;
    // The same in screen pixels at 96 dpi.
    virtual int colWidthPx(int col) const = 0;
    virtual int rowHeightPx(int row) const = 0;
    // Width in characters, 0-255; a negative width leaves the columns at the
    // default. Format and hidden replace the columns' own (null: no format).
    virtual bool setCol(int colFirst, int colLast, double width, IFormatT<TCHAR>* format = 0,
                        bool hidden = false) = 0;
    // Height in points, 0-409; a negative height leaves the row at the default.
    virtual bool setRow(int row, double height, IFormatT<TCHAR>* format = 0, bool hidden = false) = 0;
    virtual bool rowHidden(int row) const = 0;
    virtual bool setRowHidden(int row, bool hidden) = 0;
    virtual bool colHidden(int col) const = 0;
    virtual bool setColHidden(int col, bool hidden) = 0;
    virtual IFormatT<TCHAR>* rowFormat(int row) const = 0;  // null when none
    virtual IFormatT<TCHAR>* colFormat(int col) const = 0;  // null when none
    virtual double defaultColWidth() const = 0;             // characters (8.43)
    virtual double defaultRowHeight() const = 0;            // points (15 in xlsx, 12.75 in xls)

    // Runs of columns and rows that carry their own settings, for codecs. A
    // width or height of -1 means the run has none of its own.
    virtual int colInfoSize() const = 0;
    virtual bool colInfo(int index, int* colFirst, int* colLast, double* width, IFormatT<TCHAR>** format,
                         bool* hidden, int* outlineLevel, bool* collapsed) const = 0;
    // The next row > row with its own settings (height, format, hidden, outline); -1 when none.
    virtual int nextRowInfo(int row) const = 0;
    // True when the row has its own settings; height is -1 when it has none of its own.
    virtual bool rowInfo(int row, double* height, IFormatT<TCHAR>** format, bool* hidden, int* outlineLevel,
                         bool* collapsed) const = 0;

    // A merge covers more than one cell and overlaps no other merge.
    virtual bool setMerge(int rowFirst, int rowLast, int colFirst, int colLast) = 0;
    // The merge covering the cell; false when the cell is not merged.
    virtual bool getMerge(int row, int col, int* rowFirst, int* rowLast, int* colFirst, int* colLast) = 0;
    virtual bool delMerge(int row, int col) = 0;
    virtual int mergeSize() const = 0;
    virtual bool merge(int index, int* rowFirst, int* rowLast, int* colFirst, int* colLast) const = 0;

    // Page breaks at rows (horizontal) and columns (vertical), at most 1026
    // each way; pageBreak false removes one. The getters give -1 for an index
    // out of range.
    virtual bool setHorPageBreak(int row, bool pageBreak = true) = 0;
    virtual bool setVerPageBreak(int col, bool pageBreak = true) = 0;
    virtual int getHorPageBreakSize() const = 0;
    virtual int getHorPageBreak(int index) const = 0;
    virtual int getVerPageBreakSize() const = 0;
    virtual int getVerPageBreak(int index) const = 0;

    // Frozen panes: rows above and columns left of (row, col) stay in view;
    // (0, 0) removes them, and splitInfo is then false.
    virtual void split(int row, int col) = 0;
    virtual bool splitInfo(int* row, int* col) const = 0;

    // Outline grouping: each call adds one level to the run (up to 7); a
    // collapsed group also hides its rows (columns). Level 0: not grouped.
    virtual bool groupRows(int rowFirst, int rowLast, bool collapsed = true) = 0;
    virtual bool groupCols(int colFirst, int colLast, bool collapsed = true) = 0;
    virtual int rowOutlineLevel(int row, bool* collapsed = 0) const = 0;
    virtual int colOutlineLevel(int col, bool* collapsed = 0) const = 0;
    // Set the level directly (codecs); level 0 removes the row or column from outlines.
    virtual bool setRowOutlineLevel(int row, int level, bool collapsed) = 0;
    virtual bool setColOutlineLevel(int colFirst, int colLast, int level, bool collapsed) = 0;
    virtual bool groupSummaryBelow() const = 0;
    virtual void setGroupSummaryBelow(bool below) = 0;
    virtual bool groupSummaryRight() const = 0;
    virtual void setGroupSummaryRight(bool right) = 0;

    // Cells, formats, merges, comments, pictures, breaks and row/column
    // settings move, and so do the references of every formula of the book
    // that point at them; with updateNamedRanges the sheet's names follow.
    // An insert that would push cells off the sheet is refused.
    virtual bool insertRow(int rowFirst, int rowLast, bool updateNamedRanges = true) = 0;
    virtual bool insertCol(int colFirst, int colLast, bool updateNamedRanges = true) = 0;
    virtual bool removeRow(int rowFirst, int rowLast, bool updateNamedRanges = true) = 0;
    virtual bool removeCol(int colFirst, int colLast, bool updateNamedRanges = true) = 0;

    // ---- pictures -----------------------------------------------------------
    // Places book picture pictureId with its top-left corner in the cell,
    // offset by offset_x, offset_y pixels. scale (above 0, at most 100)
    // multiplies the picture's own pixel size; setPicture2 takes the size in
    // pixels (-1: the picture's own). Failures show only in errorMessage.
    virtual void setPicture(int row, int col, int pictureId, double scale = 1.0, int offset_x = 0,
                            int offset_y = 0, Position pos = POSITION_MOVE_AND_SIZE) = 0;
    virtual void setPicture2(int row, int col, int pictureId, int width = -1, int height = -1,
                             int offset_x = 0, int offset_y = 0, Position pos = POSITION_MOVE_AND_SIZE) = 0;
    virtual int pictureSize() const = 0;
    // The index-th placed picture: its book picture id (-1 when index is out
    // of range), the cells holding its corners, its size and offsets in pixels.
    virtual int getPicture(int index, int* rowTop = 0, int* colLeft = 0, int* rowBottom = 0,
                           int* colRight = 0, int* width = 0, int* height = 0, int* offset_x = 0,
                           int* offset_y = 0) const = 0;
    // How the index-th placed picture follows its cells (move-and-size when index is out of range).
    virtual Position picturePosition(int index) const = 0;

    // ---- print settings and names -------------------------------------------
    // Rows (columns) printed on every page and the printed block; the getters
    // are false when none is set. Bad ranges show only in errorMessage.
    virtual void setPrintRepeatRows(int rowFirst, int rowLast) = 0;
    virtual void setPrintRepeatCols(int colFirst, int colLast) = 0;
    virtual bool printRepeatRows(int* rowFirst, int* rowLast) const = 0;
    virtual bool printRepeatCols(int* colFirst, int* colLast) const = 0;
    virtual void setPrintArea(int rowFirst, int rowLast, int colFirst, int colLast) = 0;
    virtual bool printArea(int* rowFirst, int* rowLast, int* colFirst, int* colLast) const = 0;
    virtual void clearPrintRepeats() = 0;
    virtual void clearPrintArea() = 0;

    // Names of ranges on this sheet. scopeId SCOPE_UNDEFINED: local to this
    // sheet; SCOPE_WORKBOOK: global; n >= 0: local to sheet n. A name already
    // given in that scope (ignoring case) is replaced; delNamedRange is false
    // when there is no such name.
    virtual bool setNamedRange(const TCHAR* name, int rowFirst, int rowLast, int colFirst, int colLast,
                               int scopeId = SCOPE_UNDEFINED, bool hidden = false) = 0;
    virtual bool delNamedRange(const TCHAR* name, int scopeId = SCOPE_UNDEFINED) = 0;
    virtual int namedRangeSize() const = 0;
    // The index-th name whose range lies on this sheet; null when out of range.
    virtual const TCHAR* namedRange(int index, int* rowFirst, int* rowLast, int* colFirst, int* colLast,
                                    int* scopeId = 0, bool* hidden = 0) = 0;

    // Void setters refuse values out of range and report it in errorMessage.
    // Any paper code 0-65535: the listed ones and those of particular printers.
    virtual Paper paper() const = 0;
    virtual void setPaper(Paper paper = PAPER_DEFAULT) = 0;
    virtual bool landscape() const = 0;
    virtual void setLandscape(bool landscape = true) = 0;
    virtual int printZoom() const = 0;  // percent, 10-400
    virtual void setPrintZoom(int zoom) = 0;
    virtual int zoom() const = 0;  // percent, 10-400
    virtual void setZoom(int zoom) = 0;
    virtual bool displayGridlines() const = 0;
    virtual void setDisplayGridlines(bool show = true) = 0;
    virtual bool printGridlines() const = 0;
    virtual void setPrintGridlines(bool print = true) = 0;
    virtual bool printRowCol() const = 0;
    virtual void setPrintRowCol(bool print = true) = 0;
    // Header and footer text with its codes (&L, &C, &R, &P ...), up to 255
    // characters; the margin is in inches, 0-49 (default 0.5).
    virtual const TCHAR* header() = 0;
    virtual bool setHeader(const TCHAR* header, double margin = 0.5) = 0;
    virtual double headerMargin() const = 0;  // inches
    virtual const TCHAR* footer() = 0;
    virtual bool setFooter(const TCHAR* footer, double margin = 0.5) = 0;
    virtual double footerMargin() const = 0;  // inches
    virtual bool hCenter() const = 0;
    virtual void setHCenter(bool hCenter = true) = 0;
    virtual bool vCenter() const = 0;
    virtual void setVCenter(bool vCenter = true) = 0;
    // Page margins in inches, 0-49 (defaults 0.75 left and right, 1 top and bottom).
    virtual double marginLeft() const = 0;
    virtual void setMarginLeft(double margin) = 0;
    virtual double marginRight() const = 0;
    virtual void setMarginRight(double margin) = 0;
    virtual double marginTop() const = 0;
    virtual void setMarginTop(double margin) = 0;
    virtual double marginBottom() const = 0;
    virtual void setMarginBottom(double margin) = 0;

    // The password is never kept: only its 16-bit hash, as both formats store
    // it; a null password protects without one. prot: PROT_DEFAULT (only
    // selecting cells allowed), PROT_ALL (nothing allowed) or a mask of the
    // actions that stay allowed.
    virtual bool protect() const = 0;
    virtual void setProtect(bool protect = true, const TCHAR* password = 0,
                            EnhancedProtection prot = PROT_DEFAULT) = 0;
    virtual int protectOptions() const = 0;
    virtual unsigned short passwordHash() const = 0;  // 0 when none
    virtual void setPasswordHash(unsigned short hash) = 0;

    // ---- sheet itself -------------------------------------------------------
    // Same rules as IBookT::addSheet; formulas naming the sheet follow the new name.
    virtual const TCHAR* name() const = 0;
    virtual bool setName(const TCHAR* name) = 0;
    virtual SheetState hidden() const = 0;
    virtual bool setHidden(SheetState state = SHEETSTATE_HIDDEN) = 0;

protected:
    virtual ~ISheetT() = default;
};

}  // namespace libxl
