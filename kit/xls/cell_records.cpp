#include "cell_records.h"

#include <algorithm>
#include <cstring>

#include "formula/formula.h"
#include "record_ids.h"
#include "rk_number.h"

namespace kit::xls {
namespace {

constexpr uint16_t kAlwaysCalc = 0x0001;
constexpr uint16_t kRowCustomHeight = 0x0040, kRowHidden = 0x0020, kRowCollapsed = 0x0010,
                   kRowFormatted = 0x0080, kRowAlwaysSet = 0x0100;

// "Sheet1!B3"
std::string cellName(libxl::Sheet* sheet, int row, int col) {
    std::string colText;
    for (int c = col + 1; c > 0; c = (c - 1) / 26) colText.insert(colText.begin(), char('A' + (c - 1) % 26));
    std::string name;
    for (const wchar_t* p = sheet->name(); p && *p; ++p) name += *p < 128 ? char(*p) : '?';
    return name + "!" + colText + std::to_string(row + 1);
}

struct CellItem {
    enum Kind : uint8_t { Rk, Number, Sst, Bool, Error, Blank, Formula } kind;
    uint16_t col;
    uint16_t xf;
    uint32_t u;  // rk, sst index, bool/error value, or offset into the formula buffer
    double num;
};

class SheetCellWriter {
public:
    SheetCellWriter(WriteState& s, libxl::Sheet* sheet, int index, RecordWriter& w)
        : s_(s), sheet_(sheet), index_(index), w_(w), rows_(rowBuf_), cells_(cellBuf_) {}

    bool run();

private:
    bool collectRow(int row);
    bool addFormula(int row, int col, CellItem& item, libxl::Format*& fmt, bool& stored);
    bool collectValue(int row, int col, CellItem& item, libxl::Format*& fmt);
    void emitRowRecord(int row, bool hasCells);
    void emitCells(int row);
    void flushBlock();
    uint16_t xf(const libxl::Format* f) {
        if (f != lastFormat_) {
            lastFormat_ = f;
            lastXf_ = f ? s_.xfIndex(f) : uint16_t(kFirstCellXf);
        }
        return lastXf_;
    }

    WriteState& s_;
    libxl::Sheet* sheet_;
    int index_;
    RecordWriter& w_;
    std::vector<uint8_t> rowBuf_, cellBuf_;
    RecordWriter rows_, cells_;
    std::vector<CellItem> items_;
    std::vector<uint8_t> formulaBuf_;
    const libxl::Format* lastFormat_ = reinterpret_cast<const libxl::Format*>(-1);
    uint16_t lastXf_ = kFirstCellXf;
    std::u16string text_;
};

bool SheetCellWriter::run() {
    int cellRow = sheet_->nextRow(-1);
    int infoRow = sheet_->nextRowInfo(-1);
    int block = -1;
    while (cellRow >= 0 || infoRow >= 0) {
        int row = cellRow < 0 ? infoRow : infoRow < 0 ? cellRow : std::min(cellRow, infoRow);
        if (row >= kMaxRows) break;
        if ((row >> 5) != block) {
            flushBlock();
            block = row >> 5;
        }
        bool hasCells = row == cellRow;
        items_.clear();
        formulaBuf_.clear();
        if (hasCells && !collectRow(row)) return false;
        emitRowRecord(row, !items_.empty());
        emitCells(row);
        if (row == cellRow) cellRow = sheet_->nextRow(row);
        if (row == infoRow) infoRow = sheet_->nextRowInfo(row);
    }
    flushBlock();
    if (!rows_.fault().empty() || !cells_.fault().empty()) {
        s_.error = !rows_.fault().empty() ? rows_.fault() : cells_.fault();
        return false;
    }
    return true;
}

bool SheetCellWriter::collectRow(int row) {
    for (int col = sheet_->nextCol(row, -1); col >= 0 && col < kMaxCols; col = sheet_->nextCol(row, col)) {
        CellItem item{CellItem::Blank, uint16_t(col), 0, 0, 0};
        libxl::Format* fmt = nullptr;
        bool stored = false;
        if (sheet_->isFormula(row, col) && !addFormula(row, col, item, fmt, stored)) return false;
        if (!stored && !collectValue(row, col, item, fmt)) continue;
        item.xf = xf(fmt);
        items_.push_back(item);
    }
    return true;
}

// The cell's value (for a formula cell its cached result); false for an empty cell.
bool SheetCellWriter::collectValue(int row, int col, CellItem& item, libxl::Format*& fmt) {
    libxl::Format** out = fmt ? nullptr : &fmt;
    switch (sheet_->cellType(row, col)) {
        case libxl::CELLTYPE_NUMBER:
            item.num = sheet_->readNum(row, col, out);
            item.kind = encodeRk(item.num, item.u) ? CellItem::Rk : CellItem::Number;
            return true;
        case libxl::CELLTYPE_STRING:
            item.kind = CellItem::Sst;
            item.u = s_.sst.add(sheet_->readStr(row, col, out));
            return true;
        case libxl::CELLTYPE_BOOLEAN:
            item.kind = CellItem::Bool;
            item.u = sheet_->readBool(row, col, out) ? 1 : 0;
            return true;
        case libxl::CELLTYPE_ERROR:
            item.kind = CellItem::Error;
            item.u = unsigned(sheet_->readError(row, col)) & 0xFF;
            if (out) fmt = sheet_->cellFormat(row, col);
            return true;
        case libxl::CELLTYPE_BLANK:
            item.kind = CellItem::Blank;
            if (out) sheet_->readBlank(row, col, out);
            return true;
        default:
            return sheet_->isFormula(row, col);  // a formula without a result keeps its cell
    }
}

// Compiles the formula and stores its FORMULA (and STRING) records in formulaBuf_.
bool SheetCellWriter::addFormula(int row, int col, CellItem& item, libxl::Format*& fmt, bool& stored) {
    const wchar_t* text = sheet_->readFormula(row, col, &fmt);
    std::wstring formulaText = text ? text : L"";
    formula::CompileResult compiled;
    std::string why;
    // A formula the format cannot hold (its sheet deleted, longer than the
    // format allows) keeps its last result as a plain value; a save never fails for it.
    if (!formula::compile(formulaText, s_.ctx, formula::Kind::Cell, index_, compiled, why)) return true;
    uint8_t value[8] = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    bool hasString = false, calc = compiled.isVolatile;
    switch (sheet_->cellType(row, col)) {
        case libxl::CELLTYPE_NUMBER: {
            double v = sheet_->readNum(row, col);
            std::memcpy(value, &v, 8);
            break;
        }
        case libxl::CELLTYPE_STRING: {
            const wchar_t* v = sheet_->readStr(row, col);
            text_ = toUtf16(v);
            if (text_.size() > 32767) text_.resize(32767);
            if (text_.empty())
                value[0] = 3;
            else
                hasString = true;
            break;
        }
        case libxl::CELLTYPE_BOOLEAN:
            value[0] = 1;
            value[2] = sheet_->readBool(row, col) ? 1 : 0;
            break;
        case libxl::CELLTYPE_ERROR:
            value[0] = 2;
            value[2] = uint8_t(sheet_->readError(row, col));
            break;
        default:
            // No result yet: an empty text marked for calculation, so readers recalculate.
            value[0] = 3;
            calc = true;
            break;
    }
    item.kind = CellItem::Formula;
    stored = true;
    item.u = uint32_t(formulaBuf_.size());
    RecordWriter fw(formulaBuf_);
    fw.begin(kFormula, 22 + compiled.rgce.size() + compiled.extra.size());
    fw.u16(unsigned(row));
    fw.u16(unsigned(col));
    fw.u16(0);  // XF, patched when the cell is emitted
    fw.bytes(value, 8);
    fw.u16(calc ? kAlwaysCalc : 0);
    fw.u32(0);
    fw.u16(unsigned(compiled.rgce.size()));
    fw.bytes(compiled.rgce.data(), compiled.rgce.size());
    fw.bytes(compiled.extra.data(), compiled.extra.size());
    fw.end();
    if (hasString) {
        fw.begin(kString, unicodeStringSize(text_, 2));
        putUnicodeString(fw, text_, 2);
        fw.end();
    }
    if (!fw.fault().empty()) {
        s_.error = "formula of " + cellName(sheet_, row, col) + ": " + fw.fault();
        return false;
    }
    // The end of this cell's bytes is the next item's start or the buffer's end.
    return true;
}

void SheetCellWriter::emitRowRecord(int row, bool hasCells) {
    double height = -1;
    libxl::Format* fmt = nullptr;
    bool hidden = false, collapsed = false;
    int level = 0;
    bool own = sheet_->rowInfo(row, &height, &fmt, &hidden, &level, &collapsed);
    if (!own && !hasCells) return;
    unsigned twips =
        height >= 0 ? unsigned(height * 20 + 0.5) : unsigned(sheet_->defaultRowHeight() * 20 + 0.5);
    unsigned flags = kRowAlwaysSet | (unsigned(std::max(0, std::min(7, level)))) |
                     (collapsed ? kRowCollapsed : 0) | (hidden ? kRowHidden : 0) |
                     (height >= 0 ? kRowCustomHeight : 0) | (fmt ? kRowFormatted : 0);
    rows_.begin(kRow, 16);
    rows_.u16(unsigned(row));
    rows_.u16(hasCells ? items_.front().col : 0);
    rows_.u16(hasCells ? items_.back().col + 1u : 0);
    // Bit 15 marks a row at the default height.
    rows_.u16(std::min(twips, 0x7FFFu) | (height >= 0 ? 0 : 0x8000u));
    rows_.u32(0);
    rows_.u16(flags);
    rows_.u16(fmt ? xf(fmt) : kFirstCellXf);
    rows_.end();
}

void SheetCellWriter::emitCells(int row) {
    size_t n = items_.size();
    for (size_t i = 0; i < n;) {
        const CellItem& c = items_[i];
        size_t j = i + 1;
        if (c.kind == CellItem::Rk || c.kind == CellItem::Blank) {
            while (j < n && items_[j].kind == c.kind && items_[j].col == items_[j - 1].col + 1) ++j;
        }
        size_t run = j - i;
        switch (c.kind) {
            case CellItem::Rk:
                if (run == 1) {
                    cells_.begin(kRk, 10);
                    cells_.u16(unsigned(row));
                    cells_.u16(c.col);
                    cells_.u16(c.xf);
                    cells_.u32(c.u);
                } else {
                    cells_.begin(kMulRk, 6 + 6 * run);
                    cells_.u16(unsigned(row));
                    cells_.u16(c.col);
                    for (size_t k = i; k < j; ++k) {
                        cells_.u16(items_[k].xf);
                        cells_.u32(items_[k].u);
                    }
                    cells_.u16(items_[j - 1].col);
                }
                cells_.end();
                break;
            case CellItem::Blank:
                if (run == 1) {
                    cells_.begin(kBlank, 6);
                    cells_.u16(unsigned(row));
                    cells_.u16(c.col);
                    cells_.u16(c.xf);
                } else {
                    cells_.begin(kMulBlank, 6 + 2 * run);
                    cells_.u16(unsigned(row));
                    cells_.u16(c.col);
                    for (size_t k = i; k < j; ++k) cells_.u16(items_[k].xf);
                    cells_.u16(items_[j - 1].col);
                }
                cells_.end();
                break;
            case CellItem::Number:
                cells_.begin(kNumber, 14);
                cells_.u16(unsigned(row));
                cells_.u16(c.col);
                cells_.u16(c.xf);
                cells_.f64(c.num);
                cells_.end();
                break;
            case CellItem::Sst:
                cells_.begin(kLabelSst, 10);
                cells_.u16(unsigned(row));
                cells_.u16(c.col);
                cells_.u16(c.xf);
                cells_.u32(c.u);
                cells_.end();
                break;
            case CellItem::Bool:
            case CellItem::Error:
                cells_.begin(kBoolErr, 8);
                cells_.u16(unsigned(row));
                cells_.u16(c.col);
                cells_.u16(c.xf);
                cells_.u8(c.u);
                cells_.u8(c.kind == CellItem::Error ? 1 : 0);
                cells_.end();
                break;
            case CellItem::Formula: {
                size_t end = formulaBuf_.size();
                for (size_t k = i + 1; k < n; ++k)
                    if (items_[k].kind == CellItem::Formula) {
                        end = items_[k].u;
                        break;
                    }
                size_t at = cellBuf_.size();
                cells_.bytes(formulaBuf_.data() + c.u, end - c.u);
                cells_.patch16(at + 4 + 4, c.xf);
                break;
            }
        }
        i = j;
    }
}

void SheetCellWriter::flushBlock() {
    w_.bytes(rowBuf_.data(), rowBuf_.size());
    w_.bytes(cellBuf_.data(), cellBuf_.size());
    rowBuf_.clear();
    cellBuf_.clear();
}

}  // namespace

bool writeCellRecords(WriteState& s, libxl::Sheet* sheet, int sheetIndex, RecordWriter& w) {
    SheetCellWriter writer(s, sheet, sheetIndex, w);
    return writer.run();
}

// ---- reading ------------------------------------------------------------------

bool CellReader::inRange(int row) const {
    const ReadRange& r = s_.range;
    if (r.firstRow >= 0 && row < r.firstRow) return false;
    if (r.lastRow >= 0 && row > r.lastRow) return false;
    return true;
}

void CellReader::putValue(int row, int col, libxl::Format* f, const Cached& v) {
    switch (v.kind) {
        case Cached::Number:
            sheet_->writeNum(row, col, v.num, f);
            break;
        case Cached::String:
            sheet_->writeStr(row, col, v.str.c_str(), f);
            break;
        case Cached::Bool:
            sheet_->writeBool(row, col, v.b, f);
            break;
        case Cached::Error:
            sheet_->writeError(row, col, libxl::ErrorType(v.error), f);
            break;
        case Cached::None:
            sheet_->writeBlank(row, col, f);
            break;
    }
}

void CellReader::putFormula(int row, int col, libxl::Format* f, const std::wstring& text, const Cached& v) {
    bool ok = false;
    switch (v.kind) {
        case Cached::Number:
            ok = sheet_->writeFormulaNum(row, col, text.c_str(), v.num, f);
            break;
        case Cached::String:
            ok = sheet_->writeFormulaStr(row, col, text.c_str(), v.str.c_str(), f);
            break;
        case Cached::Bool:
            ok = sheet_->writeFormulaBool(row, col, text.c_str(), v.b, f);
            break;
        default:
            ok = sheet_->writeFormula(row, col, text.c_str(), f);
            break;
    }
    // A formula the book refuses keeps at least its value.
    if (!ok) putValue(row, col, f, v);
}

void CellReader::flushStringFormula(const std::wstring& value) {
    awaitingString_ = false;
    Cached v;
    v.kind = Cached::String;
    v.str = value;
    if (strIsPending_)
        pending_.back().value = v;
    else
        putFormula(strRow_, strCol_, strFormat_, strText_, v);
}

bool CellReader::readFormula(const Record& r) {
    ByteReader in = r.reader();
    int row = in.u16(), col = in.u16();
    size_t xf = in.u16();
    uint8_t value[8] = {};
    if (in.has(sizeof value)) std::memcpy(value, in.here(), sizeof value);
    in.skip(sizeof value);
    uint16_t flags = in.u16();
    in.u32();
    size_t cce = in.u16();
    if (!in.ok() || !in.has(cce)) {
        s_.error = truncatedMessage(r);
        return false;
    }
    if (col >= kMaxCols || !inRange(row)) return true;
    const uint8_t* rgce = in.here();
    const uint8_t* extra = rgce + cce;
    size_t extraSize = in.remaining() - cce;

    Cached v;
    bool stringFollows = false;
    if (value[6] == 0xFF && value[7] == 0xFF) {
        switch (value[0]) {
            case 0:
                stringFollows = true;
                break;
            case 1:
                v.kind = Cached::Bool;
                v.b = value[2] != 0;
                break;
            case 2:
                v.kind = Cached::Error;
                v.error = value[2];
                break;
            case 3:
                // Written without a result for readers to recalculate, or an empty text.
                if (!(flags & kAlwaysCalc)) {
                    v.kind = Cached::String;
                }
                break;
            default:
                break;
        }
    } else {
        v.kind = Cached::Number;
        std::memcpy(&v.num, value, 8);
    }
    libxl::Format* f = s_.format(xf);
    std::wstring text;
    std::string why;
    formula::Anchor anchor;
    bool decoded = formula::decompile(rgce, cce, extra, extraSize, s_.ctx, row, col, text, why, &anchor);
    if (!decoded && anchor.present && !anchor.table) {
        pending_.push_back({row, col, f, v, anchor.row, anchor.col});
        if (stringFollows) {
            awaitingString_ = true;
            strIsPending_ = true;
        }
        return true;
    }
    if (!decoded) {
        // Tokens this reader cannot render: the cell keeps its value.
        if (stringFollows) v.kind = Cached::String;
        putValue(row, col, f, v);
        return true;
    }
    if (stringFollows) {
        awaitingString_ = true;
        strIsPending_ = false;
        strRow_ = row;
        strCol_ = col;
        strFormat_ = f;
        strText_ = std::move(text);
        return true;
    }
    putFormula(row, col, f, text, v);
    return true;
}

bool CellReader::readShared(const Record& r, bool array) {
    ByteReader in = r.reader();
    Shared sh;
    sh.rowFirst = in.u16();
    sh.rowLast = in.u16();
    sh.colFirst = in.u8();
    sh.colLast = in.u8();
    sh.array = array;
    if (array) {
        in.skip(6);  // flags, chain
    } else {
        in.skip(2);  // reserved, use count
    }
    size_t cce = in.u16();
    if (!in.ok() || !in.has(cce)) {
        s_.error = truncatedMessage(r);
        return false;
    }
    sh.rgce.assign(in.here(), in.here() + cce);
    sh.extra.assign(in.here() + cce, in.here() + in.remaining());
    shared_[{sh.rowFirst, sh.colFirst}] = std::move(sh);
    return true;
}

bool CellReader::read(const Record& r, bool& handled) {
    handled = true;
    if (awaitingString_ && r.id != kString && r.id != kShrFmla && r.id != kArray) flushStringFormula(L"");
    ByteReader in = r.reader();
    auto truncated = [&] {
        s_.error = truncatedMessage(r);
        return false;
    };
    switch (r.id) {
        case kNumber: {
            int row = in.u16(), col = in.u16();
            size_t xf = in.u16();
            double v = in.f64();
            if (!in.ok()) return truncated();
            if (col < kMaxCols && inRange(row)) sheet_->writeNum(row, col, v, s_.format(xf));
            return true;
        }
        case kRk: {
            int row = in.u16(), col = in.u16();
            size_t xf = in.u16();
            uint32_t rk = in.u32();
            if (!in.ok()) return truncated();
            if (col < kMaxCols && inRange(row)) sheet_->writeNum(row, col, decodeRk(rk), s_.format(xf));
            return true;
        }
        case kMulRk: {
            int row = in.u16(), col = in.u16();
            if (!in.ok() || in.remaining() < 2 || (in.remaining() - 2) % 6 != 0) return truncated();
            size_t count = (in.remaining() - 2) / 6;
            bool keep = inRange(row);
            for (size_t i = 0; i < count; ++i, ++col) {
                size_t xf = in.u16();
                uint32_t rk = in.u32();
                if (keep && col < kMaxCols) sheet_->writeNum(row, col, decodeRk(rk), s_.format(xf));
            }
            return true;
        }
        case kLabelSst: {
            int row = in.u16(), col = in.u16();
            size_t xf = in.u16();
            uint32_t isst = in.u32();
            if (!in.ok()) return truncated();
            if (isst >= s_.sst.size()) {
                s_.error = "string table inconsistent: cell refers to string " + std::to_string(isst) +
                           " of " + std::to_string(s_.sst.size());
                return false;
            }
            if (col < kMaxCols && inRange(row))
                sheet_->writeStr(row, col, s_.sst[isst].c_str(), s_.format(xf));
            return true;
        }
        case kLabel:
        case kRString: {  // rich text: the runs after the text are not kept
            int row = in.u16(), col = in.u16();
            size_t xf = in.u16();
            std::wstring text = in.unicodeString(false);
            if (!in.ok()) return truncated();
            if (col < kMaxCols && inRange(row)) sheet_->writeStr(row, col, text.c_str(), s_.format(xf));
            return true;
        }
        case kBoolErr: {
            int row = in.u16(), col = in.u16();
            size_t xf = in.u16();
            int v = in.u8();
            bool isError = in.u8() != 0;
            if (!in.ok()) return truncated();
            if (col >= kMaxCols || !inRange(row)) return true;
            if (isError)
                sheet_->writeError(row, col, libxl::ErrorType(v), s_.format(xf));
            else
                sheet_->writeBool(row, col, v != 0, s_.format(xf));
            return true;
        }
        case kBlank: {
            int row = in.u16(), col = in.u16();
            size_t xf = in.u16();
            if (!in.ok()) return truncated();
            if (col < kMaxCols && inRange(row)) sheet_->writeBlank(row, col, s_.format(xf));
            return true;
        }
        case kMulBlank: {
            int row = in.u16(), col = in.u16();
            if (!in.ok() || in.remaining() < 2 || in.remaining() % 2 != 0) return truncated();
            size_t count = (in.remaining() - 2) / 2;
            bool keep = inRange(row);
            for (size_t i = 0; i < count; ++i, ++col) {
                size_t xf = in.u16();
                if (keep && col < kMaxCols) sheet_->writeBlank(row, col, s_.format(xf));
            }
            return true;
        }
        case kFormula:
            return readFormula(r);
        case kString: {
            std::wstring text = in.unicodeString(false);
            if (!in.ok()) return truncated();
            if (awaitingString_) flushStringFormula(text);
            return true;
        }
        case kShrFmla:
            return readShared(r, false);
        case kArray:
            return readShared(r, true);
        default:
            handled = false;
            return true;
    }
}

bool CellReader::finish() {
    if (awaitingString_) flushStringFormula(L"");
    for (const Pending& p : pending_) {
        auto it = shared_.find({p.anchorRow, p.anchorCol});
        std::wstring text;
        std::string why;
        bool ok = false;
        if (it != shared_.end()) {
            const Shared& sh = it->second;
            bool inside =
                p.row >= sh.rowFirst && p.row <= sh.rowLast && p.col >= sh.colFirst && p.col <= sh.colLast;
            // Array formulas live in the model at their first cell; the other cells keep their values.
            bool useIt = inside && (!sh.array || (p.row == sh.rowFirst && p.col == sh.colFirst));
            if (useIt) {
                int baseRow = sh.array ? sh.rowFirst : p.row;
                int baseCol = sh.array ? sh.colFirst : p.col;
                ok = formula::decompile(sh.rgce.data(), sh.rgce.size(), sh.extra.data(), sh.extra.size(),
                                        s_.ctx, baseRow, baseCol, text, why);
            }
        }
        if (ok)
            putFormula(p.row, p.col, p.format, text, p.value);
        else
            putValue(p.row, p.col, p.format, p.value);
    }
    pending_.clear();
    return true;
}

}  // namespace kit::xls
