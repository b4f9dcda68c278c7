// Cell records on read: every cell record of the format, formulas that share
// their tokens resolved at the sheet's end.
#include "cell_records.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "formula/error_literals.h"
#include "formula/formula.h"
#include "formula/formula_check.h"
#include "model/import.h"
#include "record_ids.h"
#include "rk_number.h"

namespace kit::xls {
namespace {

// Option bit of the FORMULA record. Here it tells apart a type-3 result that readers must
// calculate from a real empty text.
constexpr uint16_t kAlwaysCalc = 0x0001;

// The row, column and format that open every cell record.
struct CellHead {
    int row, col;
    size_t xf;
};

// Each field reads as 0 past the record's end, so callers must check in.ok() before using the
// result.
CellHead readHead(ByteReader& in) {
    CellHead h;
    h.row = in.u16();
    h.col = in.u16();
    h.xf = in.u16();
    return h;
}

}  // namespace

CellReader::CellReader(ReadState& s, model::SheetImport cells, int /*sheetIndex*/) : s_(s), sheet_(cells) {}

void CellReader::putShared(int row, int col, uint32_t isst, libxl::Format* f) {
    // Brought to the size of sst whenever the two differ, which also resets every id to 0.
    if (s_.sstIds.size() != s_.sst.size()) s_.sstIds.assign(s_.sst.size(), 0);
    sheet_.writeTableStr(row, col, s_.sst[isst].c_str(), s_.sst[isst].size(), s_.sstIds[isst], f);
}

bool CellReader::keeps(int row, int col) const {
    return col < kMaxCols && inRange(row);
}

// A negative bound leaves that side open. For example, firstRow 10 with lastRow -1 keeps row 10
// and every row after it.
bool CellReader::inRange(int row) const {
    const ReadRange& r = s_.range;
    if (r.firstRow >= 0 && row < r.firstRow) return false;
    if (r.lastRow >= 0 && row > r.lastRow) return false;
    return true;
}

// Any cached type other than number, text, boolean or error is written as a blank cell that keeps
// its format.
void CellReader::putValue(int row, int col, libxl::Format* f, const Cached& v) {
    switch (v.type) {
        case libxl::CELLTYPE_NUMBER:
            sheet_.writeNum(row, col, v.number, f);
            break;
        case libxl::CELLTYPE_STRING:
            sheet_.writeStr(row, col, v.text.c_str(), f);
            break;
        case libxl::CELLTYPE_BOOLEAN:
            sheet_.writeBool(row, col, v.boolean, f);
            break;
        case libxl::CELLTYPE_ERROR:
            sheet_.writeError(row, col, libxl::ErrorType(v.error), f);
            break;
        default:
            sheet_.writeBlank(row, col, f);
            break;
    }
}

bool CellReader::putFormula(int row, int col, libxl::Format* f, const std::wstring& text, const Cached& v,
                            const model::CellRange* array) {
    // Both counters are taken before and after the write. Only the growth is charged to
    // s_.keptTexts, so a cell that adds nothing is never refused. For example, kept bytes going
    // from 500 to 540 charges 40 to keep.
    const std::uint64_t held = sheet_.keptTextBytes(), parsed = sheet_.parsedFormulaChars();
    // A formula the book refuses keeps at least its value.
    if (!sheet_.writeFormula(row, col, text, v, f, array)) putValue(row, col, f, v);
    const std::uint64_t now = sheet_.keptTextBytes(), parsedNow = sheet_.parsedFormulaChars();
    return (now == held || s_.keptTexts.keep(now - held, s_.error)) &&
           (parsedNow == parsed || s_.keptTexts.parse(parsedNow - parsed, s_.error));
}

// Decompiling a cell's tokens writes its text, or up to the limit where it
// stops: charged, so that a file whose shared formula renders long texts into
// many cells is refused for what it costs, not only for what it keeps.
bool CellReader::chargeDecompiled(bool decoded, const std::wstring& text, const std::string& why) {
    // Any failure other than an over-long formula charges nothing.
    const std::size_t written = decoded                           ? text.size()
                                : why == formula::kFormulaTooLong ? formula::kMaxFormulaChars
                                                                  : 0;
    return written == 0 || s_.keptTexts.write(written, s_.error);
}

// The flag is cleared first, so a failing write still leaves no formula waiting. A deferred cell
// is always the last entry of pending_, because it was pushed just before awaiting began.
bool CellReader::flushStringFormula(const std::wstring& value) {
    awaitingString_ = false;
    Cached v;
    v.type = libxl::CELLTYPE_STRING;
    v.text = value;
    if (!strIsPending_) return putFormula(strRow_, strCol_, strFormat_, strText_, v);
    pending_.back().value = v;
    return true;
}

bool CellReader::readFormula(const Record& r) {
    ByteReader in = r.reader();
    auto [row, col, xf] = readHead(in);
    uint8_t value[8] = {};
    // The 8 result bytes are copied only when present. A short record then fails the skip, and the
    // check below catches it.
    if (in.has(sizeof value)) std::memcpy(value, in.here(), sizeof value);
    in.skip(sizeof value);
    uint16_t flags = in.u16();
    // Field not used on read.
    in.u32();
    size_t cce = in.u16();
    if (!in.ok() || !in.has(cce)) return truncated(r);
    if (!keeps(row, col)) return true;
    const uint8_t* rgce = in.here();
    const uint8_t* extra = rgce + cce;
    size_t extraSize = in.remaining() - cce;

    Cached v;
    bool stringFollows = false;
    // 0xFFFF in the top two bytes marks a result that is not a number, with its kind in byte 0.
    // Otherwise the 8 bytes are the double itself.
    if (value[6] == 0xFF && value[7] == 0xFF) {
        switch (value[0]) {
            case 0:
                stringFollows = true;
                break;
            case 1:
                v.type = libxl::CELLTYPE_BOOLEAN;
                v.boolean = value[2] != 0;
                break;
            case 2:
                v.type = libxl::CELLTYPE_ERROR;
                v.error = value[2];
                break;
            case 3:
                // Written without a result for readers to recalculate, or an empty text.
                if (!(flags & kAlwaysCalc)) {
                    v.type = libxl::CELLTYPE_STRING;
                }
                break;
            default:
                break;
        }
    } else {
        v.type = libxl::CELLTYPE_NUMBER;
        std::memcpy(&v.number, value, 8);
    }
    libxl::Format* f = s_.format(xf);
    std::wstring text;
    std::string why;
    formula::Anchor anchor;
    // A cell whose tokens point to a shared or array formula does not decode here, but reports
    // that formula's first cell in anchor.
    bool decoded = formula::decompile(rgce, cce, extra, extraSize, s_.ctx, row, col, text, why, &anchor);
    if (!chargeDecompiled(decoded, text, why)) return false;
    // Deferred until finish, when every SHRFMLA and ARRAY of the sheet is known. A table anchor is
    // not deferred and keeps only the value.
    if (!decoded && anchor.present && !anchor.table) {
        pending_.push_back({row, col, f, v, anchor.row, anchor.col});
        // The text result is set on this pending entry when its STRING record comes.
        if (stringFollows) {
            awaitingString_ = true;
            strIsPending_ = true;
        }
        return true;
    }
    if (!decoded) {
        // Tokens this reader cannot render: the cell keeps its value.
        if (stringFollows) v.type = libxl::CELLTYPE_STRING;
        putValue(row, col, f, v);
        return true;
    }
    // The cell is written only once its STRING record brings the text.
    if (stringFollows) {
        awaitingString_ = true;
        strIsPending_ = false;
        strRow_ = row;
        strCol_ = col;
        strFormat_ = f;
        strText_ = std::move(text);
        return true;
    }
    return putFormula(row, col, f, text, v);
}

// Stored by first row and column, so a later record with the same first cell replaces the earlier
// one.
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
    if (!in.ok() || !in.has(cce)) return truncated(r);
    // Tokens and trailing data are copied out of the record for use when the sheet ends.
    sh.rgce.assign(in.here(), in.here() + cce);
    sh.extra.assign(in.here() + cce, in.here() + in.remaining());
    shared_[{sh.rowFirst, sh.colFirst}] = std::move(sh);
    return true;
}

bool CellReader::read(const Record& r, bool& handled) {
    handled = true;
    // SHRFMLA or ARRAY may come between a FORMULA and its STRING. Any other record means no text
    // came, so the waiting formula is written with an empty text.
    if (awaitingString_ && r.id != kString && r.id != kShrFmla && r.id != kArray && !flushStringFormula(L""))
        return false;
    switch (r.id) {
        case kNumber:
            return readNumber(r);
        case kRk:
            return readRk(r);
        case kMulRk:
            return readMulRk(r);
        case kLabelSst:
            return readLabelSst(r);
        case kLabel:
        case kRString:  // rich text: the runs after the text are not kept
            return readLabel(r);
        case kBoolErr:
            return readBoolErr(r);
        case kBlank:
            return readBlank(r);
        case kMulBlank:
            return readMulBlank(r);
        case kFormula:
            return readFormula(r);
        case kString:
            return readString(r);
        case kShrFmla:
            return readShared(r, false);
        case kArray:
            return readShared(r, true);
        default:
            handled = false;
            return true;
    }
}

bool CellReader::truncated(const Record& r) {
    s_.error = truncatedMessage(r);
    return false;
}

bool CellReader::readNumber(const Record& r) {
    ByteReader in = r.reader();
    auto [row, col, xf] = readHead(in);
    double v = in.f64();
    if (!in.ok()) return truncated(r);
    if (keeps(row, col)) sheet_.writeNum(row, col, v, s_.format(xf));
    return true;
}

bool CellReader::readRk(const Record& r) {
    ByteReader in = r.reader();
    auto [row, col, xf] = readHead(in);
    uint32_t rk = in.u32();
    if (!in.ok()) return truncated(r);
    if (keeps(row, col)) sheet_.writeNum(row, col, decodeRk(rk), s_.format(xf));
    return true;
}

bool CellReader::readMulRk(const Record& r) {
    ByteReader in = r.reader();
    int row = in.u16(), col = in.u16();
    // Row and first column, then one 6-byte XF and RK pair per cell, then the 2-byte last column.
    // For example, 14 bytes remaining gives (14-2)/6 = 2 cells. The trailing column is not read:
    // columns count up from the first.
    if (!in.ok() || in.remaining() < 2 || (in.remaining() - 2) % 6 != 0) return truncated(r);
    size_t count = (in.remaining() - 2) / 6;
    bool keep = inRange(row);
    for (size_t i = 0; i < count; ++i, ++col) {
        size_t xf = in.u16();
        uint32_t rk = in.u32();
        if (keep && col < kMaxCols) sheet_.writeNum(row, col, decodeRk(rk), s_.format(xf));
    }
    return true;
}

bool CellReader::readLabelSst(const Record& r) {
    ByteReader in = r.reader();
    auto [row, col, xf] = readHead(in);
    uint32_t isst = in.u32();
    if (!in.ok()) return truncated(r);
    // Checked even for cells outside the range asked for. A bad index stops the whole read.
    if (isst >= s_.sst.size()) {
        s_.error = "string table inconsistent: cell refers to string " + std::to_string(isst) + " of " +
                   std::to_string(s_.sst.size());
        return false;
    }
    if (keeps(row, col)) putShared(row, col, isst, s_.format(xf));
    return true;
}

bool CellReader::readLabel(const Record& r) {
    ByteReader in = r.reader();
    auto [row, col, xf] = readHead(in);
    std::wstring text = in.unicodeString(false);
    if (!in.ok()) return truncated(r);
    if (keeps(row, col)) sheet_.writeStr(row, col, text.c_str(), s_.format(xf));
    return true;
}

bool CellReader::readBoolErr(const Record& r) {
    ByteReader in = r.reader();
    auto [row, col, xf] = readHead(in);
    // The value byte comes first, then the flag that tells an error from a boolean.
    int v = in.u8();
    bool isError = in.u8() != 0;
    if (!in.ok()) return truncated(r);
    if (!keeps(row, col)) return true;
    if (isError) {
        // A code the format does not define is kept as #N/A, as the xlsx
        // reader keeps an error text it does not know: the cell stays.
        const libxl::ErrorType error = kit::formula::errorText(v) ? libxl::ErrorType(v) : libxl::ERRORTYPE_NA;
        sheet_.writeError(row, col, error, s_.format(xf));
    } else
        sheet_.writeBool(row, col, v != 0, s_.format(xf));
    return true;
}

bool CellReader::readBlank(const Record& r) {
    ByteReader in = r.reader();
    auto [row, col, xf] = readHead(in);
    if (!in.ok()) return truncated(r);
    if (keeps(row, col)) sheet_.writeBlank(row, col, s_.format(xf));
    return true;
}

bool CellReader::readMulBlank(const Record& r) {
    ByteReader in = r.reader();
    int row = in.u16(), col = in.u16();
    // Each cell takes a 2-byte XF, followed by the 2-byte last column. For example, 8 bytes
    // remaining gives (8-2)/2 = 3 cells.
    if (!in.ok() || in.remaining() < 2 || in.remaining() % 2 != 0) return truncated(r);
    size_t count = (in.remaining() - 2) / 2;
    bool keep = inRange(row);
    for (size_t i = 0; i < count; ++i, ++col) {
        size_t xf = in.u16();
        if (keep && col < kMaxCols) sheet_.writeBlank(row, col, s_.format(xf));
    }
    return true;
}

bool CellReader::readString(const Record& r) {
    ByteReader in = r.reader();
    std::wstring text = in.unicodeString(false);
    if (!in.ok()) return truncated(r);
    // A STRING record with no formula waiting is ignored.
    return !awaitingString_ || flushStringFormula(text);
}

bool CellReader::finish() {
    // A formula still waiting for its text at the sheet's end gets an empty text.
    if (awaitingString_ && !flushStringFormula(L"")) return false;
    for (const Pending& p : pending_) {
        // Found by the anchor cell that the cell's tokens named. No SHRFMLA or ARRAY there leaves
        // the cell with its value.
        auto it = shared_.find({p.anchorRow, p.anchorCol});
        std::wstring text;
        std::string why;
        bool ok = false;
        std::optional<model::CellRange> array;
        if (it != shared_.end()) {
            const Shared& sh = it->second;
            bool inside =
                p.row >= sh.rowFirst && p.row <= sh.rowLast && p.col >= sh.colFirst && p.col <= sh.colLast;
            // Array formulas live in the model at their first cell; the other cells keep their values.
            bool useIt = inside && (!sh.array || (p.row == sh.rowFirst && p.col == sh.colFirst));
            if (useIt) {
                // A shared formula decodes relative to each cell of its range, so its references
                // shift per cell. An array formula decodes relative to its first cell.
                int baseRow = sh.array ? sh.rowFirst : p.row;
                int baseCol = sh.array ? sh.colFirst : p.col;
                ok = formula::decompile(sh.rgce.data(), sh.rgce.size(), sh.extra.data(), sh.extra.size(),
                                        s_.ctx, baseRow, baseCol, text, why);
                if (!chargeDecompiled(ok, text, why)) return false;
                if (sh.array) array = model::CellRange{sh.rowFirst, sh.rowLast, sh.colFirst, sh.colLast};
            }
        }
        // Reached when the anchor is unknown, the cell lies outside the range, the cell is not the
        // first of an array, or decoding failed.
        if (!ok)
            putValue(p.row, p.col, p.format, p.value);
        else if (!putFormula(p.row, p.col, p.format, text, p.value, array ? &*array : nullptr))
            return false;
    }
    // Emptied so that a second call resolves nothing twice.
    pending_.clear();
    return true;
}

}  // namespace kit::xls
