// A worksheet of a book: cells, layout, print settings and protection. A
// sheet removed from its book (deleted or discarded by a load) is marked dead
// and answers every call with its neutral value.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "libxl.h"
#include "model/array_formulas.h"
#include "model/cell_store.h"
#include "model/column_spans.h"
#include "model/comment_table.h"
#include "model/formula_texts.h"
#include "model/merge_table.h"
#include "model/model_types.h"
#include "model/string_pool.h"

namespace kit::model {

class BookImpl;

struct FormulaEntry {
    FormulaTexts::Handle text = 0;  // held by the sheet's FormulaTexts
    double number = 0;
    libxl::CellType resultType = libxl::CELLTYPE_BLANK;
    StringPool::Id string = 0;
    std::uint8_t small = 0;  // boolean or error code
};

// How a formula's text is checked as it is written: against the kit's own
// syntax and function table, or, for text read from a file, leniently (calls
// outside the table, table and external references are kept as read).
enum class FormulaText { Checked, AsRead };

struct RowSettings {
    double height = -1;  // points; -1: the default
    FormatIndex format = kNoFormat;
    bool hidden = false;
    int level = 0;
    bool collapsed = false;
    bool empty() const { return height < 0 && format == kNoFormat && !hidden && level == 0 && !collapsed; }
};

struct PicturePlacement {
    int pictureId = 0;
    int row = 0, col = 0;
    int width = 0, height = 0;  // pixels
    int offsetX = 0, offsetY = 0;
    libxl::Position position = libxl::POSITION_MOVE_AND_SIZE;
};

struct PrintSettings {
    libxl::Paper paper = libxl::PAPER_DEFAULT;
    bool landscape = false;
    int printZoom = 100;
    bool printGridlines = false;
    bool printRowCol = false;
    std::wstring header, footer;
    double headerMargin = 0.5, footerMargin = 0.5;
    bool hCenter = false, vCenter = false;
    double marginLeft = 0.75, marginRight = 0.75, marginTop = 1, marginBottom = 1;
    bool hasRepeatRows = false, hasRepeatCols = false, hasPrintArea = false;
    int repeatRowFirst = 0, repeatRowLast = 0, repeatColFirst = 0, repeatColLast = 0;
    CellRange printArea;
};

struct ViewSettings {
    int zoom = 100;
    bool displayGridlines = true;
    int splitRow = 0, splitCol = 0;
    bool groupSummaryBelow = true, groupSummaryRight = true;
};

struct ProtectionSettings {
    bool enabled = false;
    std::uint16_t passwordHash = 0;
    int options = libxl::PROT_DEFAULT;
};

class SheetImpl final : public libxl::Sheet {
public:
    SheetImpl(BookImpl* book, std::wstring name);
    ~SheetImpl() override;

    bool alive() const { return alive_; }
    // Marks the sheet dead and frees its content; the object itself stays.
    void discard();
    // Formulas of every sheet and names of the book follow this sheet's name: called as it
    // is renamed from one name to another, or with an empty to as it is deleted
    // (references to it then become #REF!).
    void followSheetName(const std::wstring& from, const std::wstring& to);
    BookImpl* book() const { return book_; }
    // Copies everything of source (possibly of another book); formatMap turns
    // the source's format indexes into this book's.
    // Dates it shows move to this book's date system, which copyDateReason
    // has found able to hold them.
    void copyFrom(const SheetImpl& source, const std::vector<FormatIndex>& formatMap);
    // The number a cell of this sheet shows as a day (its value or cached
    // formula result); null for any other cell.
    const double* dayNumber(const Cell& cell) const;
    // Whether everything of the sheet but its column settings lies within the
    // given limits (a copy into a book of the smaller type must not carry
    // cells it cannot hold); copyFrom clips column settings to this sheet's,
    // and the book's copy names those it leaves out.
    bool fitsLimits(const Limits& limits) const;
    const CellStore& cells() const { return cells_; }

    // ---- cells
    libxl::CellType cellType(int row, int col) const override;
    bool isFormula(int row, int col) const override;
    bool isDate(int row, int col) override;
    const wchar_t* readStr(int row, int col, libxl::Format** format = 0) override;
    bool writeStr(int row, int col, const wchar_t* value, libxl::Format* format = 0,
                  libxl::CellType type = libxl::CELLTYPE_STRING) override;
    double readNum(int row, int col, libxl::Format** format = 0) const override;
    bool writeNum(int row, int col, double value, libxl::Format* format = 0) override;
    bool readBool(int row, int col, libxl::Format** format = 0) const override;
    bool writeBool(int row, int col, bool value, libxl::Format* format = 0,
                   libxl::ErrorType errorCode = libxl::ERRORTYPE_NOERROR) override;
    bool readBlank(int row, int col, libxl::Format** format = 0) const override;
    bool writeBlank(int row, int col, libxl::Format* format) override;
    libxl::ErrorType readError(int row, int col) const override;
    bool writeError(int row, int col, libxl::ErrorType error, libxl::Format* format = 0) override;
    const wchar_t* readFormula(int row, int col, libxl::Format** format = 0) override;
    bool writeFormula(int row, int col, const wchar_t* expr, libxl::Format* format = 0) override;
    bool writeFormulaNum(int row, int col, const wchar_t* expr, double value,
                         libxl::Format* format = 0) override;
    bool writeFormulaStr(int row, int col, const wchar_t* expr, const wchar_t* value,
                         libxl::Format* format = 0) override;
    bool writeFormulaBool(int row, int col, const wchar_t* expr, bool value,
                          libxl::Format* format = 0) override;
    bool writeFormulaError(int row, int col, const wchar_t* expr, libxl::ErrorType error,
                           libxl::Format* format = 0) override;

    const wchar_t* readComment(int row, int col) override;
    bool writeComment(int row, int col, const wchar_t* value, const wchar_t* author = 0, int width = 129,
                      int height = 75) override;
    void removeComment(int row, int col) override;
    int commentSize() const override;
    const wchar_t* comment(int index, int* row, int* col, const wchar_t** author = 0, int* width = 0,
                           int* height = 0) override;

    libxl::Format* cellFormat(int row, int col) const override;
    bool setCellFormat(int row, int col, libxl::Format* format) override;
    void clear(int rowFirst = 0, int rowLast = 1048575, int colFirst = 0, int colLast = 16383) override;
    int nextRow(int row) const override;
    int nextCol(int row, int col) const override;
    int firstRow() const override;
    int lastRow() const override;
    int firstCol() const override;
    int lastCol() const override;

    // ---- rows and columns
    double colWidth(int col) const override;
    double rowHeight(int row) const override;
    int colWidthPx(int col) const override;
    int rowHeightPx(int row) const override;
    bool setCol(int colFirst, int colLast, double width, libxl::Format* format = 0,
                bool hidden = false) override;
    bool setRow(int row, double height, libxl::Format* format = 0, bool hidden = false) override;
    bool rowHidden(int row) const override;
    bool setRowHidden(int row, bool hidden) override;
    bool colHidden(int col) const override;
    bool setColHidden(int col, bool hidden) override;
    libxl::Format* rowFormat(int row) const override;
    libxl::Format* colFormat(int col) const override;
    double defaultColWidth() const override;
    double defaultRowHeight() const override;
    int colInfoSize() const override;
    bool colInfo(int index, int* colFirst, int* colLast, double* width, libxl::Format** format, bool* hidden,
                 int* outlineLevel, bool* collapsed) const override;
    int nextRowInfo(int row) const override;
    bool rowInfo(int row, double* height, libxl::Format** format, bool* hidden, int* outlineLevel,
                 bool* collapsed) const override;

    bool setMerge(int rowFirst, int rowLast, int colFirst, int colLast) override;
    bool getMerge(int row, int col, int* rowFirst, int* rowLast, int* colFirst, int* colLast) override;
    bool delMerge(int row, int col) override;
    int mergeSize() const override;
    bool merge(int index, int* rowFirst, int* rowLast, int* colFirst, int* colLast) const override;

    bool setHorPageBreak(int row, bool pageBreak = true) override;
    bool setVerPageBreak(int col, bool pageBreak = true) override;
    int getHorPageBreakSize() const override;
    int getHorPageBreak(int index) const override;
    int getVerPageBreakSize() const override;
    int getVerPageBreak(int index) const override;

    void split(int row, int col) override;
    bool splitInfo(int* row, int* col) const override;

    bool groupRows(int rowFirst, int rowLast, bool collapsed = true) override;
    bool groupCols(int colFirst, int colLast, bool collapsed = true) override;
    int rowOutlineLevel(int row, bool* collapsed = 0) const override;
    int colOutlineLevel(int col, bool* collapsed = 0) const override;
    bool setRowOutlineLevel(int row, int level, bool collapsed) override;
    bool setColOutlineLevel(int colFirst, int colLast, int level, bool collapsed) override;
    bool groupSummaryBelow() const override;
    void setGroupSummaryBelow(bool below) override;
    bool groupSummaryRight() const override;
    void setGroupSummaryRight(bool right) override;

    bool insertRow(int rowFirst, int rowLast, bool updateNamedRanges = true) override;
    bool insertCol(int colFirst, int colLast, bool updateNamedRanges = true) override;
    bool removeRow(int rowFirst, int rowLast, bool updateNamedRanges = true) override;
    bool removeCol(int colFirst, int colLast, bool updateNamedRanges = true) override;

    // ---- pictures
    void setPicture(int row, int col, int pictureId, double scale = 1.0, int offset_x = 0, int offset_y = 0,
                    libxl::Position pos = libxl::POSITION_MOVE_AND_SIZE) override;
    void setPicture2(int row, int col, int pictureId, int width = -1, int height = -1, int offset_x = 0,
                     int offset_y = 0, libxl::Position pos = libxl::POSITION_MOVE_AND_SIZE) override;
    int pictureSize() const override;
    int getPicture(int index, int* rowTop = 0, int* colLeft = 0, int* rowBottom = 0, int* colRight = 0,
                   int* width = 0, int* height = 0, int* offset_x = 0, int* offset_y = 0) const override;
    libxl::Position picturePosition(int index) const override;

    // ---- print settings and names
    void setPrintRepeatRows(int rowFirst, int rowLast) override;
    void setPrintRepeatCols(int colFirst, int colLast) override;
    bool printRepeatRows(int* rowFirst, int* rowLast) const override;
    bool printRepeatCols(int* colFirst, int* colLast) const override;
    void setPrintArea(int rowFirst, int rowLast, int colFirst, int colLast) override;
    bool printArea(int* rowFirst, int* rowLast, int* colFirst, int* colLast) const override;
    void clearPrintRepeats() override;
    void clearPrintArea() override;
    bool setNamedRange(const wchar_t* name, int rowFirst, int rowLast, int colFirst, int colLast,
                       int scopeId = libxl::SCOPE_UNDEFINED, bool hidden = false) override;
    bool delNamedRange(const wchar_t* name, int scopeId = libxl::SCOPE_UNDEFINED) override;
    int namedRangeSize() const override;
    const wchar_t* namedRange(int index, int* rowFirst, int* rowLast, int* colFirst, int* colLast,
                              int* scopeId = 0, bool* hidden = 0) override;

    libxl::Paper paper() const override;
    void setPaper(libxl::Paper paper = libxl::PAPER_DEFAULT) override;
    bool landscape() const override;
    void setLandscape(bool landscape = true) override;
    int printZoom() const override;
    void setPrintZoom(int zoom) override;
    int zoom() const override;
    void setZoom(int zoom) override;
    bool displayGridlines() const override;
    void setDisplayGridlines(bool show = true) override;
    bool printGridlines() const override;
    void setPrintGridlines(bool print = true) override;
    bool printRowCol() const override;
    void setPrintRowCol(bool print = true) override;
    const wchar_t* header() override;
    bool setHeader(const wchar_t* header, double margin = 0.5) override;
    double headerMargin() const override;
    const wchar_t* footer() override;
    bool setFooter(const wchar_t* footer, double margin = 0.5) override;
    double footerMargin() const override;
    bool hCenter() const override;
    void setHCenter(bool hCenter = true) override;
    bool vCenter() const override;
    void setVCenter(bool vCenter = true) override;
    double marginLeft() const override;
    void setMarginLeft(double margin) override;
    double marginRight() const override;
    void setMarginRight(double margin) override;
    double marginTop() const override;
    void setMarginTop(double margin) override;
    double marginBottom() const override;
    void setMarginBottom(double margin) override;

    bool protect() const override;
    void setProtect(bool protect = true, const wchar_t* password = 0,
                    libxl::EnhancedProtection prot = libxl::PROT_DEFAULT) override;
    int protectOptions() const override;
    unsigned short passwordHash() const override;
    void setPasswordHash(unsigned short hash) override;

    const wchar_t* name() const override;
    bool setName(const wchar_t* name) override;
    libxl::SheetState hidden() const override;
    bool setHidden(libxl::SheetState state = libxl::SHEETSTATE_HIDDEN) override;

    const std::wstring& nameText() const { return name_; }
    // A formula cell's text for the kit's own readers (writers, copies,
    // dumps): as readFormula gives it, but widened into the caller's buffer,
    // so the text readFormula handed out stays valid through a save or a copy
    // as the interface promises. Null for any other cell; sets no message.
    const wchar_t* formulaText(int row, int col, std::wstring& buffer) const;

    // ---- array formulas
    // Makes the formula cell at (row, col) an array formula over range, whose
    // first cell it is; false with a reason otherwise.
    bool setArrayFormula(int row, int col, const CellRange& range);
    // The range of the array formula at (row, col); null for any other cell.
    const CellRange* arrayFormula(int row, int col) const;
    // The array formulas a file can hold as such: each whose range overlaps
    // no earlier one's and holds no formula but its own (the others are
    // written as formulas of their first cell alone).
    ArrayFormulas writableArrayFormulas() const;

private:
    friend class BookImpl;
    friend class SheetImport;

    // Refusal helpers: set the book's error and answer false.
    bool fail(const std::string& reason) const;
    bool fail(const char* literalReason) const;
    bool ok() const;
    // Every cell write checks its address: the common case stays inline.
    bool checkCell(int row, int col) const {
        if (alive_ && static_cast<unsigned>(row) < maxRows_ && static_cast<unsigned>(col) < maxCols_)
            return true;
        return checkRow(row) && checkCol(col);
    }
    bool checkRow(int row) const;
    bool checkCol(int col) const;
    bool checkRange(int rowFirst, int rowLast, int colFirst, int colLast) const;
    bool resolveFormat(libxl::Format* format, FormatIndex& index) const;
    const Cell* liveCell(int row, int col) const { return alive_ ? cells_.find(row, col) : nullptr; }
    void storeFormat(libxl::Format** out, const Cell* cell) const;
    libxl::Format* formatPtr(FormatIndex index) const;
    void releaseCell(const Cell& cell);
    // Places a cell of the given kind, keeping the old format when none is given.
    Cell* place(int row, int col, libxl::Format* format, CellKind kind);
    bool checkText(const wchar_t* text, std::size_t& length) const;
    // A comment's author and box, as writeComment takes them.
    bool checkCommentBox(const wchar_t* author, int width, int height) const;
    // Sets a comment whose text is interned and whose cell, author and box are checked.
    void putComment(int row, int col, StringPool::Id text, const wchar_t* author, int width, int height);
    bool writeFormulaCell(int row, int col, const wchar_t* expr, libxl::Format* format,
                          const FormulaEntry& result, FormulaText check = FormulaText::Checked);
    const StringPool& pool() const;
    // Bytes of the sheet's formula texts (FormulaTexts::bytes).
    std::uint64_t formulaTextBytes() const { return formulaTexts_.bytes(); }
    StringPool& pool();
    std::uint32_t newFormula(const FormulaEntry& entry);
    // Inserts or removes the rows (or columns) [first, last] after checking them.
    bool moveRowsAndCols(bool rows, int first, int last, bool insert, bool updateNames);
    // Formula texts of every sheet, and with names those of the book's names,
    // follow lines moved on this one.
    void moveFormulaReferences(bool rows, int at, int count, bool insert, bool names);
    // Passes the text of each formula of this sheet that mayChange lets through
    // to rewrite, which answers true with the new text when it changes; equal
    // texts are rewritten once.
    void rewriteFormulas(const std::function<bool(std::wstring_view)>& mayChange,
                         const std::function<bool(const std::wstring&, std::wstring&)>& rewrite);
    void setMargin(double& field, double margin);
    // Array ranges follow their first cells as lines move; shift moves a range
    // (the first cell has already been kept or removed with its cell).
    void shiftArrayFormulas(const std::function<bool(CellRange&)>& shift);

    BookImpl* book_;
    unsigned maxRows_, maxCols_;  // the book type's limits
    bool alive_ = true;
    std::wstring name_;
    libxl::SheetState state_ = libxl::SHEETSTATE_VISIBLE;

    CellStore cells_;
    std::vector<FormulaEntry> formulas_;
    FormulaTexts formulaTexts_;
    std::wstring formulaRead_;  // the text readFormula hands out last: for it alone
    std::vector<std::uint32_t> freeFormulas_;
    // The range of each array formula, by formula index: it lives and dies
    // with its formula cell, which is the range's first cell.
    std::unordered_map<std::uint32_t, CellRange> arrays_;
    CommentTable comments_;
    MergeTable merges_;
    std::set<int> horBreaks_, verBreaks_;
    ColumnSpans cols_;
    std::map<int, RowSettings> rows_;
    std::vector<PicturePlacement> pictures_;
    PrintSettings print_;
    ViewSettings view_;
    ProtectionSettings protection_;
};

}  // namespace kit::model
