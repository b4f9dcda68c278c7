// A worksheet of a book. Rows and columns are 0-based. Owned by its book; a
// sheet deleted from its book stays allocated until the book is released but
// no longer belongs to it (IBookT::ownsSheet). Texts handed out stay valid
// until the next call on the same sheet.
#pragma once
#include "IFormatT.h"
#include "enums.h"

namespace libxl {

template <class TCHAR>
class ISheetT {
public:
    // ---- cells -------------------------------------------------------------
    // For a formula cell: the type of its cached result (BLANK when none).
    virtual CellType cellType(int row, int col) const = 0;
    virtual bool isFormula(int row, int col) const = 0;
    // True when the cell's number format shows a date or a time.
    virtual bool isDate(int row, int col) = 0;

    virtual const TCHAR* readStr(int row, int col, IFormatT<TCHAR>** format = 0) = 0;
    // type is CELLTYPE_STRING; any other value is refused.
    virtual bool writeStr(int row, int col, const TCHAR* value, IFormatT<TCHAR>* format = 0,
                          CellType type = CELLTYPE_STRING) = 0;
    virtual double readNum(int row, int col, IFormatT<TCHAR>** format = 0) const = 0;
    virtual bool writeNum(int row, int col, double value, IFormatT<TCHAR>* format = 0) = 0;
    virtual bool readBool(int row, int col, IFormatT<TCHAR>** format = 0) const = 0;
    // errorCode other than ERRORTYPE_NOERROR writes that error instead.
    virtual bool writeBool(int row, int col, bool value, IFormatT<TCHAR>* format = 0,
                           ErrorType errorCode = ERRORTYPE_NOERROR) = 0;
    virtual bool readBlank(int row, int col, IFormatT<TCHAR>** format = 0) const = 0;
    virtual bool writeBlank(int row, int col, IFormatT<TCHAR>* format) = 0;
    virtual ErrorType readError(int row, int col) const = 0;  // NOERROR for a non-error cell
    virtual bool writeError(int row, int col, ErrorType error, IFormatT<TCHAR>* format = 0) = 0;

    // Formula text as written (without a leading "="); null for a non-formula cell.
    virtual const TCHAR* readFormula(int row, int col, IFormatT<TCHAR>** format = 0) = 0;
    // A formula that does not parse or calls an unknown function is refused.
    // Without a cached result the book recalculates when a reader opens it.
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

    virtual const TCHAR* readComment(int row, int col) = 0;
    virtual bool writeComment(int row, int col, const TCHAR* value, const TCHAR* author = 0,
                              int width = 129, int height = 75) = 0;
    virtual void removeComment(int row, int col) = 0;
    virtual int commentSize() const = 0;
    // The index-th comment: its text, with its cell, author (may be null) and box size in pixels.
    virtual const TCHAR* comment(int index, int* row, int* col, const TCHAR** author = 0,
                                 int* width = 0, int* height = 0) = 0;

    virtual IFormatT<TCHAR>* cellFormat(int row, int col) const = 0;
    virtual bool setCellFormat(int row, int col, IFormatT<TCHAR>* format) = 0;

    // Removes the cells of the block (values, formats, comments of those cells).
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
    virtual double colWidth(int col) const = 0;   // characters; the default when unset
    virtual double rowHeight(int row) const = 0;  // points; the default when unset
    virtual int colWidthPx(int col) const = 0;
    virtual int rowHeightPx(int row) const = 0;
    virtual bool setCol(int colFirst, int colLast, double width, IFormatT<TCHAR>* format = 0,
                        bool hidden = false) = 0;
    virtual bool setRow(int row, double height, IFormatT<TCHAR>* format = 0, bool hidden = false) = 0;
    virtual bool rowHidden(int row) const = 0;
    virtual bool setRowHidden(int row, bool hidden) = 0;
    virtual bool colHidden(int col) const = 0;
    virtual bool setColHidden(int col, bool hidden) = 0;
    virtual IFormatT<TCHAR>* rowFormat(int row) const = 0;
    virtual IFormatT<TCHAR>* colFormat(int col) const = 0;
    virtual double defaultColWidth() const = 0;
    virtual double defaultRowHeight() const = 0;

    // Runs of columns and rows that carry their own settings, for codecs.
    virtual int colInfoSize() const = 0;
    virtual bool colInfo(int index, int* colFirst, int* colLast, double* width, IFormatT<TCHAR>** format,
                         bool* hidden, int* outlineLevel, bool* collapsed) const = 0;
    // The next row > row with its own settings (height, format, hidden, outline); -1 when none.
    virtual int nextRowInfo(int row) const = 0;
    // True when the row has its own settings; height is -1 when it has none of its own.
    virtual bool rowInfo(int row, double* height, IFormatT<TCHAR>** format, bool* hidden,
                         int* outlineLevel, bool* collapsed) const = 0;

    virtual bool setMerge(int rowFirst, int rowLast, int colFirst, int colLast) = 0;
    virtual bool getMerge(int row, int col, int* rowFirst, int* rowLast, int* colFirst, int* colLast) = 0;
    virtual bool delMerge(int row, int col) = 0;
    virtual int mergeSize() const = 0;
    virtual bool merge(int index, int* rowFirst, int* rowLast, int* colFirst, int* colLast) const = 0;

    virtual bool setHorPageBreak(int row, bool pageBreak = true) = 0;
    virtual bool setVerPageBreak(int col, bool pageBreak = true) = 0;
    virtual int getHorPageBreakSize() const = 0;
    virtual int getHorPageBreak(int index) const = 0;
    virtual int getVerPageBreakSize() const = 0;
    virtual int getVerPageBreak(int index) const = 0;

    // Frozen panes: rows above and columns left of (row, col) stay in view.
    virtual void split(int row, int col) = 0;
    virtual bool splitInfo(int* row, int* col) const = 0;

    // Outline grouping: each call adds one level to the run (up to 7).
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
    virtual bool insertRow(int rowFirst, int rowLast, bool updateNamedRanges = true) = 0;
    virtual bool insertCol(int colFirst, int colLast, bool updateNamedRanges = true) = 0;
    virtual bool removeRow(int rowFirst, int rowLast, bool updateNamedRanges = true) = 0;
    virtual bool removeCol(int colFirst, int colLast, bool updateNamedRanges = true) = 0;

    // ---- pictures -----------------------------------------------------------
    // Places book picture pictureId with its top-left corner in the cell.
    virtual void setPicture(int row, int col, int pictureId, double scale = 1.0, int offset_x = 0,
                            int offset_y = 0, Position pos = POSITION_MOVE_AND_SIZE) = 0;
    virtual void setPicture2(int row, int col, int pictureId, int width = -1, int height = -1,
                             int offset_x = 0, int offset_y = 0, Position pos = POSITION_MOVE_AND_SIZE) = 0;
    virtual int pictureSize() const = 0;
    // The index-th placed picture: its book picture id (-1 when index is out of range).
    virtual int getPicture(int index, int* rowTop = 0, int* colLeft = 0, int* rowBottom = 0, int* colRight = 0,
                           int* width = 0, int* height = 0, int* offset_x = 0, int* offset_y = 0) const = 0;
    // How the index-th placed picture follows its cells (move-and-size when index is out of range).
    virtual Position picturePosition(int index) const = 0;

    // ---- print settings and names -------------------------------------------
    virtual void setPrintRepeatRows(int rowFirst, int rowLast) = 0;
    virtual void setPrintRepeatCols(int colFirst, int colLast) = 0;
    virtual bool printRepeatRows(int* rowFirst, int* rowLast) const = 0;
    virtual bool printRepeatCols(int* colFirst, int* colLast) const = 0;
    virtual void setPrintArea(int rowFirst, int rowLast, int colFirst, int colLast) = 0;
    virtual bool printArea(int* rowFirst, int* rowLast, int* colFirst, int* colLast) const = 0;
    virtual void clearPrintRepeats() = 0;
    virtual void clearPrintArea() = 0;

    // Names of ranges on this sheet. scopeId SCOPE_UNDEFINED: local to this
    // sheet; SCOPE_WORKBOOK: global; n >= 0: local to sheet n.
    virtual bool setNamedRange(const TCHAR* name, int rowFirst, int rowLast, int colFirst, int colLast,
                               int scopeId = SCOPE_UNDEFINED, bool hidden = false) = 0;
    virtual bool delNamedRange(const TCHAR* name, int scopeId = SCOPE_UNDEFINED) = 0;
    virtual int namedRangeSize() const = 0;
    // The index-th name whose range lies on this sheet; null when out of range.
    virtual const TCHAR* namedRange(int index, int* rowFirst, int* rowLast, int* colFirst, int* colLast,
                                    int* scopeId = 0, bool* hidden = 0) = 0;

    virtual Paper paper() const = 0;
    virtual void setPaper(Paper paper = PAPER_DEFAULT) = 0;
    virtual bool landscape() const = 0;
    virtual void setLandscape(bool landscape = true) = 0;
    virtual int printZoom() const = 0;          // percent, 10-400
    virtual void setPrintZoom(int zoom) = 0;
    virtual int zoom() const = 0;               // percent, 10-400
    virtual void setZoom(int zoom) = 0;
    virtual bool displayGridlines() const = 0;
    virtual void setDisplayGridlines(bool show = true) = 0;
    virtual bool printGridlines() const = 0;
    virtual void setPrintGridlines(bool print = true) = 0;
    virtual bool printRowCol() const = 0;
    virtual void setPrintRowCol(bool print = true) = 0;
    virtual const TCHAR* header() = 0;
    virtual bool setHeader(const TCHAR* header, double margin = 0.5) = 0;
    virtual double headerMargin() const = 0;  // inches
    virtual const TCHAR* footer() = 0;
    virtual bool setFooter(const TCHAR* footer, double margin = 0.5) = 0;
    virtual double footerMargin() const = 0;
    virtual bool hCenter() const = 0;
    virtual void setHCenter(bool hCenter = true) = 0;
    virtual bool vCenter() const = 0;
    virtual void setVCenter(bool vCenter = true) = 0;
    virtual double marginLeft() const = 0;  // inches
    virtual void setMarginLeft(double margin) = 0;
    virtual double marginRight() const = 0;
    virtual void setMarginRight(double margin) = 0;
    virtual double marginTop() const = 0;
    virtual void setMarginTop(double margin) = 0;
    virtual double marginBottom() const = 0;
    virtual void setMarginBottom(double margin) = 0;

    // The password is never kept: only its 16-bit hash, as both formats store it.
    virtual bool protect() const = 0;
    virtual void setProtect(bool protect = true, const TCHAR* password = 0,
                            EnhancedProtection prot = PROT_DEFAULT) = 0;
    virtual int protectOptions() const = 0;
    virtual unsigned short passwordHash() const = 0;  // 0 when none
    virtual void setPasswordHash(unsigned short hash) = 0;

    // ---- sheet itself -------------------------------------------------------
    virtual const TCHAR* name() const = 0;
    virtual bool setName(const TCHAR* name) = 0;
    virtual SheetState hidden() const = 0;
    virtual bool setHidden(SheetState state = SHEETSTATE_HIDDEN) = 0;

protected:
    virtual ~ISheetT() = default;
};

}  // namespace libxl
