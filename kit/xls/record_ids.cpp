/*
 * Maps BIFF record ids to upper-case names for fault and truncation messages, through a fixed
 * table that is searched in order. Ids missing from the table have no name, and the callers shown
 * print "?" or the numeric id instead.
 */
#include "record_ids.h"

namespace kit::xls {
namespace {

// One table entry: a record id constant from record_ids.h and the name printed for it.
struct RecordNameRow {
    uint16_t id;
    const char* name;
};

// Only ids listed here get a name. Row order matters only if two constants share a value, because
// the lookup returns the first row that matches. To make a new record show by name in messages,
// add a row here.
const RecordNameRow kRecordNames[] = {
    {kFormula, "FORMULA"},
    {kEof, "EOF"},
    {kCalcCount, "CALCCOUNT"},
    {kCalcMode, "CALCMODE"},
    {kPrecision, "PRECISION"},
    {kRefMode, "REFMODE"},
    {kDelta, "DELTA"},
    {kIteration, "ITERATION"},
    {kProtect, "PROTECT"},
    {kPassword, "PASSWORD"},
    {kHeader, "HEADER"},
    {kFooter, "FOOTER"},
    {kExternSheet, "EXTERNSHEET"},
    {kName, "NAME"},
    {kWindowProtect, "WINDOWPROTECT"},
    {kVerticalPageBreaks, "VERTICALPAGEBREAKS"},
    {kHorizontalPageBreaks, "HORIZONTALPAGEBREAKS"},
    {kNote, "NOTE"},
    {kSelection, "SELECTION"},
    {kDateMode, "DATEMODE"},
    {kExternName, "EXTERNNAME"},
    {kLeftMargin, "LEFTMARGIN"},
    {kRightMargin, "RIGHTMARGIN"},
    {kTopMargin, "TOPMARGIN"},
    {kBottomMargin, "BOTTOMMARGIN"},
    {kPrintHeaders, "PRINTHEADERS"},
    {kPrintGridlines, "PRINTGRIDLINES"},
    {kFilePass, "FILEPASS"},
    {kFont, "FONT"},
    {kContinue, "CONTINUE"},
    {kWindow1, "WINDOW1"},
    {kBackup, "BACKUP"},
    {kPane, "PANE"},
    {kCodePage, "CODEPAGE"},
    {kDefColWidth, "DEFCOLWIDTH"},
    {kObj, "OBJ"},
    {kSaveRecalc, "SAVERECALC"},
    {kColInfo, "COLINFO"},
    {kGuts, "GUTS"},
    {kWsBool, "WSBOOL"},
    {kGridSet, "GRIDSET"},
    {kHCenter, "HCENTER"},
    {kVCenter, "VCENTER"},
    {kBoundSheet, "BOUNDSHEET"},
    {kCountry, "COUNTRY"},
    {kHideObj, "HIDEOBJ"},
    {kPalette, "PALETTE"},
    {kScl, "SCL"},
    {kSetup, "SETUP"},
    {kMulRk, "MULRK"},
    {kMulBlank, "MULBLANK"},
    {kDbCell, "DBCELL"},
    {kBookBool, "BOOKBOOL"},
    {kXf, "XF"},
    {kInterfaceHdr, "INTERFACEHDR"},
    {kInterfaceEnd, "INTERFACEEND"},
    {kMergedCells, "MERGEDCELLS"},
    {kMsoDrawingGroup, "MSODRAWINGGROUP"},
    {kMsoDrawing, "MSODRAWING"},
    {kSst, "SST"},
    {kLabelSst, "LABELSST"},
    {kExtSst, "EXTSST"},
    {kUsesElfs, "USESELFS"},
    {kSupBook, "SUPBOOK"},
    {kTxo, "TXO"},
    {kDimensions, "DIMENSIONS"},
    {kBlank, "BLANK"},
    {kNumber, "NUMBER"},
    {kLabel, "LABEL"},
    {kRString, "RSTRING"},
    {kBoolErr, "BOOLERR"},
    {kString, "STRING"},
    {kRow, "ROW"},
    {kIndex, "INDEX"},
    {kArray, "ARRAY"},
    {kDefaultRowHeight, "DEFAULTROWHEIGHT"},
    {kWindow2, "WINDOW2"},
    {kRk, "RK"},
    {kStyle, "STYLE"},
    {kFormat, "FORMAT"},
    {kShrFmla, "SHRFMLA"},
    {kBof, "BOF"},
};

}  // namespace

// A linear scan over the table. It returns null for an id with no row, so each caller must handle
// null; the callers shown substitute "?" or "id N". The cost is acceptable because the callers
// shown use it only when building messages.
const char* recordName(uint16_t id) {
    for (const auto& row : kRecordNames)
        if (row.id == id) return row.name;
    return nullptr;
}

}  // namespace kit::xls
