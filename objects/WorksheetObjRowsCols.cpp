// Row and column sizes, merges, page breaks, split, outline groups, clearing,
// and inserting and removing rows and columns.
#include "ResultCodes.h"
#include "WorksheetObj.h"
#include "WorksheetObjParams.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;
using namespace WorksheetParams;

namespace {

// The first and last row and column "$clear" covers by default: those of an
// xls sheet, for either book type.
const int kClearLastRow = 65535;
const int kClearLastCol = 255;

}  // namespace

// Parameter 1 goes through readColumn. If it is rejected, the method returns ERR_BAD_PARAMS before
// the sheet is asked, so no result is added. Otherwise the sheet's width comes back as a Number.
// methodColPixWidth below does the same but returns colWidthPx as an Integer.
qlong NVObjWorksheet::methodColWidth(tThreadData* td, qshort) {
    int col = 0;
    if (!readColumn(td, 1, "col", col, ColumnText::Unnamed)) return ERR_BAD_PARAMS;
    ZuvanTools::addNumberResult(td, sheet->colWidth(col));
    return RESULT_OK;
}

qlong NVObjWorksheet::methodColPixWidth(tThreadData* td, qshort) {
    int col = 0;
    if (!readColumn(td, 1, "col", col, ColumnText::Unnamed)) return ERR_BAD_PARAMS;
    ZuvanTools::addIntResult(td, sheet->colWidthPx(col));
    return RESULT_OK;
}

// Reads parameter 1 through readRow and returns the sheet's row height as a Number.
// methodRowPixHeight does the same for the pixel height, as an Integer. A rejected row stops the
// call with ERR_BAD_PARAMS and adds no result.
qlong NVObjWorksheet::methodRowHeight(tThreadData* td, qshort) {
    int row = 0;
    if (!readRow(td, 1, "row", row)) return ERR_BAD_PARAMS;
    ZuvanTools::addNumberResult(td, sheet->rowHeight(row));
    return RESULT_OK;
}

qlong NVObjWorksheet::methodRowPixHeight(tThreadData* td, qshort) {
    int row = 0;
    if (!readRow(td, 1, "row", row)) return ERR_BAD_PARAMS;
    ZuvanTools::addIntResult(td, sheet->rowHeightPx(row));
    return RESULT_OK;
}

// Parameters are colFirst, colLast, width, an optional format and an optional hidden flag. The
// first four must all be accepted before setCol runs. The boolean result is whatever setCol
// reports.
qlong NVObjWorksheet::methodSetCol(tThreadData* td, qshort) {
    int colFirst = 0, colLast = 0;
    double width = 0;
    libxl::IFormatT<wchar_t>* format = nullptr;
    if (!readColumn(td, 1, "colFirst", colFirst, ColumnText::Unnamed) ||
        !readColumn(td, 2, "colLast", colLast, ColumnText::Unnamed) || !readSize(td, 3, "width", width) ||
        !readFormat(td, 4, format)) {
        return ERR_BAD_PARAMS;
    }
    // The flag is read only after the required parameters have passed. When it is absent it falls
    // back to false rather than failing the call.
    bool hidden = readFlag(td, 5, false);
    ZuvanTools::addBoolResult(td, sheet->setCol(colFirst, colLast, width, format, hidden));
    return RESULT_OK;
}

qlong NVObjWorksheet::methodSetRow(tThreadData* td, qshort) {
    int row = 0;
    double height = 0;
    libxl::IFormatT<wchar_t>* format = nullptr;
    if (!readRow(td, 1, "row", row) || !readSize(td, 2, "height", height) || !readFormat(td, 3, format)) {
        return ERR_BAD_PARAMS;
    }
    bool hidden = readFlag(td, 4, false);
    ZuvanTools::addBoolResult(td, sheet->setRow(row, height, format, hidden));
    return RESULT_OK;
}

// Takes a cell (row, col) and four variables in parameters 3-6. The variables receive the bounds
// of the merge that holds the cell, and the call returns whether there is one.
qlong NVObjWorksheet::methodGetMerge(tThreadData* td, qshort) {
    int row = 0, col = 0;
    if (!readRow(td, 1, "row", row) || !readColumn(td, 2, "col", col, ColumnText::Unnamed)) {
        return ERR_BAD_PARAMS;
    }
    EXTfldval places[4];
    // All four variables must be present before the sheet is queried. Otherwise errorDetail is set
    // and nothing is written.
    for (qshort i = 0; i < 4; ++i) {
        if (!ZuvanTools::getParamVar(td, qshort(3 + i), places[i])) {
            td->errorDetail =
                "Insufficient parameters.  rowFirst, rowLast, colFirst and colLast must all be passed.";
            return ERR_BAD_PARAMS;
        }
    }
    int bounds[4] = {0, 0, 0, 0};
    bool merged = sheet->getMerge(row, col, &bounds[0], &bounds[1], &bounds[2], &bounds[3]);
    // When the cell is not merged, the caller's variables are left exactly as passed; only the
    // false result tells them apart.
    if (merged) {
        for (qshort i = 0; i < 4; ++i) {
            // The sheet's bounds are zero-based and are written back one-based. For example, a
            // merge over the first row and its first seven columns writes rowFirst=1, rowLast=1,
            // colFirst=1, colLast=7.
            ZuvanTools::getEXTFldValFromInt(places[i], bounds[i] + 1);
            // This marks parameter 3+i as changed so the host copies the new value back to the
            // caller. The order rowFirst, rowLast, colFirst, colLast follows getMerge's
            // out-arguments.
            ECOsetParameterChanged(td->callInfo, 3 + i);
        }
    }
    ZuvanTools::addBoolResult(td, merged);
    return RESULT_OK;
}

// readArea reads the four bounds starting at parameter 1. setMerge is then given them in row, row,
// column, column order.
qlong NVObjWorksheet::methodSetMerge(tThreadData* td, qshort) {
    Area area;
    if (!readArea(td, 1, area)) return ERR_BAD_PARAMS;
    ZuvanTools::addBoolResult(td, sheet->setMerge(area.rowFirst, area.rowLast, area.colFirst, area.colLast));
    return RESULT_OK;
}

qlong NVObjWorksheet::methodDelMerge(tThreadData* td, qshort) {
    int row = 0, col = 0;
    if (!readRow(td, 1, "row", row) || !readColumn(td, 2, "col", col)) return ERR_BAD_PARAMS;
    ZuvanTools::addBoolResult(td, sheet->delMerge(row, col));
    return RESULT_OK;
}

// The flag in parameter 2 defaults to true, so passing only a row sets a break there. Passing
// false hands false to setHorPageBreak. The vertical version below works the same way for a
// column.
qlong NVObjWorksheet::methodSetHorzPageBreak(tThreadData* td, qshort) {
    int row = 0;
    if (!readRow(td, 1, "row", row)) return ERR_BAD_PARAMS;
    ZuvanTools::addBoolResult(td, sheet->setHorPageBreak(row, readFlag(td, 2, true)));
    return RESULT_OK;
}

qlong NVObjWorksheet::methodSetVertPageBreak(tThreadData* td, qshort) {
    int col = 0;
    if (!readColumn(td, 1, "col", col)) return ERR_BAD_PARAMS;
    ZuvanTools::addBoolResult(td, sheet->setVerPageBreak(col, readFlag(td, 2, true)));
    return RESULT_OK;
}

// Returns no value; the method table declares $split as fftNone.
qlong NVObjWorksheet::methodSplit(tThreadData* td, qshort) {
    int row = 0, col = 0;
    if (!readRow(td, 1, "row", row) || !readColumn(td, 2, "col", col)) return ERR_BAD_PARAMS;
    sheet->split(row, col);
    return RESULT_OK;
}

// readRowRun takes the run from parameters 1 and 2. The collapsed flag in parameter 3 defaults to
// true.
qlong NVObjWorksheet::methodGroupRows(tThreadData* td, qshort) {
    int rowFirst = 0, rowLast = 0;
    if (!readRowRun(td, 1, rowFirst, rowLast)) return ERR_BAD_PARAMS;
    ZuvanTools::addBoolResult(td, sheet->groupRows(rowFirst, rowLast, readFlag(td, 3, true)));
    return RESULT_OK;
}

// The names passed here match the parameter names the table gives $groupCols, firstCol and
// lastCol, rather than the colFirst and colLast the other column runs use.
qlong NVObjWorksheet::methodGroupCols(tThreadData* td, qshort) {
    int colFirst = 0, colLast = 0;
    if (!readColumnRun(td, 1, colFirst, colLast, "firstCol", "lastCol")) return ERR_BAD_PARAMS;
    ZuvanTools::addBoolResult(td, sheet->groupCols(colFirst, colLast, readFlag(td, 3, true)));
    return RESULT_OK;
}

// Each bound is optional. With no parameters the call clears rows 0-65535 and columns 0-255 as
// indices.
qlong NVObjWorksheet::methodClear(tThreadData* td, qshort) {
    // Rows that cannot be read take their defaults; only columns are refused.
    int rowFirst = 0, rowLast = kClearLastRow, colFirst = 0, colLast = kClearLastCol;
    qlong value = 0;
    // A row parameter that is present is passed through kitIndex with no range check of its own.
    if (ZuvanTools::getParamLong(td, 1, value)) rowFirst = kitIndex(value);
    if (ZuvanTools::getParamLong(td, 2, value)) rowLast = kitIndex(value);
    EXTfldval present;
    // Presence is tested first, so an absent column keeps its default. A column that is present
    // but rejected ends the call with ERR_BAD_PARAMS, and nothing is cleared.
    if (ZuvanTools::getParamVar(td, 3, present) && !readColumn(td, 3, "colFirst", colFirst)) {
        return ERR_BAD_PARAMS;
    }
    if (ZuvanTools::getParamVar(td, 4, present) && !readColumn(td, 4, "colLast", colLast)) {
        return ERR_BAD_PARAMS;
    }
    sheet->clear(rowFirst, rowLast, colFirst, colLast);
    return RESULT_OK;
}

// Shared by the insert and remove row methods. It reads the run from parameters 1 and 2, calls the
// given sheet member on it with true as the third argument, and returns that member's boolean.
// colRun below does the same for columns.
qlong NVObjWorksheet::rowRun(tThreadData* td, bool (libxl::ISheetT<wchar_t>::*op)(int, int, bool)) {
    int rowFirst = 0, rowLast = 0;
    if (!readRowRun(td, 1, rowFirst, rowLast)) return ERR_BAD_PARAMS;
    ZuvanTools::addBoolResult(td, (sheet->*op)(rowFirst, rowLast, true));
    return RESULT_OK;
}

qlong NVObjWorksheet::colRun(tThreadData* td, bool (libxl::ISheetT<wchar_t>::*op)(int, int, bool)) {
    int colFirst = 0, colLast = 0;
    if (!readColumnRun(td, 1, colFirst, colLast)) return ERR_BAD_PARAMS;
    ZuvanTools::addBoolResult(td, (sheet->*op)(colFirst, colLast, true));
    return RESULT_OK;
}

// Each of these four methods only picks the sheet member; rowRun and colRun do the reading and the
// reporting.
qlong NVObjWorksheet::methodInsertRow(tThreadData* td, qshort) {
    return rowRun(td, &libxl::ISheetT<wchar_t>::insertRow);
}

qlong NVObjWorksheet::methodRemoveRow(tThreadData* td, qshort) {
    return rowRun(td, &libxl::ISheetT<wchar_t>::removeRow);
}

qlong NVObjWorksheet::methodInsertCol(tThreadData* td, qshort) {
    return colRun(td, &libxl::ISheetT<wchar_t>::insertCol);
}

qlong NVObjWorksheet::methodRemoveCol(tThreadData* td, qshort) {
    return colRun(td, &libxl::ISheetT<wchar_t>::removeCol);
}
