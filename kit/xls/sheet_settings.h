// Sheet records other than cells and drawings: print settings, outlines,
// protection, columns, window, zoom, frozen panes, merged cells.
#pragma once
#include "codec_state.h"
#include "model/column_load.h"
#include "record_stream.h"
#include "record_writer.h"

namespace kit::xls {

// Bounds on what one file may ask of the book, so that a hostile file cannot
// make loading take quadratic time.
constexpr size_t kMaxMerges = 65536;

// The records ahead of the cells, in the order the format gives them.
void writeSheetHead(WriteState& s, libxl::Sheet* sheet, bool active, RecordWriter& w);
// WINDOW2, SCL, PANE and MERGEDCELLS, after cells and drawings.
void writeSheetTail(WriteState& s, libxl::Sheet* sheet, bool active, RecordWriter& w);

// Collects settings while a sheet is read and applies those that depend on
// each other (header text and margin, protection and hash) at its end.
class SheetSettingsReader {
public:
    SheetSettingsReader(ReadState& s, libxl::Sheet* sheet) : s_(s), sheet_(sheet) {}
    bool read(const Record& r, bool& handled);
    void finish();

private:
    // One handler per record; each reports a fault in s_.error and returns false.
    bool truncated(const Record& r);
    bool readFlag(const Record& r, void (libxl::Sheet::*set)(bool));
    bool readMargin(const Record& r, void (libxl::Sheet::*set)(double));
    bool readWsBool(const Record& r);
    bool readPageBreaks(const Record& r);
    bool readHeaderFooter(const Record& r);
    bool readSetup(const Record& r);
    bool readProtect(const Record& r);
    bool readPassword(const Record& r);
    bool readDefaultRowHeight(const Record& r);
    bool readColInfo(const Record& r);
    bool readRow(const Record& r);
    bool readWindow2(const Record& r);
    bool readScl(const Record& r);
    bool readPane(const Record& r);
    bool readMergedCells(const Record& r);

    ReadState& s_;
    libxl::Sheet* sheet_;
    std::wstring header_, footer_;
    bool hasHeader_ = false, hasFooter_ = false, hasSetup_ = false;
    double headerMargin_ = 0.5, footerMargin_ = 0.5;
    bool protect_ = false;
    unsigned passwordHash_ = 0;
    bool frozen_ = false;
    int paneRows_ = 0, paneCols_ = 0;
    size_t merges_ = 0;
    kit::model::ColumnLoad columns_;  // set at the sheet's end, each column as its last COLINFO says
    int defaultRowTwips_ = -1;        // the file's default row height (DEFAULTROWHEIGHT), -1 when none
};

}  // namespace kit::xls
