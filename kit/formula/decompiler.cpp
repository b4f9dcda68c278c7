#include <charconv>
#include <cmath>
#include <cstdio>
#include <cwctype>

#include "byte_io.h"
#include "cell_reference.h"
#include "error_literals.h"
#include "formula.h"
#include "function_table.h"
#include "ptg.h"

namespace kit::formula {

const char* const kSharedFormulaError = "shared or array formula";

namespace {

// Caps the text built on the way (the sum of every operand pushed), so that
// hostile token chains cannot make rendering quadratic.
constexpr size_t kMaxTextSize = 16u << 20;

// Binding strength of what an operand's text ends up as; parentheses are added
// when tokens written without PtgParen need them to keep their meaning.
enum Prec : int {
    kComparison = 1,
    kConcat = 2,
    kAdditive = 3,
    kMultiplicative = 4,
    kPower = 5,
    kPercent = 6,
    kUnary = 7,
    kUnion = 8,
    kIntersection = 9,
    kRange = 10,
    kAtom = 20,
};

struct Operand {
    std::wstring text;
    int prec = kAtom;
};

// Shortest text that reads back as the same double, as Excel writes it: plain
// digits for everyday magnitudes, "1.5E+20" beyond.
std::wstring numberText(double v) {
    char buf[400];
    double a = std::fabs(v);
    auto format =
        a == 0 || (a >= 1e-5 && a < 1e15) ? std::chars_format::fixed : std::chars_format::scientific;
    auto r = std::to_chars(buf, buf + sizeof buf, v, format);
    std::wstring s;
    for (char* p = buf; p < r.ptr; ++p) s += static_cast<wchar_t>(*p == 'e' ? 'E' : *p);
    return s;
}

std::wstring quoted(const std::wstring& s) {
    std::wstring q = L"\"";
    for (wchar_t c : s) {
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
    Decompiler(const uint8_t* rgce, size_t size, const uint8_t* extra, size_t extraSize,
               const BookContext& ctx, int baseRow, int baseCol, Kind kind)
        : in_(rgce, size),
          extra_(extra, extraSize),
          ctx_(ctx),
          baseRow_(baseRow),
          baseCol_(baseCol),
          kind_(kind) {}

    bool run(std::wstring& text, std::string& error, Anchor* anchor) {
        if (in_.atEnd()) return fail(error, "formula has no tokens");
        while (!in_.atEnd()) {
            size_t at = in_.offset();
            unsigned id = 0;
            in_.u8(id);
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
            if (textSize_ > kMaxTextSize) return fail(error, "formula text too long");
        }
        if (stack_.size() != 1) {
            return fail(error, stack_.empty()
                                   ? "formula leaves no value"
                                   : "formula leaves " + std::to_string(stack_.size()) + " values");
        }
        const Operand& top = stack_.back();
        text = top.prec == kUnion && kind_ != Kind::Name ? L"(" + top.text + L")" : top.text;
        error.clear();
        return true;
    }

private:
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
        std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFF);
        return buf;
    }

    std::string truncated(size_t at) { return "token at offset " + std::to_string(at) + " is truncated"; }

    void push(std::wstring text, int prec = kAtom) {
        textSize_ += text.size();
        stack_.push_back({std::move(text), prec});
    }

    bool pop(Operand& o) {
        if (stack_.empty()) return false;
        o = std::move(stack_.back());
        stack_.pop_back();
        return true;
    }

    static std::wstring wrap(const Operand& o, int minPrec) {
        return o.prec < minPrec ? L"(" + o.text + L")" : o.text;
    }

    bool token(unsigned id, size_t at) {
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
                push(L"(" + o.text + L")");
                return true;
            }
            case ptg::MissArg:
                push(L"");
                return true;
            case ptg::Str: {
                std::wstring s;
                unsigned cch = 0;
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
                push(e);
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
                push(std::to_wstring(v));
                return true;
            }
            case ptg::Num: {
                double d = 0;
                if (!in_.f64(d)) return bad(truncated(at));
                if (!std::isfinite(d)) return bad("invalid number at offset " + std::to_string(at));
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
        int p = kPrecs[id - ptg::Add];
        push(wrap(a, p) + kOps[id - ptg::Add] + wrap(b, p + 1), p);
        return true;
    }

    // XLUnicodeStringNoCch of cch characters.
    static bool chars(ByteReader& r, unsigned cch, std::wstring& s) {
        unsigned flags = 0;
        if (!r.u8(flags)) return false;
        bool wide = flags & 1;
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
        for (size_t i = 0; i < u.size(); ++i) {
            uint32_t c = u[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
                ++i;
            } else if (c >= 0xD800 && c < 0xE000) {
                c = 0xFFFD;
            }
            s += static_cast<wchar_t>(c);
        }
        return true;
    }

    bool attribute(size_t at) {
        unsigned flags = 0, data = 0;
        if (!in_.u8(flags) || !in_.u16(data)) return bad(truncated(at));
        if (flags & ptg::AttrChoose) {
            if (!in_.skip((static_cast<size_t>(data) + 1) * 2)) return bad(truncated(at));
            return true;
        }
        if (flags & ptg::AttrSum) {
            Operand o;
            if (!pop(o)) return underflow(at);
            push(L"SUM(" + o.text + L")");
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
                return callBuiltin(*f, static_cast<unsigned>(f->minArgs), at);
            }
            case ptg::FuncVar: {
                unsigned argc = 0, tab = 0;
                if (!in_.u8(argc) || !in_.u16(tab)) return bad(truncated(at));
                argc &= 0x7F;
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
                push(name);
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
                if (name.size() > 6 && name.compare(0, 6, L"_xlfn.") == 0) name.erase(0, 6);
                push(name);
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
                r.shape = RefRange::Shape::Area;
                if (r.first.row == 0 && r.last.row == kMaxRowsBiff8 - 1 && !rel) {
                    r.shape = RefRange::Shape::Columns;
                } else if (r.first.col == 0 && r.last.col == kMaxColsBiff8 - 1 && !rel) {
                    r.shape = RefRange::Shape::Rows;
                }
                return pushRange(r, base == ptg::Area3d, ixti, at);
            }
            case ptg::RefErr:
            case ptg::AreaErr:
            case ptg::RefErr3d:
            case ptg::AreaErr3d: {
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
                    push(prefix + L"#REF!");
                    return true;
                }
                if (!in_.skip(n)) return bad(truncated(at));
                push(L"#REF!");
                return true;
            }
            case ptg::MemArea: {
                unsigned cce = 0, count = 0;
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
            c.row = ((baseRow_ + static_cast<int16_t>(row)) % kMaxRowsBiff8 + kMaxRowsBiff8) % kMaxRowsBiff8;
        } else {
            c.row = static_cast<int>(row);
        }
        if (offsets && c.colRelative) {
            c.col = ((baseCol_ + static_cast<int8_t>(col & 0xFF)) % kMaxColsBiff8 + kMaxColsBiff8) %
                    kMaxColsBiff8;
        } else {
            if (col >= static_cast<unsigned>(kMaxColsBiff8)) return false;
            c.col = static_cast<int>(col);
        }
        return true;
    }

    bool sheets(unsigned ixti, std::wstring& prefix, size_t at) {
        int first = -1, last = -1;
        if (!ctx_.externSheetRange(static_cast<int>(ixti), &first, &last))
            return bad("unknown sheet reference " + std::to_string(ixti) + " at offset " +
                       std::to_string(at));
        if (first < 0 || last < 0) {
            prefix.clear();  // the sheet was deleted: the reference reads #REF!
            return true;
        }
        std::wstring a = ctx_.sheetName(first);
        std::wstring b = last != first ? ctx_.sheetName(last) : L"";
        if (a.empty() || (last != first && b.empty()))
            return bad("unknown sheet reference " + std::to_string(ixti) + " at offset " +
                       std::to_string(at));
        prefix = sheetPrefix(a, b);
        return true;
    }

    bool pushRange(const RefRange& r, bool threeD, unsigned ixti, size_t at) {
        std::wstring prefix;
        if (threeD) {
            if (!sheets(ixti, prefix, at)) return false;
            if (prefix.empty()) {
                push(L"#REF!");
                return true;
            }
        }
        push(prefix + rangeText(r));
        return true;
    }

    bool popArgs(unsigned argc, std::vector<Operand>& args, size_t at) {
        if (argc > stack_.size()) return underflow(at);
        args.assign(std::make_move_iterator(stack_.end() - argc), std::make_move_iterator(stack_.end()));
        stack_.resize(stack_.size() - argc);
        return true;
    }

    static std::wstring argList(const std::vector<Operand>& args, size_t from) {
        std::wstring s;
        for (size_t i = from; i < args.size(); ++i) {
            if (i > from) s += L',';
            // A union needs parentheses inside a call.
            s += args[i].prec == kUnion ? L"(" + args[i].text + L")" : args[i].text;
        }
        return s;
    }

    bool callBuiltin(const FunctionInfo& f, unsigned argc, size_t at) {
        std::vector<Operand> args;
        if (!popArgs(argc, args, at)) return false;
        push(widen(f.name) + L"(" + argList(args, 0) + L")");
        return true;
    }

    bool callExternal(unsigned argc, size_t at) {
        std::vector<Operand> args;
        if (argc == 0) return bad("external call without a name at offset " + std::to_string(at));
        if (!popArgs(argc, args, at)) return false;
        push(args[0].text + L"(" + argList(args, 1) + L")");
        return true;
    }

    bool arrayConstant(size_t at) {
        if (!in_.skip(7)) return bad(truncated(at));
        unsigned cols = 0, rows = 0;
        std::string truncatedExtra =
            "array constant of token at offset " + std::to_string(at) + " is truncated";
        if (!extra_.u8(cols) || !extra_.u16(rows)) return bad(truncatedExtra);
        size_t count = static_cast<size_t>(cols + 1) * (rows + 1);
        if (count > extra_.remaining()) return bad(truncatedExtra);
        std::wstring s = L"{";
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) s += i % (cols + 1) == 0 ? L';' : L',';
            unsigned type = 0;
            if (!extra_.u8(type)) return bad(truncatedExtra);
            switch (type) {
                case 0x00:
                    if (!extra_.skip(8)) return bad(truncatedExtra);
                    break;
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
                    s += quoted(str);
                    break;
                }
                case 0x04:
                case 0x10: {
                    unsigned v = 0;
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
            if (s.size() > kMaxTextSize) return bad("formula text too long");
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
    std::string error_;
};

}  // namespace

bool decompile(const uint8_t* rgce, size_t size, const uint8_t* extra, size_t extraSize,
               const BookContext& ctx, int baseRow, int baseCol, std::wstring& text, std::string& error,
               Anchor* anchor, Kind kind) {
    text.clear();
    if (anchor) *anchor = Anchor{};
    Decompiler d(rgce, size, extra, extraSize, ctx, baseRow, baseCol, kind);
    return d.run(text, error, anchor);
}

}  // namespace kit::formula
