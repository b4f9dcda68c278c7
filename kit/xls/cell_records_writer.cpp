// Cell records on write: ROW blocks of 32 rows, each followed by the cells of
// its rows. The sheet is walked through the model's export view (one pass per
// row, formats resolved once per format index, texts found by their pool id);
// formula cells, rare, through the sheet's interface but for their text.
#include <algorithm>
#include <cstring>

#include "array_formula_records.h"
#include "cell_records.h"
#include "formula/formula.h"
#include "model/export.h"
#include "model/left_out.h"
#include "record_buffer.h"
#include "record_ids.h"
#include "rk_number.h"

namespace kit::xls {
namespace {

constexpr uint16_t kAlwaysCalc = 0x0001;
constexpr uint16_t kRowCustomHeight = 0x0040, kRowHidden = 0x0020, kRowCollapsed = 0x0010,
                   kRowFormatted = 0x0080, kRowAlwaysSet = 0x0100;
// Rows of one ROW block.
constexpr int kBlockBits = 5;
constexpr size_t kRowRecordBytes = 20;
// No cell takes more bytes than a NUMBER record (a run of RK or blank cells takes less per cell).
constexpr size_t kMaxCellBytes = 18;

struct CellItem {
    enum Kind : uint8_t { Rk, Number, Sst, Bool, Error, Blank, Formula } kind;
    uint16_t col;
    uint16_t xf;
    uint32_t u;      // rk, sst index, bool/error value, or offset into the formula buffer
    uint32_t bytes;  // a formula's bytes in the formula buffer
    double num;
};

class SheetCellWriter {
public:
    SheetCellWriter(WriteState& s, const model::SheetExport& cells, int index, RecordWriter& w)
        : s_(s),
          view_(cells),
          sheet_(&cells.sheet()),
          index_(index),
          w_(w),
          cursor_(cells.cells()),
          arrays_(cells.arrayFormulas()) {}

    bool run();

private:
    int nextCellRow() { return cursor_.nextRow() ? cursor_.row() : -1; }
    bool collectRow(int row, bool hasCells);
    // The cells of the current row's held array formulas that the book does
    // not have, so that every cell of a range refers to its formula.
    bool addMissingArrayCells(int row);
    // One cell through the interface (a formula cell); false with skip set for an empty cell.
    bool collectCell(int row, int col, CellItem& item, bool& skip);
    bool addFormula(int row, int col, CellItem& item, libxl::Format*& fmt, bool& stored);
    // A cell of an array formula's range after its first: PtgExp and the cell's value.
    bool addArrayMember(int row, int col, const ArrayCover::Array& array, libxl::Format* fmt);
    // The cached value of a FORMULA record for the cell's value (a formula's
    // result or a plain value); hasString when a STRING record follows with text_.
    void cachedValue(int row, int col, uint8_t (&value)[8], bool& hasString, bool& calc);
    // The cell's FORMULA record (then an ARRAY record when array is given,
    // then the STRING of a text result) into formulaBuf_, recorded in item.
    bool putFormula(int row, int col, CellItem& item, const uint8_t (&value)[8], bool calc, bool hasString,
                    const std::vector<uint8_t>& rgce, const std::vector<uint8_t>& extra,
                    const ArrayCover::Array* array, const formula::CompileResult* compiled);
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
    uint16_t xfOfIndex(model::FormatIndex index);

    WriteState& s_;
    const model::SheetExport& view_;
    libxl::Sheet* sheet_;  // settings and formula cells
    int index_;
    RecordWriter& w_;
    model::RowCursor cursor_;
    ArrayCover arrays_;
    std::vector<uint16_t> xfByIndex_;  // XF of each format index met, kUnknownXf before
    static constexpr uint16_t kUnknownXf = 0xFFFF;
    RecordBuffer rows_, cells_;
    std::vector<CellItem> items_;
    std::vector<uint8_t> formulaBuf_;
    const libxl::Format* lastFormat_ = reinterpret_cast<const libxl::Format*>(-1);
    uint16_t lastXf_ = kFirstCellXf;
    std::u16string text_;
    std::wstring formulaText_;  // a formula's text where it must be widened, reused
};

bool SheetCellWriter::run() {
    int cellRow = nextCellRow();
    int infoRow = sheet_->nextRowInfo(-1);
    int arrayRow = arrays_.nextRow(-1);
    int block = -1;
    while (cellRow >= 0 || infoRow >= 0 || arrayRow >= 0) {
        int row = kMaxRows;
        for (int next : {cellRow, infoRow, arrayRow})
            if (next >= 0) row = std::min(row, next);
        if (row >= kMaxRows) break;
        if ((row >> kBlockBits) != block) {
            flushBlock();
            block = row >> kBlockBits;
        }
        bool hasCells = row == cellRow;
        items_.clear();
        formulaBuf_.clear();
        arrays_.startRow(row);
        if (!collectRow(row, hasCells) || !addMissingArrayCells(row)) return false;
        emitRowRecord(row, !items_.empty());
        emitCells(row);
        if (row == cellRow) cellRow = nextCellRow();
        if (row == infoRow) infoRow = sheet_->nextRowInfo(row);
        arrayRow = arrays_.nextRow(row);
    }
    flushBlock();
    if (!rows_.fault().empty() || !cells_.fault().empty()) {
        s_.error = !rows_.fault().empty() ? rows_.fault() : cells_.fault();
        return false;
    }
    return true;
}

uint16_t SheetCellWriter::xfOfIndex(model::FormatIndex index) {
    if (index == model::kNoFormat) return kFirstCellXf;
    if (index < xfByIndex_.size() && xfByIndex_[index] != kUnknownXf) return xfByIndex_[index];
    const libxl::Format* format = view_.format(index);
    if (!format) return kFirstCellXf;  // not a format of the book: nothing to remember
    if (index >= xfByIndex_.size()) xfByIndex_.resize(size_t(index) + 1, kUnknownXf);
    return xfByIndex_[index] = s_.xfIndex(format);
}

bool SheetCellWriter::collectRow(int row, bool hasCells) {
    while (const model::Cell* cell = hasCells ? cursor_.nextCell() : nullptr) {
        if (cell->col >= kMaxCols) break;
        if (const ArrayCover::Array* array = arrays_.heldAt(cell->col)) {
            if (!addArrayMember(row, cell->col, *array, sheet_->cellFormat(row, cell->col))) return false;
            continue;
        }
        CellItem item{CellItem::Blank, cell->col, 0, 0, 0, 0};
        switch (cell->kind) {
            case model::CellKind::Number:
                item.num = cell->number;
                item.kind = encodeRk(item.num, item.u) ? CellItem::Rk : CellItem::Number;
                break;
            case model::CellKind::String:
                item.kind = CellItem::Sst;
                item.u = s_.sst.add(cell->id, view_.textData(cell->id));
                break;
            case model::CellKind::Boolean:
                item.kind = CellItem::Bool;
                item.u = cell->small ? 1 : 0;
                break;
            case model::CellKind::Error:
                item.kind = CellItem::Error;
                item.u = cell->small;
                break;
            case model::CellKind::Blank:
                break;
            case model::CellKind::Formula: {  // rare: the interface knows formulas
                bool skip = false;
                if (!collectCell(row, cell->col, item, skip)) return false;
                if (!skip) items_.push_back(item);
                continue;
            }
        }
        item.xf = xfOfIndex(cell->format);
        items_.push_back(item);
    }
    return true;
}

bool SheetCellWriter::addMissingArrayCells(int row) {
    if (arrays_.held().empty()) return true;
    const size_t present = items_.size();
    auto has = [&](int col) {
        auto end = items_.begin() + std::ptrdiff_t(present);
        auto at =
            std::lower_bound(items_.begin(), end, col, [](const CellItem& c, int k) { return c.col < k; });
        return at != end && at->col == col;
    };
    for (const ArrayCover::Array* array : arrays_.held()) {
        for (int col = array->range.colFirst; col <= array->range.colLast; ++col) {
            if (!has(col) && !addArrayMember(row, col, *array, nullptr)) return false;
        }
    }
    if (items_.size() > present)
        std::stable_sort(items_.begin(), items_.end(),
                         [](const CellItem& a, const CellItem& b) { return a.col < b.col; });
    return true;
}

bool SheetCellWriter::collectCell(int row, int col, CellItem& item, bool& skip) {
    libxl::Format* fmt = nullptr;
    bool stored = false;
    if (sheet_->isFormula(row, col) && !addFormula(row, col, item, fmt, stored)) return false;
    if (!stored && !collectValue(row, col, item, fmt)) {
        skip = true;
        return true;
    }
    item.xf = xf(fmt);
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

// Compiles the formula and stores its FORMULA (and ARRAY, STRING) records in formulaBuf_.
bool SheetCellWriter::addFormula(int row, int col, CellItem& item, libxl::Format*& fmt, bool& stored) {
    fmt = sheet_->cellFormat(row, col);
    // Read through the export view: the text readFormula handed out stays valid.
    const wchar_t* text = view_.formulaText(row, col, formulaText_);
    const std::wstring formulaText = text ? text : L"";
    ArrayCover::Array* array = arrays_.anchoredAt(row, col);
    formula::CompileResult compiled;
    std::string why;
    // A formula the format cannot hold (functions it does not know, tables,
    // other books, beyond its rows or columns, longer than it allows) keeps
    // its last result as a plain value, or without one a blank cell; the save
    // says which and never fails for it.
    if (!formula::compile(formulaText, s_.ctx, array ? formula::Kind::Array : formula::Kind::Cell, index_,
                          compiled, why)) {
        if (array) arrays_.settle(*array, false);
        model::LeftOut& leftOut =
            sheet_->cellType(row, col) == libxl::CELLTYPE_BLANK ? s_.formulasBlank : s_.formulaValues;
        leftOut.add(model::cellName(sheet_->name(), row, col), why);
        return true;
    }
    uint8_t value[8];
    bool hasString = false, calc = compiled.isVolatile;
    cachedValue(row, col, value, hasString, calc);
    stored = true;
    if (!array)
        return putFormula(row, col, item, value, calc, hasString, compiled.rgce, compiled.extra, nullptr,
                          nullptr);
    arrays_.settle(*array, true);
    return putFormula(row, col, item, value, calc, hasString, expTokens(row, col), {}, array, &compiled);
}

bool SheetCellWriter::addArrayMember(int row, int col, const ArrayCover::Array& array, libxl::Format* fmt) {
    CellItem item{CellItem::Formula, uint16_t(col), xf(fmt), 0, 0, 0};
    uint8_t value[8];
    bool hasString = false, calc = false;
    cachedValue(row, col, value, hasString, calc);
    if (!putFormula(row, col, item, value, false, hasString,
                    expTokens(array.range.rowFirst, array.range.colFirst), {}, nullptr, nullptr))
        return false;
    items_.push_back(item);
    return true;
}

void SheetCellWriter::cachedValue(int row, int col, uint8_t (&value)[8], bool& hasString, bool& calc) {
    static const uint8_t kNoValue[8] = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    std::memcpy(value, kNoValue, 8);
    hasString = false;
    switch (sheet_->cellType(row, col)) {
        case libxl::CELLTYPE_NUMBER: {
            double v = sheet_->readNum(row, col);
            std::memcpy(value, &v, 8);
            break;
        }
        case libxl::CELLTYPE_STRING: {
            const wchar_t* v = sheet_->readStr(row, col);
            text_ = toUtf16(v, 32767);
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
}

bool SheetCellWriter::putFormula(int row, int col, CellItem& item, const uint8_t (&value)[8], bool calc,
                                 bool hasString, const std::vector<uint8_t>& rgce,
                                 const std::vector<uint8_t>& extra, const ArrayCover::Array* array,
                                 const formula::CompileResult* compiled) {
    item.kind = CellItem::Formula;
    item.u = uint32_t(formulaBuf_.size());
    RecordWriter fw(formulaBuf_);
    fw.begin(kFormula, 22 + rgce.size() + extra.size());
    fw.u16(unsigned(row));
    fw.u16(unsigned(col));
    fw.u16(0);  // XF, patched when the cell is emitted
    fw.bytes(value, 8);
    fw.u16(calc ? kAlwaysCalc : 0);
    fw.u32(0);
    fw.u16(unsigned(rgce.size()));
    fw.bytes(rgce.data(), rgce.size());
    fw.bytes(extra.data(), extra.size());
    fw.end();
    if (array && compiled) putArrayRecord(fw, array->range, *compiled);
    if (hasString) putStringRecord(fw, kString, text_);
    if (!fw.fault().empty()) {
        s_.error = "formula of " + model::cellName(sheet_->name(), row, col) + ": " + fw.fault();
        return false;
    }
    item.bytes = uint32_t(formulaBuf_.size() - item.u);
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
    using B = RecordBuffer;
    uint8_t* p = rows_.open(rows_.room(kRowRecordBytes), kRow, 16);
    p = B::put16(p, unsigned(row));
    p = B::put16(p, hasCells ? items_.front().col : 0);
    p = B::put16(p, hasCells ? items_.back().col + 1u : 0);
    // A row at the default height carries that height without the custom-height
    // flag, as Excel writes it; readers that take the whole field as the height
    // would read bit 15 set as a row over 1,600 points high.
    p = B::put16(p, std::min(twips, 0x7FFFu));
    p = B::put32(p, 0);
    p = B::put16(p, flags);
    p = B::put16(p, fmt ? xf(fmt) : kFirstCellXf);
    rows_.close(p);
    rows_.commit(p);
}

void SheetCellWriter::emitCells(int row) {
    using B = RecordBuffer;
    const size_t n = items_.size();
    if (n == 0) return;
    // Room for the whole row at once: the cells, and formulas with their bytes.
    uint8_t* p = cells_.room(n * kMaxCellBytes + formulaBuf_.size());
    // A single cell's record opens with its row, column and XF.
    auto openCell = [&](uint16_t id, size_t length, const CellItem& cell) {
        p = cells_.open(p, id, length);
        p = B::put16(p, unsigned(row));
        p = B::put16(p, cell.col);
        p = B::put16(p, cell.xf);
    };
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
                    openCell(kRk, 10, c);
                    p = B::put32(p, c.u);
                } else {
                    p = cells_.open(p, kMulRk, 6 + 6 * run);
                    p = B::put16(p, unsigned(row));
                    p = B::put16(p, c.col);
                    for (size_t k = i; k < j; ++k) {
                        p = B::put16(p, items_[k].xf);
                        p = B::put32(p, items_[k].u);
                    }
                    p = B::put16(p, items_[j - 1].col);
                }
                cells_.close(p);
                break;
            case CellItem::Blank:
                if (run == 1) {
                    openCell(kBlank, 6, c);
                } else {
                    p = cells_.open(p, kMulBlank, 6 + 2 * run);
                    p = B::put16(p, unsigned(row));
                    p = B::put16(p, c.col);
                    for (size_t k = i; k < j; ++k) p = B::put16(p, items_[k].xf);
                    p = B::put16(p, items_[j - 1].col);
                }
                cells_.close(p);
                break;
            case CellItem::Number:
                openCell(kNumber, 14, c);
                p = B::putDouble(p, c.num);
                cells_.close(p);
                break;
            case CellItem::Sst:
                openCell(kLabelSst, 10, c);
                p = B::put32(p, c.u);
                cells_.close(p);
                break;
            case CellItem::Bool:
            case CellItem::Error:
                openCell(kBoolErr, 8, c);
                p = B::put8(p, c.u);
                p = B::put8(p, c.kind == CellItem::Error ? 1 : 0);
                cells_.close(p);
                break;
            case CellItem::Formula: {
                uint8_t* record = p;
                p = B::putBytes(p, formulaBuf_.data() + c.u, c.bytes);
                B::put16(record + 4 + 4, c.xf);  // after the header, row and column
                break;
            }
        }
        i = j;
    }
    cells_.commit(p);
}

void SheetCellWriter::flushBlock() {
    if (rows_.size()) w_.bytes(rows_.data(), rows_.size());
    if (cells_.size()) w_.bytes(cells_.data(), cells_.size());
    rows_.clear();
    cells_.clear();
}

}  // namespace

bool writeCellRecords(WriteState& s, const model::SheetExport& cells, int sheetIndex, RecordWriter& w) {
    SheetCellWriter writer(s, cells, sheetIndex, w);
    return writer.run();
}

}  // namespace kit::xls
