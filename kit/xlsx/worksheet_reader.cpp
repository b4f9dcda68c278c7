/*
 * Reads a worksheet part as a stream of XML events into a sheet. WorksheetHandler receives element
 * starts, element ends and character data from parseBulkXmlPart, plus whole plain cells that the
 * scanner reads at once. Flags track where it is: in a cell, value, formula, inline text, header
 * or footer. On the end of each c, it expands a shared formula, credits and charges the texts
 * against the zip reader's limits, and writes the value into a model::SheetImport. Column
 * settings, header and footer are only gathered during parsing, so finish must run after the parse
 * succeeds.
 */
#include "worksheet_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "../formula/formula.h"
#include "cell_ref.h"
#include "iso_date.h"
#include "model/column_load.h"
#include "model/import.h"
#include "shared_formulas.h"
#include "sheet_protection.h"
#include "style_names.h"
#include "styles_reader.h"
#include "text/utf.h"
#include "xml_reader.h"
#include "xml_scanner.h"

namespace kit::xlsx {
namespace {

// Widths and heights read from the file are clamped to these caps, not rejected.
constexpr double kMaxColWidth = 255, kMaxRowHeight = 409;
constexpr std::size_t kMaxTextLength = kMaxContentTextChars;

enum class ValueType { Number, Shared, FormulaString, Inline, Boolean, Error, Date };

// Only the first letter decides, plus the second letter after s. "s" is Shared, "str" is
// FormulaString, "inlineStr" is Inline, and "b", "e", "d" are their own types. Anything else,
// including an empty t, is Number.
ValueType valueTypeOf(std::string_view t) {
    if (t.empty()) return ValueType::Number;
    switch (t[0]) {
        case 's':
            return t.size() > 1 && t[1] == 't' ? ValueType::FormulaString : ValueType::Shared;  // "str" / "s"
        case 'i':
            return ValueType::Inline;
        case 'b':
            return ValueType::Boolean;
        case 'e':
            return ValueType::Error;
        case 'd':
            return ValueType::Date;
        default:
            return ValueType::Number;
    }
}

// Plain decimals of up to 15 digits, as most cells hold: the digits and the
// power of ten are both exact doubles, so one division rounds correctly,
// exactly as the general conversion would.
bool parsePlainDecimal(const char* p, const char* end, double& out) {
    static const double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    bool negative = p < end && *p == '-';
    if (negative) ++p;
    // At most 16 characters may follow the sign: 15 digits and one point. Anything longer goes to
    // the general conversion.
    if (p == end || end - p > 16) return false;
    std::int64_t digits = 0;
    int count = 0, fraction = -1;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + (*p - '0');
            ++count;
            // fraction counts the digits after the point. It stays -1 while no point has been
            // seen.
            if (fraction >= 0) ++fraction;
        } else if (*p == '.' && fraction < 0 && count > 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    // A trailing point (fraction 0) or more than 15 digits falls back. For example, "-12.50" gives
    // digits 1250 and fraction 2, so 1250 / 100 = 12.5, which is then negated.
    if (count == 0 || count > 15 || fraction == 0) return false;
    double value = static_cast<double>(digits);
    if (fraction > 0) value /= kPowers[fraction];
    out = negative ? -value : value;
    return true;
}

// For a number from_chars found out of range: whether it is too small rather than
// too large, from the place of its first significant digit and its exponent.
bool belowSmallestDouble(const char* p, const char* end) {
    // Both digit counts and the exponent stop growing here, so long inputs cannot overflow.
    constexpr long long kCap = 1000000;  // far beyond any double's range either way
    if (p < end && (*p == '-' || *p == '+')) ++p;
    long long integerDigits = 0, leadingFractionZeros = 0;
    bool significant = false, afterPoint = false;
    // Leading integer zeros are skipped without counting. Fraction digits after the first
    // significant one do not change place.
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            afterPoint = true;
        } else if (significant || *p != '0') {
            significant = true;
            if (!afterPoint && integerDigits < kCap) ++integerDigits;
        } else if (afterPoint && leadingFractionZeros < kCap) {
            ++leadingFractionZeros;
        }
    }
    // The value lies in [10^(place - 1), 10^place) before the exponent.
    long long place = integerDigits > 0 ? integerDigits : -leadingFractionZeros;
    long long exponent = 0;
    bool negative = false;
    if (p < end) {
        ++p;
        if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            if (exponent < kCap) exponent = exponent * 10 + (*p - '0');
    }
    // "1e-400" gives 1 - 400 < 0, so it is too small. "1e400" gives 401, so it is too large.
    return place + (negative ? -exponent : exponent) < 0;
}

bool parseDouble(std::string_view text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
    // from_chars takes no leading plus, so it is stripped here. A second sign after it then fails.
    if (begin < end && *begin == '+') ++begin;
    if (parsePlainDecimal(begin, end, out)) return true;
    auto res = std::from_chars(begin, end, out);
    // An underflow becomes a zero with the input's sign. An overflow stays a failure.
    if (res.ec == std::errc::result_out_of_range && res.ptr == end && belowSmallestDouble(begin, end)) {
        out = begin < end && *begin == '-' ? -0.0 : 0.0;  // as other readers round it
        return true;
    }
    // Text that from_chars reads as infinity or NaN is refused by the isfinite check.
    return res.ec == std::errc() && res.ptr == end && std::isfinite(out);
}

// Decimal integers as attributes carry them; false for anything else or more than 18 digits.
bool parseInt(std::string_view text, long& out) {
    std::size_t i = 0;
    bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) ++i;
    long value = 0;
    int digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        // A 19th digit makes the parse fail.
        if (digits == 18) return false;
        value = value * 10 + (text[i] - '0');
    }
    // No digits (as in "" or "-") or trailing text (as in "12px") fails. "+7" gives 7.
    if (digits == 0 || i != text.size()) return false;
    out = negative ? -value : value;
    return true;
}
bool parseInt(const char* text, long& out) {
    return text && parseInt(std::string_view(text), out);
}

// The range of an array formula at (row, col): its ref, which starts there;
// the cell alone without one or for one that starts elsewhere.
model::CellRange arrayRangeAt(const char* ref, int row, int col) {
    int r1, r2, c1, c2;
    // For example, ref "B2:C4" at row 1, column 1 gives rows 1 to 3 and columns 1 to 2; "C4:B2"
    // gives the same. A ref whose top left is elsewhere gives the single cell.
    if (!ref || !parseRangeRef(ref, r1, r2, c1, c2) || std::min(r1, r2) != row || std::min(c1, c2) != col)
        return {row, row, col, col};
    return {row, std::max(r1, r2), col, std::max(c1, c2)};
}

// One object serves as both the event handler and the cell sink, so both paths share the position,
// flags and buffers below.
class WorksheetHandler : public XmlHandler, public CellSink {
public:
    WorksheetHandler(ZipReader& zip, const WorksheetInput& in)
        : zip_(zip), in_(in), cells_(in.sheet), sheet_(cells_.sheet()) {}

    // Relationship ids found while parsing. readWorksheet copies them out after finish.
    WorksheetLinks links;

    void startElement(std::string_view name, const char** attrs) override {
        if (name.empty()) return;  // "x:" has no local name
        // The first letter sorts the frequent elements (c, v, f, is, t, row) before any full
        // comparison.
        switch (name[0]) {
            case 'c':
                if (name == "c") return startCell(attrs);
                if (name == "col") return column(attrs);
                // brk elements inside colBreaks become column breaks. endElement resets the mode.
                if (name == "colBreaks") breaks_ = Breaks::Cols;
                return;
            case 'v':
                // A v outside a cell is ignored. Inside one, the value buffer and its spelled
                // length start afresh.
                if (name == "v" && inCell_) {
                    inValue_ = true;
                    hasValue_ = true;
                    value_.clear();
                    valueSpelled_ = 0;
                }
                return;
            case 'f':
                if (name == "f" && inCell_) return startFormula(attrs);
                return;
            case 'i':
                if (name == "is" && inCell_) {
                    inInline_ = true;
                    hasValue_ = true;
                    value_.clear();
                    valueSpelled_ = 0;
                }
                return;
            case 't':
                // Text inside a phonetic run (rPh, counted by phonetic_) is left out of the inline
                // value.
                if (name == "t" && inInline_ && phonetic_ == 0) inText_ = true;
                return;
            case 'r':
                if (name == "row") return startRow(attrs);
                // phonetic_ is a nesting depth, incremented here and decremented on the end of
                // rPh.
                if (name == "rPh") ++phonetic_;
                if (name == "rowBreaks") breaks_ = Breaks::Rows;
                return;
            default:
                break;
        }
        if (name == "sheetFormatPr") return sheetFormat(attrs);
        if (name == "brk") return pageBreak(attrs);
        if (name == "outlinePr") return outline(attrs);
        if (name == "sheetView") return sheetView(attrs);
        if (name == "pane") return pane(attrs);
        if (name == "sheetProtection") return protection(attrs);
        if (name == "mergeCell") return mergeCell(attrs);
        if (name == "printOptions") return printOptions(attrs);
        if (name == "pageMargins") return pageMargins(attrs);
        if (name == "pageSetup") return pageSetup(attrs);
        // Header and footer share one buffer. endElement decodes it into header_ or footer_ by the
        // closing name.
        if (name == "oddHeader" || name == "oddFooter") {
            inHeaderFooter_ = true;
            headerFooterText_.clear();
            return;
        }
        if (name == "drawing") {
            if (const char* id = attrOf(attrs, "id")) links.drawingRelId = id;
            return;
        }
        if (name == "legacyDrawing") {
            if (const char* id = attrOf(attrs, "id")) links.vmlRelId = id;
            return;
        }
    }

    void endElement(std::string_view name) override {
        if (name == "c") {
            // The cell is committed only when startCell opened it. The scanner path commits by
            // itself.
            if (inCell_) commitCell(value_);
            inCell_ = false;
        } else if (name == "v") {
            inValue_ = false;
        } else if (name == "f") {
            inFormula_ = false;
        } else if (name == "t") {
            inText_ = false;
        } else if (name == "is") {
            inInline_ = false;
        } else if (name == "rPh") {
            --phonetic_;
        } else if (name == "sheetView") {
            // views_ counts finished sheetView elements, so only the first view's settings and
            // pane are applied.
            ++views_;
        } else if (name == "rowBreaks" || name == "colBreaks") {
            breaks_ = Breaks::None;
        } else if (name == "oddHeader") {
            header_ = decodedText(headerFooterText_);
            inHeaderFooter_ = false;
        } else if (name == "oddFooter") {
            footer_ = decodedText(headerFooterText_);
            inHeaderFooter_ = false;
        }
    }

    // spelled is the number of source bytes behind s. It is summed for the content credit.
    void characters(const char* s, int len, std::size_t spelled) override {
        if (inValue_ || inText_) {
            value_.append(s, len);
            valueSpelled_ += spelled;
        } else if (inFormula_) {
            formula_.append(s, len);
            formulaSpelled_ += spelled;
        } else if (inHeaderFooter_) {
            headerFooterText_.append(s, len);
        }
    }

    // Settings that arrive in pieces are applied once the part is read.
    void finish() {
        // The column settings gathered in columns_ reach the sheet here in one step.
        columns_.applyTo(sheet_);
        // The header is set when it has text or a margin was read. A missing margin keeps the
        // sheet's current one.
        if (!header_.empty() || headerMargin_ >= 0)
            sheet_.setHeader(header_.c_str(), headerMargin_ >= 0 ? headerMargin_ : sheet_.headerMargin());
        if (!footer_.empty() || footerMargin_ >= 0)
            sheet_.setFooter(footer_.c_str(), footerMargin_ >= 0 ? footerMargin_ : sheet_.footerMargin());
    }

private:
    enum class Breaks { None, Rows, Cols };

    // A negative bound means open on that side.
    bool rowWanted(int row) const {
        return (in_.firstRow < 0 || row >= in_.firstRow) && (in_.lastRow < 0 || row <= in_.lastRow);
    }

    // The index is a position in the styles' format list. Negative or past the end gives no
    // format.
    libxl::Format* formatAt(long index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= in_.formats.size()) return nullptr;
        return in_.formats[index];
    }
    libxl::Format* formatAt(const char* s) const {
        long index = -1;
        return s && parseInt(s, index) ? formatAt(index) : nullptr;
    }

    void startRow(const char** attrs) {
        long r = 0;
        if (const char* ref = attrOf(attrs, "r")) {
            // Digits only, as in a cell reference: a sign is no part of a row number.
            if (*ref == '+' || !parseInt(ref, r) || r < 1 || r > kMaxRows) {
                fault = std::string("row number out of range (\"") + ref + "\")";
                return;
            }
            row_ = static_cast<int>(r - 1);
        } else {
            // A row without r is the row after the last one.
            if (row_ + 1 >= kMaxRows) {
                fault = "too many rows";
                return;
            }
            ++row_;
        }
        // col_ is reset so that cells without a reference start at column 0 through ++col_.
        col_ = -1;
        // Rows outside the wanted range still move row_, but their settings are not applied.
        if (!rowWanted(row_)) return;
        // A height is the row's height whether or not marked custom (that only
        // says a person set it). One not set by a person at the book's default,
        // or at the part's own (as LibreOffice writes on every row), is the
        // height of any row and adds nothing.
        double height = -1;
        if (const char* ht = attrOf(attrs, "ht")) {
            height = std::atof(ht);
            // NaN and negative heights become -1, meaning unset.
            if (!(height >= 0)) height = -1;
            if (height > kMaxRowHeight) height = kMaxRowHeight;
            // For example, ht="15" without customHeight on a sheet whose default row height is 15
            // adds nothing.
            if ((height == sheet_.defaultRowHeight() || height == partRowHeight_) &&
                !xmlBool(attrOf(attrs, "customHeight"), false))
                height = -1;
        }
        // The row's style applies only when customFormat is set.
        libxl::Format* format =
            xmlBool(attrOf(attrs, "customFormat"), false) ? formatAt(attrOf(attrs, "s")) : nullptr;
        bool hidden = xmlBool(attrOf(attrs, "hidden"), false);
        if (height >= 0 || format || hidden) sheet_.setRow(row_, height, format, hidden);
        long level = 0;
        // A missing or malformed outlineLevel leaves the level at 0.
        parseInt(attrOf(attrs, "outlineLevel"), level);
        bool collapsed = xmlBool(attrOf(attrs, "collapsed"), false);
        // Levels 1 to 7 are kept. A collapsed row with no valid level gets level 0.
        if ((level > 0 && level <= 7) || collapsed)
            sheet_.setRowOutlineLevel(row_, level > 0 && level <= 7 ? static_cast<int>(level) : 0, collapsed);
    }

    // A plain cell read whole by the scanner; the same steps as its events.
    bool cell(const ScannedCell& c) override {
        // Returns false while any tracked element is open, so a scanned cell never lands inside
        // another one.
        if (inCell_ || inValue_ || inFormula_ || inInline_ || inText_ || inHeaderFooter_) return false;
        inCell_ = true;
        hasValue_ = hasFormula_ = false;
        type_ = c.hasType ? valueTypeOf(c.type) : ValueType::Number;
        // A missing or malformed s means no style.
        if (!c.hasStyle || !parseInt(c.style, style_)) style_ = -1;
        placeCell(c.hasRef ? &c.ref : nullptr);
        // After a placement fault the cell is not committed, yet true reports it as taken.
        if (!fault.empty()) return true;
        hasValue_ = c.hasValue;
        valueSpelled_ = c.value.size();  // the shortcut takes values that need no decoding
        commitCell(c.value);
        inCell_ = false;
        return true;
    }

    void startCell(const char** attrs) {
        inCell_ = true;
        hasValue_ = hasFormula_ = false;
        type_ = ValueType::Number;
        style_ = -1;
        const char* ref = nullptr;
        // Attribute names are compared by local name, so prefixed attributes match too.
        for (const char** a = attrs; a[0]; a += 2) {
            std::string_view n = localName(a[0]);
            if (n == "r")
                ref = a[1];
            else if (n == "s" && !parseInt(a[1], style_))
                style_ = -1;
            else if (n == "t")
                type_ = valueTypeOf(a[1] ? std::string_view(a[1]) : std::string_view());
        }
        std::string_view refText = ref ? std::string_view(ref) : std::string_view();
        placeCell(ref ? &refText : nullptr);
    }

    // The cell's position from its reference, or the next column when it has none.
    void placeCell(const std::string_view* ref) {
        // Every cell counts, including those in rows outside the wanted range.
        if (++cellCount_ > in_.maxCells) {
            fault = "the worksheet holds more than " + std::to_string(in_.maxCells) + " cells";
            return;
        }
        if (ref) {
            int row = 0, col = 0;
            if (!parseCellRef(*ref, row, col)) {
                fault = "cell reference out of range (\"" + std::string(*ref) + "\")";
                return;
            }
            row_ = row;
            col_ = col;
        } else {
            // A cell that appears before any row goes to row 0.
            if (row_ < 0) row_ = 0;
            if (++col_ >= kMaxCols) {
                fault = "too many cells in a row";
                return;
            }
        }
    }

    void startFormula(const char** attrs) {
        inFormula_ = true;
        hasFormula_ = true;
        formula_.clear();
        formulaSpelled_ = 0;
        const char* t = attrOf(attrs, "t");
        sharedIndex_ = -1;
        sharedMaster_ = false;
        // Only the first letter of t is kept: 'n' when absent, 's' shared, 'a' array, 'd' data
        // table.
        formulaKind_ = t ? t[0] : 'n';
        if (t && std::strcmp(t, "shared") == 0) {
            long si = -1;
            // A shared formula without a valid non-negative si is treated as an ordinary formula.
            if (parseInt(attrOf(attrs, "si"), si) && si >= 0) sharedIndex_ = si;
            // A shared formula carrying ref is the master that defines the shared text.
            sharedMaster_ = attrOf(attrs, "ref") != nullptr;
        }
        // The range is taken relative to the current cell, so it depends on placeCell having run
        // at the cell's start.
        if (formulaKind_ == 'a') arrayRange_ = arrayRangeAt(attrOf(attrs, "ref"), row_, col_);
    }

    // The formula text of the current cell, expanding a shared formula; empty when none.
    std::wstring formulaText() {
        std::wstring text = decodedText(formula_);
        if (sharedIndex_ < 0) return text;
        // A master, or the first formula seen for an index, defines the shared text at its own
        // position.
        if (sharedMaster_ || !shared_.has(sharedIndex_)) {
            shared_.define(sharedIndex_, row_, col_, text);
            return text;
        }
        if (text.empty()) {
            // A follower with no text of its own gets the master's text shifted to this cell. The
            // characters written are charged through writeFormulas.
            const std::size_t written = shared_.textAt(sharedIndex_, row_, col_, text);
            if (written && fault.empty()) zip_.writeFormulas(written, fault);
        }
        return text;
    }

    void commitCell(std::string_view value) {
        // Credited before the row filter, so the content is measured the same whatever range is
        // read.
        creditContent(value);
        std::wstring formula;
        // A shared formula is expanded even in a row that is skipped, so its definition is there
        // for the rows after it.
        if (hasFormula_ && formulaKind_ != 'd') formula = formulaText();  // data tables keep their values
        if (!rowWanted(row_) || !in_.cells) return;
        // Snapshots taken before writing; the differences afterwards are what this cell cost.
        const std::uint64_t held = cells_.keptTextBytes(), parsed = cells_.parsedFormulaChars();
        writeCell(formula, value);
        chargeTexts(held);
        const std::uint64_t parsedNow = cells_.parsedFormulaChars();
        if (parsedNow != parsed && fault.empty()) zip_.parseFormulas(parsedNow - parsed, fault);
    }

    void writeCell(const std::wstring& formula, std::string_view value) {
        libxl::Format* format = formatAt(style_);
        // When a formula is refused, the cell falls back to its value.
        if (!formula.empty() && writeFormulaCell(formula, value, format)) return;
        if (!hasValue_ || emptyValue(value)) {
            if (format) cells_.writeBlank(row_, col_, format);  // a cell without s and value is no cell
            return;
        }
        writeValue(value, format);
    }

    // Charges what the texts the cell brought into the book (its value, its
    // formula and the formula's cached text) cost since they held `held`
    // bytes; sets the fault past what the file's size allows.
    void chargeTexts(std::uint64_t held) {
        // Only growth is charged. Text that was already held costs nothing.
        const std::uint64_t now = cells_.keptTextBytes();
        if (now != held) zip_.keepText(now - held, fault);
    }

    // A text value and a formula text are content, whether or not this load
    // keeps the row: a file is judged alike whatever range is read. Other
    // values are a few bytes at most.
    void creditContent(std::string_view value) {
        // contentCredit weighs both the spelled bytes and the decoded size, each against its own
        // cap.
        if (hasValue_ && (type_ == ValueType::FormulaString || type_ == ValueType::Inline))
            contentBytes += contentCredit(valueSpelled_, value.size(), kMaxContentTextChars);
        if (hasFormula_)
            contentBytes += contentCredit(formulaSpelled_, formula_.size(), kMaxContentFormulaChars);
    }

    // The formula with its cached result, its text as the file gives it.
    bool writeFormulaCell(const std::wstring& formula, std::string_view value, libxl::Format* format) {
        model::CachedResult result;
        // Without a v, the result keeps its default and carries no cached value.
        if (hasValue_) cachedResult(value, result);
        return cells_.writeFormula(row_, col_, formula, result, format,
                                   formulaKind_ == 'a' ? &arrayRange_ : nullptr);
    }

    void cachedResult(std::string_view value, model::CachedResult& result) const {
        switch (type_) {
            case ValueType::Number:
                // A number that cannot be parsed leaves the result untyped rather than raising a
                // fault.
                if (parseDouble(value, result.number)) result.type = libxl::CELLTYPE_NUMBER;
                return;
            case ValueType::Boolean:
                result.type = libxl::CELLTYPE_BOOLEAN;
                // Only "1" and "true" are true.
                result.boolean = value == "1" || value == "true";
                return;
            case ValueType::Error:
                result.type = libxl::CELLTYPE_ERROR;
                result.error = errorCodeFromText(value);
                return;
            case ValueType::Date:  // the value is not text; the formula recalculates
                return;
            case ValueType::Shared: {
                long index = -1;
                if (!parseInt(value, index) || index < 0 ||
                    static_cast<std::size_t>(index) >= in_.strings.size())
                    return;
                result.type = libxl::CELLTYPE_STRING;
                result.text = in_.strings.text(static_cast<std::size_t>(index));
                return;
            }
            default:
                result.type = libxl::CELLTYPE_STRING;
                // FormulaString and Inline values are text, decoded as a cell's text.
                result.text = cellText(value);
        }
    }

    // Some writers put an empty <v/> in cells without a value; other readers take
    // it as no value. Text types keep it: it is the empty text.
    bool emptyValue(std::string_view value) const {
        // For example, a number cell with v holding only spaces counts as empty.
        if (type_ == ValueType::FormulaString || type_ == ValueType::Inline) return false;
        return value.find_first_not_of(' ') == std::string_view::npos;
    }

    static std::wstring cellText(std::string_view value) {
        std::wstring text = toWide(value);
        decodeEscapes(text);
        // The length is cut in wide characters, after decoding.
        if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
        return text;
    }

    void writeValue(std::string_view value, libxl::Format* format) {
        switch (type_) {
            case ValueType::Number: {
                double number = 0;
                if (!parseDouble(value, number)) {
                    // The fault quotes at most the first 40 bytes of the value.
                    fault = "malformed number \"" + std::string(value.substr(0, 40)) + "\"";
                    return;
                }
                cells_.writeNum(row_, col_, number, format);
                return;
            }
            case ValueType::Shared: {
                long index = -1;
                if (!parseInt(value, index) || index < 0 ||
                    static_cast<std::size_t>(index) >= in_.strings.size()) {
                    fault = "shared string index out of range (\"" + std::string(value.substr(0, 40)) + "\")";
                    return;
                }
                writeShared(static_cast<std::size_t>(index), format);
                return;
            }
            case ValueType::Boolean:
                cells_.writeBool(row_, col_, value == "1" || value == "true", format);
                return;
            case ValueType::Error:
                cells_.writeError(row_, col_, static_cast<libxl::ErrorType>(errorCodeFromText(value)),
                                  format);
                return;
            case ValueType::Date: {
                DateTime d;
                if (!parseIsoDateTime(value, d)) {
                    fault = "malformed ISO date \"" + std::string(value.substr(0, 40)) + "\"";
                    return;
                }
                // A time without a date becomes a fraction of a day. For example, 12:00:00 gives
                // 43200 / 86400 = 0.5.
                double serial =
                    d.hasDate ? in_.book.datePack(d.year, d.month, d.day, d.hour, d.minute, d.second, d.msec)
                              : (d.hour * 3600.0 + d.minute * 60 + d.second + d.msec / 1000.0) / 86400;
                cells_.writeNum(row_, col_, serial, format);
                return;
            }
            default:
                writeText(value, format);
        }
    }

    void writeShared(std::size_t index, libxl::Format* format) {
        // known is the id remembered for this shared string, 0 until first use. Only then is its
        // text decoded into tableText_.
        std::uint32_t& known = in_.strings.knownId(index);
        if (known == 0) in_.strings.text(index, tableText_);
        cells_.writeTableStr(row_, col_, tableText_.c_str(), kMaxTextLength, known, format);
    }

    // A text cell. Cells repeating the text of the text cell before them (as
    // some writers give every row the same inline text) are written by its
    // pool id, without decoding and interning the text again.
    void writeText(std::string_view value, libxl::Format* format) {
        // The comparison is on the raw, undecoded value. A match skips decoding and interning.
        if (lastTextHeld_ && value == lastText_) {
            cells_.writeStr(row_, col_, lastTextId_, format);
            return;
        }
        const std::wstring text = cellText(value);
        const std::wstring_view read(text.c_str());  // up to a NUL, as the interface reads a text
        // When interning is refused, the text goes through the plain text path, which reports the
        // book's own reason.
        if (!cells_.intern(read, lastTextId_)) {
            lastTextHeld_ = false;
            cells_.writeStr(row_, col_, text.c_str(), format);  // refused with the book's reason
            return;
        }
        // The pool id is reused only if this write succeeded.
        lastTextHeld_ = cells_.writeStr(row_, col_, lastTextId_, format);
        lastText_.assign(value.data(), value.size());
    }

    void column(const char** attrs) {
        long first = 0, last = 0;
        // min and max are 1-based. Ranges that are empty, reversed or start past the last column
        // are ignored, and max is clamped.
        if (!parseInt(attrOf(attrs, "min"), first) || !parseInt(attrOf(attrs, "max"), last) || first < 1 ||
            last < first || first > kMaxCols)
            return;
        if (last > kMaxCols) last = kMaxCols;
        // The width is the columns' width whether or not marked custom (that
        // only says a person set it); one at the book's default adds nothing.
        double width = -1;
        if (const char* w = attrOf(attrs, "width")) {
            width = std::atof(w);
            if (!(width >= 0)) width = -1;
            if (width > kMaxColWidth) width = kMaxColWidth;
            // For example, width 8.43 without customWidth on a sheet whose default is 8.43 adds
            // nothing.
            if (width == sheet_.defaultColWidth() && !xmlBool(attrOf(attrs, "customWidth"), false))
                width = -1;
        }
        libxl::Format* format = formatAt(attrOf(attrs, "style"));
        bool hidden = xmlBool(attrOf(attrs, "hidden"), false);
        // Converts to 0-based: min=1 max=3 becomes columns 0 to 2.
        int c1 = static_cast<int>(first - 1), c2 = static_cast<int>(last - 1);
        if (width >= 0 || format || hidden) columns_.setCol(c1, c2, width, format, hidden);
        long level = 0;
        parseInt(attrOf(attrs, "outlineLevel"), level);
        bool collapsed = xmlBool(attrOf(attrs, "collapsed"), false);
        if ((level > 0 && level <= 7) || collapsed)
            columns_.setOutline(c1, c2, level > 0 && level <= 7 ? static_cast<int>(level) : 0, collapsed);
    }

    void sheetFormat(const char** attrs) {
        // startRow compares row heights against this, so only rows after sheetFormatPr see it.
        if (const char* height = attrOf(attrs, "defaultRowHeight")) partRowHeight_ = std::atof(height);
    }

    void outline(const char** attrs) {
        // Both default to true when the attribute is absent.
        sheet_.setGroupSummaryBelow(xmlBool(attrOf(attrs, "summaryBelow"), true));
        sheet_.setGroupSummaryRight(xmlBool(attrOf(attrs, "summaryRight"), true));
    }

    void sheetView(const char** attrs) {
        if (views_ > 0) return;  // the first view is the one the model keeps
        sheet_.setDisplayGridlines(xmlBool(attrOf(attrs, "showGridLines"), true));
        long zoom = 0;
        if (parseInt(attrOf(attrs, "zoomScale"), zoom) && zoom >= 10 && zoom <= 400)
            sheet_.setZoom(static_cast<int>(zoom));
    }

    void pane(const char** attrs) {
        if (views_ > 0) return;
        const char* state = attrOf(attrs, "state");
        // Only frozen panes are kept. A split without freezing is ignored.
        if (!state || (std::strcmp(state, "frozen") != 0 && std::strcmp(state, "frozenSplit") != 0)) return;
        double x = 0, y = 0;
        if (const char* xs = attrOf(attrs, "xSplit")) x = std::atof(xs);
        if (const char* ys = attrOf(attrs, "ySplit")) y = std::atof(ys);
        // split takes the row first. For example, xSplit=1 ySplit=2 gives split(2, 1).
        if (x >= 0 && y >= 0 && x < kMaxCols && y < kMaxRows && (x > 0 || y > 0))
            sheet_.split(static_cast<int>(y), static_cast<int>(x));
    }

    void protection(const char** attrs) {
        // Protection is applied only when sheet is set. The item attributes fall back to their
        // schema defaults.
        if (!xmlBool(attrOf(attrs, "sheet"), false)) return;
        bool values[kProtectionItemCount];
        for (int i = 0; i < kProtectionItemCount; ++i)
            values[i] =
                xmlBool(attrOf(attrs, kProtectionItems[i].attribute), kProtectionItems[i].schemaDefault);
        sheet_.setProtect(true, nullptr, static_cast<libxl::EnhancedProtection>(protectionOptions(values)));
        if (const char* password = attrOf(attrs, "password")) {
            char* end = nullptr;
            unsigned long hash = std::strtoul(password, &end, 16);
            // The hash must be the whole attribute in hex and fit in 16 bits, mirroring the four
            // hex digits the writer produces.
            if (end && *end == '\0' && hash <= 0xFFFF)
                sheet_.setPasswordHash(static_cast<unsigned short>(hash));
        }
    }

    void mergeCell(const char** attrs) {
        int r1, r2, c1, c2;
        const char* ref = attrOf(attrs, "ref");
        // Single-cell merges and unreadable refs are ignored.
        if (ref && parseRangeRef(ref, r1, r2, c1, c2) && (r1 != r2 || c1 != c2))
            sheet_.setMerge(r1, r2, c1, c2);
    }

    void printOptions(const char** attrs) {
        // Each absent attribute resets its setting to false.
        sheet_.setHCenter(xmlBool(attrOf(attrs, "horizontalCentered"), false));
        sheet_.setVCenter(xmlBool(attrOf(attrs, "verticalCentered"), false));
        sheet_.setPrintGridlines(xmlBool(attrOf(attrs, "gridLines"), false));
        sheet_.setPrintRowCol(xmlBool(attrOf(attrs, "headings"), false));
    }

    void pageMargins(const char** attrs) {
        auto margin = [&](const char* name, double& out) {
            const char* v = attrOf(attrs, name);
            if (!v) return false;
            out = std::atof(v);
            // A margin counts only within [0, 100). Others leave the sheet's margin unchanged.
            return out >= 0 && out < 100;
        };
        double m = 0;
        if (margin("left", m)) sheet_.setMarginLeft(m);
        if (margin("right", m)) sheet_.setMarginRight(m);
        if (margin("top", m)) sheet_.setMarginTop(m);
        if (margin("bottom", m)) sheet_.setMarginBottom(m);
        // Header and footer margins are kept until finish, where they are applied together with
        // their texts. Unset is -1.
        if (!margin("header", headerMargin_)) headerMargin_ = -1;
        if (!margin("footer", footerMargin_)) footerMargin_ = -1;
    }

    void pageSetup(const char** attrs) {
        long value = 0;
        // The paper must fit in 16 bits, and the scale must be within 10 to 400.
        if (parseInt(attrOf(attrs, "paperSize"), value) && value >= 0 && value <= 0xFFFF)
            sheet_.setPaper(static_cast<libxl::Paper>(value));
        if (parseInt(attrOf(attrs, "scale"), value) && value >= 10 && value <= 400)
            sheet_.setPrintZoom(static_cast<int>(value));
        const char* orientation = attrOf(attrs, "orientation");
        // Only landscape is set here. Any other orientation leaves the sheet as it was.
        if (orientation && std::strcmp(orientation, "landscape") == 0) sheet_.setLandscape(true);
    }

    void pageBreak(const char** attrs) {
        long id = 0;
        if (!parseInt(attrOf(attrs, "id"), id) || id < 0) return;
        // A brk outside rowBreaks or colBreaks, or past the sheet's limits, is ignored.
        if (breaks_ == Breaks::Rows && id < kMaxRows) sheet_.setHorPageBreak(static_cast<int>(id), true);
        if (breaks_ == Breaks::Cols && id < kMaxCols) sheet_.setVerPageBreak(static_cast<int>(id), true);
    }

    ZipReader& zip_;
    const WorksheetInput& in_;
    // The cells go through the import model. sheet_ is the sheet it wraps, which receives the
    // settings directly.
    model::SheetImport cells_;
    libxl::Sheet& sheet_;  // the sheet's settings
    kit::model::ColumnLoad columns_;

    // Both start at -1, so the first row without r becomes row 0.
    int row_ = -1, col_ = -1;
    double partRowHeight_ = -1;  // the part's default row height (sheetFormatPr), -1 when none
    bool inCell_ = false, inValue_ = false, inFormula_ = false, inInline_ = false, inText_ = false;
    bool hasValue_ = false, hasFormula_ = false, sharedMaster_ = false, inHeaderFooter_ = false;
    int phonetic_ = 0, views_ = 0;
    std::uint64_t cellCount_ = 0;
    char formulaKind_ = 'n';
    long sharedIndex_ = -1;
    model::CellRange arrayRange_;  // of an array formula (t="array")
    ValueType type_ = ValueType::Number;
    long style_ = -1;
    std::string value_, formula_, headerFooterText_;
    // The value of the last text cell written, and its pool id while lastTextHeld_.
    std::string lastText_;
    std::wstring tableText_;  // a shared string's text, decoded when a cell first uses it
    model::StringPool::Id lastTextId_ = 0;
    bool lastTextHeld_ = false;
    // Bytes of the document value_ and formula_ were read from.
    std::size_t valueSpelled_ = 0, formulaSpelled_ = 0;
    SharedFormulas shared_;
    Breaks breaks_ = Breaks::None;
    std::wstring header_, footer_;
    double headerMargin_ = -1, footerMargin_ = -1;
};

}  // namespace

bool readWorksheet(ZipReader& zip, const std::string& part, const WorksheetInput& input,
                   WorksheetLinks& links, std::string& error) {
    WorksheetHandler handler(zip, input);
    // The handler is passed a second time as the sink for whole cells from the scanner.
    if (!parseBulkXmlPart(zip, part, handler, error, &handler, ZipReader::kAnySize)) return false;
    // finish runs only after a successful parse. On failure, the gathered column and header
    // settings are not applied.
    handler.finish();
    links = handler.links;
    return true;
}

}  // namespace kit::xlsx
