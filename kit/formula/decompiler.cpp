#include <charconv>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <utility>

#include "byte_io.h"
#include "cell_reference.h"
#include "error_literals.h"
#include "formula.h"
#include "function_table.h"
#include "ptg.h"
#include "text/utf.h"

namespace kit::formula {

// Reported, with the anchor filled in, when the tokens start with PtgExp or PtgTbl.
const char* const kSharedFormulaError = "shared or array formula";
// Reported when the text being built passes kMaxTextSize or kMaxWaitingText.
const char* const kFormulaTooLong = "formula text too long";

namespace {

// Caps the text built on the way (the sum of every operand pushed), so that
// hostile token chains cannot make rendering quadratic.
constexpr size_t kMaxTextSize = 16u << 20;
// The text of the operands waiting on the stack all ends up in the formula's
// text, but for what two cells joined into whole columns or rows lose
// ("A1", "A65536" into "A:A"), which only the top two can be at any time.
// Past the formula limit by more, no text can come of the tokens.
constexpr size_t kMaxWaitingText = kMaxFormulaChars + 32;

// Binding strength of what an operand's text ends up as; parentheses are added
// when tokens written without PtgParen need them to keep their meaning.
enum Prec : int {
    kArgument = 0,  // a call's argument: only a union needs parentheses there
    kComparison = 1,
    kConcat = 2,
    kAdditive = 3,
    kMultiplicative = 4,
    kPower = 5,
    kPercent = 6,
    kUnary = 7,
    // Union, intersection and range bind tighter than any arithmetic operator, so A1:B2+1 needs no
    // parentheses; needsParens treats a union apart.
    kUnion = 8,
    kIntersection = 9,
    kRange = 10,
    // Constants, references, calls and text already in parentheses: wrapped by no operator.
    kAtom = 20,
};

// One value on the rendering stack: its text so far, plus what is needed to place it beside a
// later operator.
struct Operand {
    std::wstring text;
    int prec = kAtom;
    // Stands where the parser takes a reference (beside ':' and ' ').
    bool reference = false;
    // An omitted argument: meaningful only as a function argument.
    bool missing = false;
    // A PtgNameX: text can write it only as the name of an add-in function call.
    bool externalName = false;
    // A cell reference (corner, after its sheet prefix) or a multi-cell one.
    bool cell = false;
    // area marks a range already written as one area, which a further ':' keeps in parentheses.
    // corner is its first cell and prefix its sheet part; binaryOp uses them to join two cells
    // into one area.
    bool area = false;
    CellPos corner;
    std::wstring prefix;
};

// Shortest text that reads back as the same double, as Excel writes it: plain
// digits for everyday magnitudes, "1.5E+20" beyond.
std::wstring numberText(double v) {
    // to_chars picks the shortest digits that read back as v. Example: 1.5e20 is at least 1e15, so
    // scientific formatting gives 1.5e+20, written here as 1.5E+20; 0.00001 stays fixed as
    // written.
    char buf[400];
    double a = std::fabs(v);
    auto format =
        a == 0 || (a >= 1e-5 && a < 1e15) ? std::chars_format::fixed : std::chars_format::scientific;
    auto r = std::to_chars(buf, buf + sizeof buf, v, format);
    std::wstring s;
    for (char* p = buf; p < r.ptr; ++p) s += static_cast<wchar_t>(*p == 'e' ? 'E' : *p);
    return s;
}

std::wstring decimalText(unsigned v) {
    wchar_t digits[20];
    // writeDecimal returns the number of digits it wrote into digits.
    return std::wstring(digits, writeDecimal(v, digits));
}

std::wstring quoted(const std::wstring& s) {
    std::wstring q = L"\"";
    for (wchar_t c : s) {
        // Quotes inside are doubled, so a text holding ab"c is written "ab""c".
        if (c == L'"') q += L'"';
        q += c;
    }
    return q + L'"';
}

std::wstring widen(const char* s) {
    std::wstring w;
    while (*s) w += static_cast<wchar_t>(*s++);
    return w;
}

class Decompiler {
public:
    // Operands most formulas stack at once; room for them is made once.
    static constexpr std::size_t kUsualDepth = 8;

    Decompiler(const uint8_t* rgce, size_t size, const uint8_t* extra, size_t extraSize,
               const BookContext& ctx, int baseRow, int baseCol, Kind kind)
        : in_(rgce, size),
          extra_(extra, extraSize),
          ctx_(ctx),
          baseRow_(baseRow),
          baseCol_(baseCol),
          kind_(kind) {
        stack_.reserve(kUsualDepth);
    }

    // Runs the tokens to the end and hands back the single remaining operand's text. On failure,
    // error names the first problem and text is left untouched.
    bool run(std::wstring& text, std::string& error, Anchor* anchor) {
        if (in_.atEnd()) return fail(error, "formula has no tokens");
        while (!in_.atEnd()) {
            size_t at = in_.offset();
            unsigned id = 0;
            in_.u8(id);
            // PtgExp or PtgTbl as the first token means the cell only points at the anchor of a
            // shared or table formula. Its row and column are handed back, and no text is
            // produced.
            if ((id == ptg::Exp || id == ptg::Tbl) && at == 0) {
                unsigned row = 0, col = 0;
                if (!in_.u16(row) || !in_.u16(col)) return fail(error, truncated(at));
                if (anchor) {
                    anchor->present = true;
                    anchor->table = id == ptg::Tbl;
                    anchor->row = static_cast<int>(row);
                    anchor->col = static_cast<int>(col);
                }
                error = kSharedFormulaError;
                return false;
            }
            if (!token(id, at)) return fail(error, error_);
            // Checked after every token, so a long chain stops as soon as either limit is passed.
            if (textSize_ > kMaxTextSize || waiting_ > kMaxWaitingText) return fail(error, kFormulaTooLong);
        }
        if (stack_.size() != 1) {
            return fail(error, stack_.empty()
                                   ? "formula leaves no value"
                                   : "formula leaves " + std::to_string(stack_.size()) + " values");
        }
        const Operand& top = stack_.back();
        if (top.missing) return fail(error, "formula is only an omitted argument");
        if (top.externalName) return fail(error, "formula is only an external name");
        // Outside a name's formula, a union standing alone at the top is parenthesized, as it
        // would be inside any other operator.
        text = top.prec == kUnion && kind_ != Kind::Name ? L"(" + top.text + L")" : top.text;
        error.clear();
        return true;
    }

private:
    // fail writes the caller's error directly. bad keeps the first message in error_ while the
    // token handlers return false up to run.
    static bool fail(std::string& error, const std::string& message) {
        error = message;
        return false;
    }

    bool bad(const std::string& message) {
        if (error_.empty()) error_ = message;
        return false;
    }

    static std::string hex(unsigned v) {
        char buf[16];
        // Only the low byte is shown, as token ids are single bytes.
        std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFF);
        return buf;
    }

    std::string truncated(size_t at) { return "token at offset " + std::to_string(at) + " is truncated"; }

    void push(std::wstring text, int prec = kAtom, bool reference = false) {
        // textSize_ only grows, capping all text ever built; waiting_ drops again when operands
        // are popped.
        textSize_ += text.size();
        waiting_ += text.size();
        Operand o;
        o.text = std::move(text);
        o.prec = prec;
        o.reference = reference;
        stack_.push_back(std::move(o));
    }

    void pushReference(std::wstring text, int prec = kAtom) { push(std::move(text), prec, true); }

    // An operand of an operator: an omitted argument has no text to stand there.
    bool pop(Operand& o) {
        if (stack_.empty()) return false;
        o = std::move(stack_.back());
        stack_.pop_back();
        waiting_ -= o.text.size();
        if (o.missing) return bad("omitted argument used as an operand");
        if (o.externalName) return bad("external name used as a value");
        return true;
    }

    // A union inside anything but another union needs its parentheses, or its
    // comma would read as an argument separator.
    static bool needsParens(const Operand& o, int minPrec) {
        // Example: with minPrec kMultiplicative, A1+B1 (kAdditive) gets parentheses but A1^2 does
        // not. A union gets them everywhere except as an operand of another union.
        return o.prec < minPrec || (o.prec == kUnion && minPrec != kUnion);
    }
    static std::wstring wrap(const Operand& o, int minPrec) {
        return needsParens(o, minPrec) ? L"(" + o.text + L")" : o.text;
    }
    // wrap, taking the operand's text rather than copying it.
    static std::wstring wrapped(Operand& o, int minPrec) {
        // Moving the text out leaves o empty, so this is used only for an operand that is read
        // once.
        return needsParens(o, minPrec) ? L"(" + o.text + L")" : std::move(o.text);
    }
    static void appendWrapped(std::wstring& to, const Operand& o, int minPrec) {
        const bool parens = needsParens(o, minPrec);
        if (parens) to += L'(';
        to += o.text;
        if (parens) to += L')';
    }

    // Beside ':' and ' ' the parser takes references only; anything else goes in parentheses.
    static std::wstring wrapReference(const Operand& o, int minPrec) {
        // A constant or expression beside ':' or ' ' is always parenthesized, whatever its
        // precedence; a plain number 1 becomes (1).
        return o.reference ? wrap(o, minPrec) : L"(" + o.text + L")";
    }

    bool token(unsigned id, size_t at) {
        // Binary operators form one run of ids from Add to Range. Ids 0x20 to 0x7F are classed
        // tokens: their low five bits name the token and the higher bits its operand class.
        if (id >= ptg::Add && id <= ptg::Range) return binaryOp(id, at);
        if (id >= 0x20 && id < 0x80) return classed(id & 0x1F, at);
        switch (id) {
            case ptg::Uplus:
            case ptg::Uminus:
            case ptg::Percent: {
                Operand o;
                if (!pop(o)) return underflow(at);
                if (id == ptg::Percent)
                    push(wrap(o, kPercent) + L"%", kPercent);
                else
                    push((id == ptg::Uminus ? L"-" : L"+") + wrap(o, kUnary), kUnary);
                return true;
            }
            case ptg::Paren: {
                Operand o;
                if (!pop(o)) return underflow(at);
                // Parentheses from PtgParen are kept as written and make an atom that may stand
                // beside ':' or ' '.
                pushReference(L"(" + o.text + L")");
                return true;
            }
            case ptg::MissArg:
                // An empty text marked as missing. pop refuses such an operand, so it can only end
                // up as a function argument.
                push(L"");
                stack_.back().missing = true;
                return true;
            case ptg::Str: {
                std::wstring s;
                unsigned cch = 0;
                // PtgStr holds a one-byte count, then the flags byte and the characters that chars
                // reads.
                if (!in_.u8(cch) || !chars(in_, cch, s)) return bad(truncated(at));
                push(quoted(s));
                return true;
            }
            case ptg::Attr:
                return attribute(at);
            case ptg::Err: {
                unsigned code = 0;
                if (!in_.u8(code)) return bad(truncated(at));
                const wchar_t* e = errorText(static_cast<int>(code));
                if (!e) return bad("unknown error code " + hex(code) + " at offset " + std::to_string(at));
                // Only #REF! may stand where the parser expects a reference, so only that error is
                // flagged as one.
                push(e, kAtom, static_cast<int>(code) == kRefErrorCode);
                return true;
            }
            case ptg::Bool: {
                unsigned b = 0;
                if (!in_.u8(b)) return bad(truncated(at));
                push(b ? L"TRUE" : L"FALSE");
                return true;
            }
            case ptg::Int: {
                unsigned v = 0;
                if (!in_.u16(v)) return bad(truncated(at));
                push(decimalText(v));
                return true;
            }
            case ptg::Num: {
                double d = 0;
                if (!in_.f64(d)) return bad(truncated(at));
                if (!std::isfinite(d)) return bad("invalid number at offset " + std::to_string(at));
                // A negative double is written as a sign before its magnitude and given unary
                // precedence, so an operator that binds tighter wraps it.
                std::wstring s = numberText(std::fabs(d));
                if (d < 0)
                    push(L"-" + s, kUnary);
                else
                    push(s);
                return true;
            }
            default:
                return bad("unknown token " + hex(id) + " at offset " + std::to_string(at));
        }
    }

    bool underflow(size_t at) { return bad("operand missing for token at offset " + std::to_string(at)); }

    bool binaryOp(unsigned id, size_t at) {
        Operand b, a;
        if (!pop(b) || !pop(a)) return underflow(at);
        static const wchar_t* const kOps[] = {L"+", L"-",  L"*", L"/",  L"^", L"&", L"<", L"<=",
                                              L"=", L">=", L">", L"<>", L" ", L",", L":"};
        static const int kPrecs[] = {kAdditive,   kAdditive,   kMultiplicative, kMultiplicative, kPower,
                                     kConcat,     kComparison, kComparison,     kComparison,     kComparison,
                                     kComparison, kComparison, kIntersection,   kUnion,          kRange};
        // kOps and kPrecs follow the token ids from Add to Range in order. A right operand needs
        // precedence p + 1, so A1-(B1-C1) keeps its parentheses while (A1-B1)-C1 loses them.
        int p = kPrecs[id - ptg::Add];
        // Two plain cells joined by ':' become a single area text, as long as the right one has no
        // sheet prefix of its own; the left one's prefix then covers the whole area.
        if (id == ptg::Range && a.cell && b.cell && b.prefix.empty()) {
            // "B2:A1" reads back as one area, which the compiler stores as A1:B2.
            RefRange r{RefRange::Shape::Area, a.corner, b.corner};
            asCompiled(r);
            pushReference(a.prefix + rangeText(r));
            stack_.back().area = true;
            return true;
        }
        if (id == ptg::Range && b.area) {
            // After ':' the parser reads one cell: "A1:(B2:C3)" keeps the area whole.
            pushReference(wrapReference(a, p) + L":(" + b.text + L")", p);
            return true;
        }
        // Both operands of a range or an intersection must read as references; wrapReference
        // parenthesizes anything else.
        if (id == ptg::Range || id == ptg::Isect) {
            pushReference(wrapReference(a, p) + kOps[id - ptg::Add] + wrapReference(b, p + 1), p);
            return true;
        }
        std::wstring text = wrapped(a, p);
        text += kOps[id - ptg::Add];
        appendWrapped(text, b, p + 1);
        // A union's result is flagged as a reference, so beside ':' or ' ' it only gets the
        // parentheses its low precedence calls for.
        push(std::move(text), p, id == ptg::Union);
        return true;
    }

    // XLUnicodeStringNoCch of cch characters.
    static bool chars(ByteReader& r, unsigned cch, std::wstring& s) {
        unsigned flags = 0;
        if (!r.u8(flags)) return false;
        bool wide = flags & 1;
        // The whole length is checked before reading, so the unchecked reads in the loop stay
        // within the bytes left.
        if (r.remaining() < static_cast<size_t>(cch) * (wide ? 2 : 1)) return false;
        std::u16string u;
        for (unsigned i = 0; i < cch; ++i) {
            unsigned c = 0;
            if (wide)
                r.u16(c);
            else
                r.u8(c);
            u += static_cast<char16_t>(c);
        }
        s += fromUtf16(u.data(), u.size());
        return true;
    }

    bool attribute(size_t at) {
        unsigned flags = 0, data = 0;
        if (!in_.u8(flags) || !in_.u16(data)) return bad(truncated(at));
        if (flags & ptg::AttrChoose) {
            // The jump table that follows has data + 1 two-byte entries and is skipped; the
            // choices themselves follow as ordinary tokens, so CHOOSE renders as a plain call.
            if (!in_.skip((static_cast<size_t>(data) + 1) * 2)) return bad(truncated(at));
            return true;
        }
        if (flags & ptg::AttrSum) {
            Operand o;
            if (!pop(o)) return underflow(at);
            // AttrSum stands for SUM of the single operand on top of the stack.
            pushReference(L"SUM(" + argList({o}, 0) + L")");
        }
        return true;  // if, skip, space, volatile: no effect on the text
    }

    bool classed(unsigned base, size_t at) {
        switch (base) {
            case ptg::Array:
                return arrayConstant(at);
            case ptg::Func: {
                unsigned fid = 0;
                if (!in_.u16(fid)) return bad(truncated(at));
                const FunctionInfo* f = functionById(static_cast<int>(fid));
                if (!f || !f->fixedArgs()) return bad("unknown function id " + std::to_string(fid));
                // PtgFunc carries no count, so the table's minArgs supplies it; a function whose
                // table entry allows a variable count is refused here.
                return callBuiltin(*f, static_cast<unsigned>(f->minArgs), at);
            }
            case ptg::FuncVar: {
                unsigned argc = 0, tab = 0;
                if (!in_.u8(argc) || !in_.u16(tab)) return bad(truncated(at));
                // Only the low seven bits count arguments.
                argc &= 0x7F;
                // Bit 15 of the id marks a macro command, which formula text cannot call.
                if (tab & 0x8000) return bad("macro command in a formula");
                if (tab == ptg::kExternalFunctionId) return callExternal(argc, at);
                const FunctionInfo* f = functionById(static_cast<int>(tab));
                if (!f) return bad("unknown function id " + std::to_string(tab));
                return callBuiltin(*f, argc, at);
            }
            case ptg::Name: {
                uint32_t index = 0;
                if (!in_.u32(index)) return bad(truncated(at));
                std::wstring name =
                    index > 0 && index <= 0x7FFFFFFF ? ctx_.nameText(static_cast<int>(index)) : L"";
                if (name.empty()) return bad("unknown name index " + std::to_string(index));
                pushReference(name);
                return true;
            }
            case ptg::NameX: {
                unsigned ixti = 0;
                uint32_t index = 0;
                if (!in_.u16(ixti) || !in_.u32(index)) return bad(truncated(at));
                std::wstring name = index > 0 && index <= 0x7FFFFFFF
                                        ? ctx_.externName(static_cast<int>(ixti), static_cast<int>(index))
                                        : L"";
                if (name.empty()) return bad("unknown external name " + std::to_string(index));
                // The _xlfn. prefix the compiler adds is dropped again, so the function reads by
                // its own name; a name that is only the prefix is kept whole.
                if (name.size() > 6 && name.compare(0, 6, L"_xlfn.") == 0) name.erase(0, 6);
                pushReference(name);
                // Flagged so the name can only serve as the first argument of an external call.
                stack_.back().externalName = true;
                return true;
            }
            case ptg::Ref:
            case ptg::RefN:
            case ptg::Ref3d: {
                unsigned ixti = 0, row = 0, col = 0;
                if (base == ptg::Ref3d && !in_.u16(ixti)) return bad(truncated(at));
                if (!in_.u16(row) || !in_.u16(col)) return bad(truncated(at));
                RefRange r;
                r.shape = RefRange::Shape::Cell;
                if (!cell(row, col, base == ptg::RefN, r.first)) return bad(badCell(at));
                r.last = r.first;
                // RefN is relative to the formula's own cell, so cell() reads its relative fields
                // as offsets.
                return pushRange(r, base == ptg::Ref3d, ixti, at);
            }
            case ptg::Area:
            case ptg::AreaN:
            case ptg::Area3d: {
                unsigned ixti = 0, r1 = 0, r2 = 0, c1 = 0, c2 = 0;
                if (base == ptg::Area3d && !in_.u16(ixti)) return bad(truncated(at));
                if (!in_.u16(r1) || !in_.u16(r2) || !in_.u16(c1) || !in_.u16(c2)) return bad(truncated(at));
                RefRange r;
                bool rel = base == ptg::AreaN;
                if (!cell(r1, c1, rel, r.first) || !cell(r2, c2, rel, r.last)) return bad(badCell(at));
                // Puts the area's corners in order and marks whole columns or rows, as the
                // compiler would store them.
                asCompiled(r);
                return pushRange(r, base == ptg::Area3d, ixti, at);
            }
            case ptg::RefErr:
            case ptg::AreaErr:
            case ptg::RefErr3d:
            case ptg::AreaErr3d: {
                // Sizes of the token after its id: 4 for a cell, 8 for an area, and 2 more in the
                // 3D forms for the sheet index, which is read rather than skipped.
                size_t n = base == ptg::RefErr     ? 4
                           : base == ptg::AreaErr  ? 8
                           : base == ptg::RefErr3d ? 6
                                                   : 10;
                unsigned ixti = 0;
                if (base == ptg::RefErr3d || base == ptg::AreaErr3d) {
                    if (!in_.u16(ixti)) return bad(truncated(at));
                    n -= 2;
                    std::wstring prefix;
                    if (!sheets(ixti, prefix, at)) return false;
                    if (!in_.skip(n)) return bad(truncated(at));
                    // The sheet prefix stays, so a 3D error still shows its sheet before #REF!;
                    // for a deleted sheet the prefix is empty.
                    pushReference(prefix + L"#REF!");
                    return true;
                }
                if (!in_.skip(n)) return bad(truncated(at));
                pushReference(L"#REF!");
                return true;
            }
            case ptg::MemArea: {
                unsigned cce = 0, count = 0;
                // Skips four bytes and reads the length of the subexpression. The subexpression's
                // tokens follow and are decoded as ordinary tokens, so the Mem token itself adds
                // no text.
                if (!in_.skip(4) || !in_.u16(cce)) return bad(truncated(at));
                // Its cached areas sit in the extra data, before later array constants.
                if (!extra_.u16(count) || !extra_.skip(static_cast<size_t>(count) * 8))
                    return bad("extra data of token at offset " + std::to_string(at) + " is truncated");
                return true;
            }
            case ptg::MemErr:
            case ptg::MemNoMem: {
                unsigned cce = 0;
                if (!in_.skip(4) || !in_.u16(cce)) return bad(truncated(at));
                return true;
            }
            case ptg::MemFunc:
            case ptg::MemAreaN:
            case ptg::MemNoMemN: {
                unsigned cce = 0;
                // These carry only the subexpression length; their tokens follow like MemArea's.
                if (!in_.u16(cce)) return bad(truncated(at));
                return true;
            }
            default:
                return bad("unknown token " + hex(base | 0x20) + " at offset " + std::to_string(at));
        }
    }

    std::string badCell(size_t at) { return "cell address out of range at offset " + std::to_string(at); }

    // Row and column fields of a reference; relative ones of RefN/AreaN are
    // offsets from the formula's cell, wrapping around the sheet as Excel does.
    bool cell(unsigned row, unsigned colField, bool offsets, CellPos& c) const {
        c.rowRelative = colField & 0x8000;
        c.colRelative = colField & 0x4000;
        unsigned col = colField & 0x3FFF;
        if (offsets && c.rowRelative) {
            // The row field is read as a signed 16-bit offset from baseRow_ and wrapped around the
            // sheet. Example: baseRow_ 5 with field 0xFFFE (-2) gives row 3; baseRow_ 0 with -1
            // gives the last row.
            c.row = ((baseRow_ + static_cast<int16_t>(row)) % kMaxRowsBiff8 + kMaxRowsBiff8) % kMaxRowsBiff8;
        } else {
            c.row = static_cast<int>(row);
        }
        if (offsets && c.colRelative) {
            // Only the low byte of a relative column is an offset, read as signed, so baseCol_ 0
            // with 0xFF (-1) wraps to the last column.
            c.col = ((baseCol_ + static_cast<int8_t>(col & 0xFF)) % kMaxColsBiff8 + kMaxColsBiff8) %
                    kMaxColsBiff8;
        } else {
            // An absolute column beyond the sheet is refused; a relative one was already wrapped
            // above.
            if (col >= static_cast<unsigned>(kMaxColsBiff8)) return false;
            c.col = static_cast<int>(col);
        }
        return true;
    }

    // Turns an EXTERNSHEET index into a sheet prefix. An entry that exists but points at no sheet
    // gives an empty prefix, which pushRange renders as #REF!.
    bool sheets(unsigned ixti, std::wstring& prefix, size_t at) {
        int first = -1, last = -1;
        if (!ctx_.externSheetRange(static_cast<int>(ixti), &first, &last))
            return bad("unknown sheet reference " + std::to_string(ixti) + " at offset " +
                       std::to_string(at));
        if (first < 0 || last < 0) {
            prefix.clear();  // the sheet was deleted: the reference reads #REF!
            return true;
        }
        if (first > last) std::swap(first, last);  // a span reads first sheet first, as compiled
        std::wstring a = ctx_.sheetName(first);
        std::wstring b = last != first ? ctx_.sheetName(last) : L"";
        if (a.empty() || (last != first && b.empty()))
            return bad("unknown sheet reference " + std::to_string(ixti) + " at offset " +
                       std::to_string(at));
        prefix = sheetPrefix(a, b);
        return true;
    }

    // An area as the compiler stores it: top left corner first, and whole
    // columns or rows, however reached, as such ("A:A" compiles to that area).
    static void asCompiled(RefRange& r) {
        r.shape = RefRange::Shape::Area;
        if (r.first.row > r.last.row)
            std::swap(r.first.row, r.last.row), std::swap(r.first.rowRelative, r.last.rowRelative);
        if (r.first.col > r.last.col)
            std::swap(r.first.col, r.last.col), std::swap(r.first.colRelative, r.last.colRelative);
        // A range that spans every row is taken as whole columns first, so one covering the whole
        // sheet reads as columns.
        if (r.first.row == 0 && r.last.row == kMaxRowsBiff8 - 1) {
            r.shape = RefRange::Shape::Columns;
        } else if (r.first.col == 0 && r.last.col == kMaxColsBiff8 - 1) {
            r.shape = RefRange::Shape::Rows;
        }
    }

    bool pushRange(const RefRange& r, bool threeD, unsigned ixti, size_t at) {
        std::wstring prefix;
        if (threeD) {
            if (!sheets(ixti, prefix, at)) return false;
            // The sheet of this 3D reference is gone, so the whole reference reads #REF! without
            // an address.
            if (prefix.empty()) {
                pushReference(L"#REF!");
                return true;
            }
        }
        pushReference(prefix.empty() ? rangeText(r) : prefix + rangeText(r));
        Operand& o = stack_.back();
        // These fields let binaryOp join two cells into one area, or keep an area whole after ':'.
        o.cell = r.shape == RefRange::Shape::Cell;
        o.area = !o.cell;
        o.corner = r.first;
        o.prefix = std::move(prefix);
        return true;
    }

    // Takes the operands from index from on off the stack.
    void dropFrom(size_t from) {
        // waiting_ is lowered by each dropped operand's text, matching what push added.
        for (size_t i = from; i < stack_.size(); ++i) waiting_ -= stack_[i].text.size();
        stack_.resize(from);
    }

    bool popArgs(unsigned argc, std::vector<Operand>& args, size_t at) {
        if (argc > stack_.size()) return underflow(at);
        args.clear();
        // The arguments keep stack order, first argument first.
        for (size_t i = stack_.size() - argc; i < stack_.size(); ++i) args.push_back(std::move(stack_[i]));
        stack_.resize(stack_.size() - argc);
        for (const Operand& o : args) waiting_ -= o.text.size();
        return true;
    }

    static void appendArgs(std::wstring& s, const std::vector<Operand>& args, size_t from) {
        for (size_t i = from; i < args.size(); ++i) {
            if (i > from) s += L',';
            appendWrapped(s, args[i], kArgument);
        }
    }
    static std::wstring argList(const std::vector<Operand>& args, size_t from) {
        std::wstring s;
        appendArgs(s, args, from);
        return s;
    }

    // Arguments the call's text can carry: as many as the function takes, an
    // omitted one not alone ("F()" reads back as no argument), no bare add-in name.
    bool checkArgs(const FunctionInfo& f, const std::vector<Operand>& args, size_t from, size_t at) {
        size_t argc = args.size() - from;
        auto where = [at] { return " at offset " + std::to_string(at); };
        // A count the table does not allow stays as written: the text still shows
        // the formula, and another reader may know the function better.
        if (argc == 1 && args[from].missing && f.minArgs > 0)
            return bad(std::string(f.name) + " called with only an omitted argument" + where());
        for (size_t i = from; i < args.size(); ++i) {
            // A bare add-in name cannot stand as an argument's value.
            if (args[i].externalName) return bad("external name used as a value" + where());
        }
        return true;
    }

    // The arguments are read where they stand on the stack, and the call's
    // text is built once.
    bool callBuiltin(const FunctionInfo& f, unsigned argc, size_t at) {
        if (argc > stack_.size()) return underflow(at);
        const size_t from = stack_.size() - argc;
        if (!checkArgs(f, stack_, from, at)) return false;
        std::wstring text = widen(f.name);
        text += L'(';
        appendArgs(text, stack_, from);
        text += L')';
        dropFrom(from);
        // The call's text is flagged as a reference, so ':' or ' ' beside it adds no parentheses.
        pushReference(std::move(text));
        return true;
    }

    // The text names the function; one the compiler does not know would not compile.
    bool callExternal(unsigned argc, size_t at) {
        std::vector<Operand> args;
        // The name counts as the first argument, so a count of 0 leaves no name.
        if (argc == 0) return bad("external call without a name at offset " + std::to_string(at));
        if (!popArgs(argc, args, at)) return false;
        if (!args[0].externalName)
            return bad("external call without a function name at offset " + std::to_string(at));
        // An add-in function the kit does not know (an XLL's own) keeps its text.
        static const FunctionInfo unknown{};
        const FunctionInfo* f = findFunction(args[0].text);
        // Only the arguments after the name are checked.
        if (!checkArgs(f ? *f : unknown, args, 1, at)) return false;
        pushReference(args[0].text + L"(" + argList(args, 1) + L")");
        return true;
    }

    bool arrayConstant(size_t at) {
        if (!in_.skip(7)) return bad(truncated(at));
        unsigned cols = 0, rows = 0;
        std::string truncatedExtra =
            "array constant of token at offset " + std::to_string(at) + " is truncated";
        if (!extra_.u8(cols) || !extra_.u16(rows)) return bad(truncatedExtra);
        // Columns and rows are stored less one, so a 1-by-1 header means 4 items. Each item takes
        // at least one byte, so a count above the remaining bytes is refused before the loop.
        size_t count = static_cast<size_t>(cols + 1) * (rows + 1);
        if (count > extra_.remaining()) return bad(truncatedExtra);
        std::wstring s = L"{";
        for (size_t i = 0; i < count; ++i) {
            // Items run row by row: with 2 columns, item 1 is preceded by ',', item 2 by ';' and
            // item 3 by ','.
            if (i > 0) s += i % (cols + 1) == 0 ? L';' : L',';
            unsigned type = 0;
            if (!extra_.u8(type)) return bad(truncatedExtra);
            switch (type) {
                case 0x00:
                    // Text has no way to write an empty item.
                    return bad("empty item in array constant");
                case 0x01: {
                    double d = 0;
                    if (!extra_.f64(d)) return bad(truncatedExtra);
                    if (!std::isfinite(d)) return bad("invalid number in array constant");
                    s += numberText(d);
                    break;
                }
                case 0x02: {
                    unsigned cch = 0;
                    std::wstring str;
                    if (!extra_.u16(cch) || !chars(extra_, cch, str)) return bad(truncatedExtra);
                    // The length is checked after reading, so the bytes are consumed even when the
                    // item is refused.
                    if (cch > 255) return bad("string in array constant longer than 255 characters");
                    s += quoted(str);
                    break;
                }
                case 0x04:
                case 0x10: {
                    unsigned v = 0;
                    // A Boolean or error value is followed by 7 padding bytes, making 9 bytes like
                    // a number item.
                    if (!extra_.u8(v) || !extra_.skip(7)) return bad(truncatedExtra);
                    if (type == 0x04) {
                        s += v ? L"TRUE" : L"FALSE";
                    } else {
                        const wchar_t* e = errorText(static_cast<int>(v));
                        if (!e) return bad("unknown error code in array constant");
                        s += e;
                    }
                    break;
                }
                default:
                    return bad("unknown item type in array constant");
            }
            // The cap is checked per item, so a huge array stops early instead of at its end.
            if (s.size() > kMaxTextSize) return bad(kFormulaTooLong);
        }
        push(s + L"}");
        return true;
    }

    ByteReader in_;
    ByteReader extra_;
    const BookContext& ctx_;
    int baseRow_;
    int baseCol_;
    Kind kind_;
    std::vector<Operand> stack_;
    size_t textSize_ = 0;
    size_t waiting_ = 0;  // characters of the operands on the stack
    std::string error_;
};

}  // namespace

bool decompile(const uint8_t* rgce, size_t size, const uint8_t* extra, size_t extraSize,
               const BookContext& ctx, int baseRow, int baseCol, std::wstring& text, std::string& error,
               Anchor* anchor, Kind kind) {
    text.clear();
    // Reset before decoding, so a failure leaves empty text and a default anchor.
    if (anchor) *anchor = Anchor{};
    Decompiler d(rgce, size, extra, extraSize, ctx, baseRow, baseCol, kind);
    return d.run(text, error, anchor);
}

}  // namespace kit::formula
