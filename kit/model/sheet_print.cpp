// Print settings, view settings, protection and defined names of a sheet.
#include <cmath>
#include <cwchar>

#include "model/book_impl.h"
#include "model/name_rules.h"
#include "model/password_hash.h"
#include "model/sheet_impl.h"
#include "model/text_limits.h"
#include "text/utf.h"

namespace kit::model {

namespace {
constexpr double kMaxMargin = 49;      // inches, as Excel's page setup allows
constexpr int kMaxPaperCode = 0xFFFF;  // the largest an xls file holds
// A print name whose formula did not fit the settings is kept as text until
// the settings are set again.
constexpr const wchar_t* kPrintAreaName = L"_xlnm.Print_Area";
// One name holds both repeated rows and repeated columns, so each repeat setter and
// clearPrintRepeats drops it.
constexpr const wchar_t* kPrintTitlesName = L"_xlnm.Print_Titles";
}  // namespace

void SheetImpl::setPrintRepeatRows(int rowFirst, int rowLast) {
    if (!checkRow(rowFirst) || !checkRow(rowLast)) return;
    if (rowFirst > rowLast) {
        fail("first row is after the last");
        return;
    }
    // Dropping the name discards any print titles kept as text, including columns it may have
    // held, so that print_ becomes the source for them.
    book_->dropName(kPrintTitlesName, this);
    print_.hasRepeatRows = true;
    print_.repeatRowFirst = rowFirst;
    print_.repeatRowLast = rowLast;
    ok();
}

void SheetImpl::setPrintRepeatCols(int colFirst, int colLast) {
    if (!checkCol(colFirst) || !checkCol(colLast)) return;
    if (colFirst > colLast) {
        fail("first column is after the last");
        return;
    }
    book_->dropName(kPrintTitlesName, this);
    print_.hasRepeatCols = true;
    print_.repeatColFirst = colFirst;
    print_.repeatColLast = colLast;
    ok();
}

bool SheetImpl::printRepeatRows(int* rowFirst, int* rowLast) const {
    // Gives false both on a dead sheet and when no repeat rows were set.
    if (!alive_ || !print_.hasRepeatRows) return false;
    if (rowFirst) *rowFirst = print_.repeatRowFirst;
    if (rowLast) *rowLast = print_.repeatRowLast;
    return true;
}

bool SheetImpl::printRepeatCols(int* colFirst, int* colLast) const {
    if (!alive_ || !print_.hasRepeatCols) return false;
    if (colFirst) *colFirst = print_.repeatColFirst;
    if (colLast) *colLast = print_.repeatColLast;
    return true;
}

void SheetImpl::setPrintArea(int rowFirst, int rowLast, int colFirst, int colLast) {
    if (!checkRange(rowFirst, rowLast, colFirst, colLast)) return;
    // Any print area kept as text is discarded, and the range set here replaces it.
    book_->dropName(kPrintAreaName, this);
    print_.hasPrintArea = true;
    print_.printArea = CellRange{rowFirst, rowLast, colFirst, colLast};
    ok();
}

bool SheetImpl::printArea(int* rowFirst, int* rowLast, int* colFirst, int* colLast) const {
    if (!alive_ || !print_.hasPrintArea) return false;
    if (rowFirst) *rowFirst = print_.printArea.rowFirst;
    if (rowLast) *rowLast = print_.printArea.rowLast;
    if (colFirst) *colFirst = print_.printArea.colFirst;
    if (colLast) *colLast = print_.printArea.colLast;
    return true;
}

void SheetImpl::clearPrintRepeats() {
    if (alive_) book_->dropName(kPrintTitlesName, this);
    // The flags clear even on a dead sheet; only the book's name is left alone then.
    print_.hasRepeatRows = false;
    print_.hasRepeatCols = false;
}

void SheetImpl::clearPrintArea() {
    if (alive_) book_->dropName(kPrintAreaName, this);
    print_.hasPrintArea = false;
}

// ---- defined names -------------------------------------------------------------

bool SheetImpl::setNamedRange(const wchar_t* name, int rowFirst, int rowLast, int colFirst, int colLast,
                              int scopeId, bool hidden) {
    // Checks run in order: range, missing name, then the book's naming rules applied to the
    // cleaned text. The first failure sets the reported message.
    if (!checkRange(rowFirst, rowLast, colFirst, colLast)) return false;
    if (!name) return fail("name is missing");
    std::wstring text = validText(name);
    std::string reason = checkDefinedName(text, book_->limits());
    if (!reason.empty()) return fail(reason);
    const SheetImpl* scope = nullptr;
    // SCOPE_UNDEFINED means this sheet, a non-negative id means that sheet of the book, and
    // SCOPE_WORKBOOK means a null scope. Any other negative id is refused.
    if (scopeId == libxl::SCOPE_UNDEFINED) {
        scope = this;
    } else if (scopeId >= 0) {
        scope = book_->sheetAt(scopeId);
        if (!scope) return fail("scope names no sheet of the book");
    } else if (scopeId != libxl::SCOPE_WORKBOOK) {
        return fail("unknown scope");
    }
    // The name records this sheet as its owner separately from its scope, so namedRange lists it
    // here even when its scope is another sheet or the whole book.
    book_->putName(
        DefinedName{text, scope, this, CellRange{rowFirst, rowLast, colFirst, colLast}, hidden, {}});
    return ok();
}

bool SheetImpl::delNamedRange(const wchar_t* name, int scopeId) {
    if (!alive_) return fail("sheet no longer belongs to the book");
    if (!name) return fail("name is missing");
    // Here every negative id other than SCOPE_UNDEFINED maps to a null scope, the one used for
    // SCOPE_WORKBOOK.
    const SheetImpl* scope = scopeId == libxl::SCOPE_UNDEFINED ? this
                             : scopeId >= 0                    ? book_->sheetAt(scopeId)
                                                               : nullptr;
    if (scopeId >= 0 && !scope) return fail("scope names no sheet of the book");
    return book_->dropName(validText(name), scope) ? ok() : fail("no such name");  // as stored
}

int SheetImpl::namedRangeSize() const {
    if (!alive_) return 0;
    int count = 0;
    // Counts only names owned by this sheet, whatever their scope.
    for (const DefinedName& n : book_->names()) count += n.sheet == this ? 1 : 0;
    return count;
}

const wchar_t* SheetImpl::namedRange(int index, int* rowFirst, int* rowLast, int* colFirst, int* colLast,
                                     int* scopeId, bool* hidden) {
    if (!alive_) return nullptr;
    int seen = 0;
    for (const DefinedName& n : book_->names()) {
        // seen counts only this sheet's names, so index 0 is the first of them in the book's
        // order, in line with namedRangeSize.
        if (n.sheet != this || seen++ != index) continue;
        if (rowFirst) *rowFirst = n.range.rowFirst;
        if (rowLast) *rowLast = n.range.rowLast;
        if (colFirst) *colFirst = n.range.colFirst;
        if (colLast) *colLast = n.range.colLast;
        // A null scope is reported as SCOPE_WORKBOOK, any other scope as that sheet's index in the
        // book.
        if (scopeId) *scopeId = n.scope ? book_->sheetIndexOf(n.scope) : libxl::SCOPE_WORKBOOK;
        if (hidden) *hidden = n.hidden;
        return n.name.c_str();
    }
    fail("name index out of range");
    return nullptr;
}

// ---- page setup --------------------------------------------------------------------

libxl::Paper SheetImpl::paper() const {
    return print_.paper;
}

void SheetImpl::setPaper(libxl::Paper paper) {
    if (!alive_) return;
    // Any code a file can hold: printers define sizes beyond the listed ones.
    if (paper < libxl::PAPER_DEFAULT || paper > kMaxPaperCode) {
        fail("paper code must be 0-65535");
        return;
    }
    print_.paper = paper;
    ok();
}

bool SheetImpl::landscape() const {
    return print_.landscape;
}
void SheetImpl::setLandscape(bool landscape) {
    if (alive_) print_.landscape = landscape;
}

int SheetImpl::printZoom() const {
    return print_.printZoom;
}
void SheetImpl::setPrintZoom(int zoom) {
    if (!alive_) return;
    // The range is checked before storing, so an out-of-range zoom keeps the old value and only
    // sets the error.
    if (zoom < 10 || zoom > 400) {
        fail("print zoom must be 10-400 percent");
        return;
    }
    print_.printZoom = zoom;
    ok();
}

int SheetImpl::zoom() const {
    return view_.zoom;
}
void SheetImpl::setZoom(int zoom) {
    if (!alive_) return;
    if (zoom < 10 || zoom > 400) {
        fail("zoom must be 10-400 percent");
        return;
    }
    view_.zoom = zoom;
    ok();
}

bool SheetImpl::displayGridlines() const {
    return view_.displayGridlines;
}
void SheetImpl::setDisplayGridlines(bool show) {
    if (alive_) view_.displayGridlines = show;
}
bool SheetImpl::printGridlines() const {
    return print_.printGridlines;
}
void SheetImpl::setPrintGridlines(bool print) {
    if (alive_) print_.printGridlines = print;
}
bool SheetImpl::printRowCol() const {
    return print_.printRowCol;
}
void SheetImpl::setPrintRowCol(bool print) {
    if (alive_) print_.printRowCol = print;
}

const wchar_t* SheetImpl::header() {
    return print_.header.c_str();
}
const wchar_t* SheetImpl::footer() {
    return print_.footer.c_str();
}
double SheetImpl::headerMargin() const {
    return print_.headerMargin;
}
double SheetImpl::footerMargin() const {
    return print_.footerMargin;
}

namespace {
bool validMargin(double margin) {
    return std::isfinite(margin) && margin >= 0 && margin <= kMaxMargin;
}
}  // namespace

bool SheetImpl::setHeader(const wchar_t* header, double margin) {
    if (!alive_) return fail("sheet no longer belongs to the book");
    // A null header counts as empty. Length is checked against the book's limits and then the
    // margin is checked; nothing is stored unless both pass.
    std::wstring text = validText(header ? header : L"");
    std::string tooLong =
        lengthReason(text, "header", book_->limits().maxHeaderFooterLength, book_->limits());
    if (!tooLong.empty()) return fail(tooLong);
    if (!validMargin(margin)) return fail("margin must be 0-49 inches");
    print_.header = std::move(text);
    print_.headerMargin = margin;
    return ok();
}

bool SheetImpl::setFooter(const wchar_t* footer, double margin) {
    if (!alive_) return fail("sheet no longer belongs to the book");
    std::wstring text = validText(footer ? footer : L"");
    std::string tooLong =
        lengthReason(text, "footer", book_->limits().maxHeaderFooterLength, book_->limits());
    if (!tooLong.empty()) return fail(tooLong);
    if (!validMargin(margin)) return fail("margin must be 0-49 inches");
    print_.footer = std::move(text);
    print_.footerMargin = margin;
    return ok();
}

bool SheetImpl::hCenter() const {
    return print_.hCenter;
}
void SheetImpl::setHCenter(bool hCenter) {
    if (alive_) print_.hCenter = hCenter;
}
bool SheetImpl::vCenter() const {
    return print_.vCenter;
}
void SheetImpl::setVCenter(bool vCenter) {
    if (alive_) print_.vCenter = vCenter;
}

// Shared by the four margin setters: the field is passed by reference so that one range check
// covers each of them.
void SheetImpl::setMargin(double& field, double margin) {
    if (!alive_) return;
    if (!validMargin(margin)) {
        fail("margin must be 0-49 inches");
        return;
    }
    field = margin;
    ok();
}

double SheetImpl::marginLeft() const {
    return print_.marginLeft;
}
void SheetImpl::setMarginLeft(double margin) {
    setMargin(print_.marginLeft, margin);
}
double SheetImpl::marginRight() const {
    return print_.marginRight;
}
void SheetImpl::setMarginRight(double margin) {
    setMargin(print_.marginRight, margin);
}
double SheetImpl::marginTop() const {
    return print_.marginTop;
}
void SheetImpl::setMarginTop(double margin) {
    setMargin(print_.marginTop, margin);
}
double SheetImpl::marginBottom() const {
    return print_.marginBottom;
}
void SheetImpl::setMarginBottom(double margin) {
    setMargin(print_.marginBottom, margin);
}

// ---- protection --------------------------------------------------------------------

bool SheetImpl::protect() const {
    return protection_.enabled;
}

void SheetImpl::setProtect(bool protect, const wchar_t* password, libxl::EnhancedProtection prot) {
    if (!alive_) return;
    protection_.enabled = protect;
    // A hash is stored only when protecting with a password. Unprotecting, or protecting without
    // one, stores 0.
    protection_.passwordHash = protect && password ? sheetPasswordHash(password) : 0;
    // The protection options are kept as their int value and returned unchanged by protectOptions.
    protection_.options = static_cast<int>(prot);
    ok();
}

int SheetImpl::protectOptions() const {
    return protection_.options;
}
unsigned short SheetImpl::passwordHash() const {
    return protection_.passwordHash;
}
void SheetImpl::setPasswordHash(unsigned short hash) {
    // Stores a hash as given, without sheetPasswordHash, and leaves the enabled flag as it is.
    if (alive_) protection_.passwordHash = hash;
}

}  // namespace kit::model
