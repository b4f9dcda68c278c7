/*
 * Turns formula text into BIFF8 parsed-formula bytes. compile parses the text into a syntax tree
 * and assigns operand classes, then Compiler walks the tree and appends tokens to out.rgce in
 * reverse Polish order: operands first, then their operator. Array constant values go to out.extra
 * instead. Sheets, defined names and add-in functions are turned into the indexes the tokens carry
 * through the BookContext. Only the first failure's message is kept and emission stops there;
 * compile then resets the result, so a caller never gets half-written tokens. The volatile prefix
 * and the overall length limit are applied only after the whole tree has been emitted.
 */
#include <cmath>

#include "byte_io.h"
#include "formula.h"
#include "operand_class.h"
#include "parser.h"
#include "ptg.h"
#include "text/utf.h"

namespace kit::formula {
namespace {

// Excel's own limit for a BIFF8 formula's tokens.
constexpr size_t kMaxRgceSize = 1800;
// Counted in UTF-16 code units after conversion, because PtgStr stores the length in one byte. A
// character outside the Basic Multilingual Plane therefore counts as two.
constexpr size_t kMaxStringChars = 255;

// XLUnicodeStringNoCch: 1-byte chars when all fit, UTF-16LE otherwise.
void putChars(std::vector<uint8_t>& out, const std::u16string& s) {
    // One character above 0xFF makes the whole string two bytes per character, and the flags byte
    // written first tells a reader which. The caller writes the character count before this.
    bool wide = false;
    for (char16_t c : s) wide = wide || c > 0xFF;
    putU8(out, wide ? 1 : 0);
    for (char16_t c : s) {
        if (wide)
            putU16(out, c);
        else
            putU8(out, c);
    }
}

// Holds the output and the first error across the recursive emit calls; one instance serves one
// formula.
class Compiler {
public:
    Compiler(BookContext& ctx, Kind kind, int sheet, CompileResult& out)
        : ctx_(ctx), kind_(kind), sheet_(sheet), out_(out) {}

    // Appends the tokens of n and of everything under it, operands before their operator. Returns
    // false after the first failure, and error() then says why.
    bool emit(const Node& n) {
        switch (n.kind) {
            case Node::Kind::Number:
                return number(n.number);
            case Node::Kind::String:
                return string(n.text);
            case Node::Kind::Bool:
                putU8(rgce(), ptg::Bool);
                putU8(rgce(), n.code ? 1 : 0);
                return true;
            case Node::Kind::Error:
                putU8(rgce(), ptg::Err);
                putU8(rgce(), n.code);
                return true;
            case Node::Kind::Missing:
                putU8(rgce(), ptg::MissArg);
                return true;
            case Node::Kind::Reference:
                return reference(n);
            case Node::Kind::Name:
                return name(n);
            case Node::Kind::Function:
                return call(n);
            case Node::Kind::Array:
                return array(n);
            case Node::Kind::Unary:
            case Node::Kind::Binary:
            case Node::Kind::Paren:
                return operatorChain(n);
        }
        return fail("unsupported formula element");
    }

    const std::string& error() const { return error_; }

private:
    // An operator chain is walked down its first operands in a loop: a tree
    // thousands of levels deep must not take a stack frame per level.
    bool operatorChain(const Node& top) {
        std::vector<const Node*> chain;
        const Node* n = &top;
        // Example: (1+2)*3 is Mul(Paren(Add(1,2)),3). The chain becomes Mul, Paren, Add, and n
        // stops at the number 1.
        for (; n->isOperator(); n = n->children[0].get()) chain.push_back(n);
        if (!emit(*n)) return false;
        // Walking the chain back from its innermost operator emits each operator's remaining
        // operands and then the operator itself, which gives 1 2 + () 3 * for the example. Paren
        // has only its first operand, so it adds its token alone.
        for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
            const Node& op = **at;
            for (size_t i = 1; i < op.children.size(); ++i) {
                if (!emit(*op.children[i])) return false;
            }
            // For every operator other than Paren, the node's code is the token id itself.
            putU8(rgce(), op.kind == Node::Kind::Paren ? ptg::Paren : op.code);
        }
        return true;
    }

    std::vector<uint8_t>& rgce() { return out_.rgce; }

    bool fail(const std::string& message) {
        // Only the first message is kept, because an inner failure is passed up again by each
        // caller that returns false.
        if (error_.empty()) error_ = message;
        return false;
    }

    bool number(double v) {
        // Whole numbers from 0 to 65535 fit PtgInt's unsigned 16 bits and take 3 bytes instead of
        // 9. Anything else, including negatives and fractions, becomes an IEEE double in PtgNum.
        if (v >= 0 && v <= 65535 && v == std::floor(v)) {
            putU8(rgce(), ptg::Int);
            putU16(rgce(), static_cast<unsigned>(v));
        } else {
            putU8(rgce(), ptg::Num);
            putDouble(rgce(), v);
        }
        return true;
    }

    bool string(const std::wstring& text) {
        std::u16string s = toUtf16(text);
        if (s.size() > kMaxStringChars) return fail("string constant longer than 255 characters");
        putU8(rgce(), ptg::Str);
        // The one-byte count goes before the flags byte that putChars writes.
        putU8(rgce(), static_cast<unsigned>(s.size()));
        putChars(rgce(), s);
        return true;
    }

    static unsigned colField(const CellPos& c) {
        return static_cast<unsigned>(c.col) | (c.colRelative ? 0x4000u : 0u) | (c.rowRelative ? 0x8000u : 0u);
    }

    bool reference(const Node& n) {
        RefRange r = n.range;
        using Shape = RefRange::Shape;
        // Whole columns or rows are stored as areas that reach the sheet's last row or last
        // column. For example, A:A becomes column A from row 0 to the last row.
        if (r.shape == Shape::Columns) r.last.row = kMaxRowsBiff8 - 1;
        if (r.shape == Shape::Rows) r.last.col = kMaxColsBiff8 - 1;
        // The bounds are checked on the widened range, but the message quotes the reference as it
        // was written.
        for (const CellPos* c : {&r.first, &r.last}) {
            if (c->row >= kMaxRowsBiff8 || c->col >= kMaxColsBiff8)
                return fail("reference " + toUtf8(rangeText(n.range)) +
                            " is beyond the 65,536 rows x 256 columns of an xls sheet");
        }
        // Each relative flag is swapped along with its coordinate. For example, B2:$A$1 is stored
        // as $A$1:B2.
        if (r.first.row > r.last.row)
            std::swap(r.first.row, r.last.row), std::swap(r.first.rowRelative, r.last.rowRelative);
        if (r.first.col > r.last.col)
            std::swap(r.first.col, r.last.col), std::swap(r.first.colRelative, r.last.colRelative);

        bool single = r.shape == Shape::Cell;
        int ixti = -1;
        if (inOtherBook(n)) return fail("reference into another book");
        // A sheet named in the text, or any reference in a defined name's formula, needs a 3D
        // token that carries an EXTERNSHEET index. A plain reference in a cell formula uses PtgRef
        // or PtgArea.
        if (!n.sheet1.empty() || kind_ == Kind::Name) {
            int first = sheet_, last = sheet_;
            if (!n.sheet1.empty()) {
                first = ctx_.sheetIndex(n.sheet1);
                if (first < 0) return lostReference(n, single);
                last = first;
                if (!n.sheet2.empty()) {
                    last = ctx_.sheetIndex(n.sheet2);
                    if (last < 0) return lostReference(n, single);
                    // Sheet3:Sheet1 and Sheet1:Sheet3 both come out as the same span, lower sheet
                    // index first.
                    if (last < first) std::swap(first, last);
                }
            } else if (first < 0) {
                return fail("reference " + toUtf8(rangeText(n.range)) + " needs a sheet name here");
            }
            ixti = ctx_.externSheet(first, last);
            // The index is written as 16 bits, so any value outside 0 to 0xFFFF is refused.
            if (ixti < 0 || ixti > 0xFFFF) return fail("cannot refer to sheet " + toUtf8(n.sheet1));
        }
        uint8_t id = single ? (ixti >= 0 ? ptg::Ref3d : ptg::Ref) : (ixti >= 0 ? ptg::Area3d : ptg::Area);
        // The operand class chosen by assignOperandClasses is ORed into the token id.
        putU8(rgce(), id | n.operandClass);
        if (ixti >= 0) putU16(rgce(), static_cast<unsigned>(ixti));
        // PtgRef holds a row and a column. PtgArea holds both rows before both columns.
        if (single) {
            putU16(rgce(), static_cast<unsigned>(r.first.row));
            putU16(rgce(), colField(r.first));
        } else {
            putU16(rgce(), static_cast<unsigned>(r.first.row));
            putU16(rgce(), static_cast<unsigned>(r.last.row));
            putU16(rgce(), colField(r.first));
            putU16(rgce(), colField(r.last));
        }
        return true;
    }

    // A reference to a sheet the book does not have (never added, or only in
    // the book a sheet was copied from) is kept as #REF!, the way the format
    // keeps a reference whose sheet was deleted: PtgRefErr3d / PtgAreaErr3d
    // through an EXTERNSHEET entry whose sheets "could not be found" (-1). The
    // formula and its cached result are saved; readers show #REF!.
    bool lostReference(const Node& n, bool single) {
        // Asks for the EXTERNSHEET entry whose first and last sheets are -1.
        int ixti = ctx_.externSheet(-1, -1);
        if (ixti < 0 || ixti > 0xFFFF) return fail("cannot refer to sheet " + toUtf8(n.sheet1));
        putU8(rgce(), (single ? ptg::RefErr3d : ptg::AreaErr3d) | n.operandClass);
        putU16(rgce(), static_cast<unsigned>(ixti));
        // Zero bytes fill the row and column fields (4 for a cell, 8 for an area), so the token
        // keeps the size of PtgRef3d or PtgArea3d.
        for (int i = 0; i < (single ? 4 : 8); ++i) putU8(rgce(), 0);
        return true;
    }

    // 'C:\Data\[Prices.xlsx]Sheet1'!A1: no sheet of a book has a bracket in
    // its name, and BIFF8 reaches other books only through links of their own.
    static bool inOtherBook(const Node& n) {
        return n.sheet1.find(L'[') != std::wstring::npos || n.sheet2.find(L'[') != std::wstring::npos;
    }

    bool name(const Node& n) {
        if (inOtherBook(n)) return fail("reference into another book");
        // A name is looked up in the formula's own sheet unless the text names a sheet. If that
        // sheet does not exist, the name is stored as a #REF! cell reference.
        int scope = sheet_;
        if (!n.sheet1.empty()) {
            scope = ctx_.sheetIndex(n.sheet1);
            if (scope < 0) return lostReference(n, true);
        }
        int index = ctx_.nameIndex(n.text, scope);
        // Only a positive index is written; zero or a negative value from nameIndex is refused as
        // an unknown name.
        if (index <= 0) return fail("unknown name " + toUtf8(n.text));
        putU8(rgce(), ptg::Name | n.operandClass);
        putU32(rgce(), static_cast<uint32_t>(index));
        return true;
    }

    bool call(const Node& n) {
        const FunctionInfo& f = *n.function;
        // One volatile function anywhere marks the whole formula volatile; compile adds the prefix
        // at the end.
        if (f.isVolatile) out_.isVolatile = true;
        unsigned argc = static_cast<unsigned>(n.children.size());
        if (argc > static_cast<unsigned>(f.maxArgs))
            return fail(std::string(f.name) + " takes at most " + std::to_string(f.maxArgs) +
                        " arguments in xls files");
        // An add-in function is called through PtgNameX. The name token comes first, counted as an
        // extra argument, then the real arguments, then PtgFuncVar with the external function id
        // and the argument count raised by one.
        if (f.isAddin()) {
            std::wstring stored;
            if (f.xlfn) stored = L"_xlfn.";
            for (const char* p = f.name; *p; ++p) stored += static_cast<wchar_t>(*p);
            int ixti = -1, index = 0;
            if (!ctx_.addinFunction(stored, &ixti, &index) || ixti < 0 || ixti > 0xFFFF || index <= 0)
                return fail(std::string("function ") + f.name + " is not available in xls files");
            putU8(rgce(), ptg::NameX | ptg::ClassRef);
            putU16(rgce(), static_cast<unsigned>(ixti));
            putU32(rgce(), static_cast<uint32_t>(index));
            for (const auto& c : n.children) {
                if (!emit(*c)) return false;
            }
            putU8(rgce(), ptg::FuncVar | n.operandClass);
            putU8(rgce(), argc + 1);
            putU16(rgce(), ptg::kExternalFunctionId);
            return true;
        }
        // IF and CHOOSE (ids 1 and 100) are laid out with jump tokens by the two methods below.
        if (f.id == 1) return conditional(n);
        if (f.id == 100) return choice(n);
        for (const auto& c : n.children) {
            if (!emit(*c)) return false;
        }
        // PtgFunc carries no count, because the function's argument count is fixed. PtgFuncVar
        // writes the count before the id.
        if (f.fixedArgs()) {
            putU8(rgce(), ptg::Func | n.operandClass);
            putU16(rgce(), static_cast<unsigned>(f.id));
        } else {
            putU8(rgce(), ptg::FuncVar | n.operandClass);
            putU8(rgce(), argc);
            putU16(rgce(), static_cast<unsigned>(f.id));
        }
        return true;
    }

    // IF as Excel stores it: the condition, a jump to the false branch, the true
    // branch, a skip to the end, the false branch, a skip, then the call itself.
    // Skip offsets count one byte less than the distance ([MS-XLS] PtgAttrGoto).
    bool conditional(const Node& n) {
        // Example IF(A1,1,2): PtgRef takes bytes 0-4, AttrIf 5-8, the true branch 9-11, its skip
        // 12-15, the false branch 16-18, its skip 19-22 and PtgFuncVar 23-26, so end is 27.
        if (!emit(*n.children[0])) return false;
        size_t ifAt = rgce().size();
        putU8(rgce(), ptg::Attr);
        putU8(rgce(), ptg::AttrIf);
        putU16(rgce(), 0);
        if (!emit(*n.children[1])) return false;
        std::vector<size_t> skips;
        skips.push_back(rgce().size());
        putU8(rgce(), ptg::Attr);
        putU8(rgce(), ptg::AttrSkip);
        putU16(rgce(), 0);
        size_t falseAt = rgce().size();
        // The false branch is optional; without it the call's count is 2, and no second skip is
        // written.
        if (n.children.size() > 2) {
            if (!emit(*n.children[2])) return false;
            skips.push_back(rgce().size());
            putU8(rgce(), ptg::Attr);
            putU8(rgce(), ptg::AttrSkip);
            putU16(rgce(), 0);
        }
        putU8(rgce(), ptg::FuncVar | n.operandClass);
        putU8(rgce(), static_cast<unsigned>(n.children.size()));
        putU16(rgce(), 1);
        size_t end = rgce().size();
        // The offsets are 16-bit fields, patched only once the whole call has been written.
        if (end > 0xFFFF) return fail("formula too long for an xls file");
        // The jump is measured from the end of the AttrIf token: 16 - 9 = 7 in the example.
        // Without a false branch, the jump lands on the call.
        patchU16(rgce(), ifAt + 2, static_cast<unsigned>(falseAt - (ifAt + 4)));
        // Each skip counts one byte short of the end: 27 - 16 - 1 = 10 and 27 - 23 - 1 = 3. All
        // offsets are relative, so the volatile prefix that compile may insert at the front leaves
        // them valid.
        for (size_t at : skips) patchU16(rgce(), at + 2, static_cast<unsigned>(end - (at + 4) - 1));
        return true;
    }

    // CHOOSE as Excel stores it: the index, a jump table (from the table's start to
    // each choice and to the call), each choice followed by a skip to the end.
    bool choice(const Node& n) {
        if (!emit(*n.children[0])) return false;
        // choices counts the arguments after the index.
        size_t choices = n.children.size() - 1;
        size_t at = rgce().size();
        putU8(rgce(), ptg::Attr);
        putU8(rgce(), ptg::AttrChoose);
        putU16(rgce(), static_cast<unsigned>(choices));
        size_t table = rgce().size();
        // There are choices + 1 entries: one per choice and a last one to the call. They are zero
        // for now and are filled in as the choices are emitted.
        for (size_t i = 0; i <= choices; ++i) putU16(rgce(), 0);
        std::vector<size_t> skips;
        for (size_t i = 1; i < n.children.size(); ++i) {
            // Entries count from the table's start, the byte after the AttrChoose header. Example
            // CHOOSE(A1,1,2): the table starts at 9 and takes 6 bytes. The first choice starts at
            // 15 and gets 6, the second starts at 22 and gets 13, and the call at 29 gets 20.
            patchU16(rgce(), table + 2 * (i - 1), static_cast<unsigned>(rgce().size() - table));
            if (!emit(*n.children[i])) return false;
            skips.push_back(rgce().size());
            putU8(rgce(), ptg::Attr);
            putU8(rgce(), ptg::AttrSkip);
            putU16(rgce(), 0);
        }
        patchU16(rgce(), table + 2 * choices, static_cast<unsigned>(rgce().size() - table));
        putU8(rgce(), ptg::FuncVar | n.operandClass);
        putU8(rgce(), static_cast<unsigned>(n.children.size()));
        putU16(rgce(), 100);
        size_t end = rgce().size();
        // The span from the AttrChoose token to the end must fit 16 bits.
        if (end - at > 0xFFFF) return fail("formula too long for an xls file");
        // As in IF, each skip counts one byte short of the end. In the example, end is 33, so the
        // skips are 33 - 22 - 1 = 10 and 33 - 29 - 1 = 3.
        for (size_t skip : skips) patchU16(rgce(), skip + 2, static_cast<unsigned>(end - (skip + 4) - 1));
        return true;
    }

    bool array(const Node& n) {
        // Columns and rows are stored less one, in one byte and two bytes, hence the limits of 256
        // and 65536.
        if (n.arrayCols > 256 || n.arrayRows > 65536) return fail("array constant too large for an xls file");
        putU8(rgce(), ptg::Array | n.operandClass);
        // PtgArray's seven bytes stay zero; the array's values go to out.extra.
        for (int i = 0; i < 7; ++i) putU8(rgce(), 0);
        std::vector<uint8_t>& x = out_.extra;
        putU8(x, static_cast<unsigned>(n.arrayCols - 1));
        putU16(x, static_cast<unsigned>(n.arrayRows - 1));
        for (const ArrayItem& item : n.items) {
            switch (item.type) {
                case ArrayItem::Type::Number:
                    putU8(x, 0x01);
                    putDouble(x, item.number);
                    break;
                case ArrayItem::Type::String: {
                    std::u16string s = toUtf16(item.text);
                    if (s.size() > kMaxStringChars) return fail("string constant longer than 255 characters");
                    putU8(x, 0x02);
                    putU16(x, static_cast<unsigned>(s.size()));
                    putChars(x, s);
                    break;
                }
                case ArrayItem::Type::Bool:
                case ArrayItem::Type::Error:
                    putU8(x, item.type == ArrayItem::Type::Bool ? 0x04 : 0x10);
                    putU8(x, static_cast<unsigned>(item.code));
                    // Bool and error items are padded to 8 bytes after the type byte, the same
                    // size as a number item.
                    for (int i = 0; i < 7; ++i) putU8(x, 0);
                    break;
            }
        }
        return true;
    }

    BookContext& ctx_;
    Kind kind_;
    int sheet_;
    CompileResult& out_;
    std::string error_;
};

}  // namespace

bool compile(const std::wstring& text, BookContext& ctx, Kind kind, int sheet, CompileResult& out,
             std::string& error) {
    // Reset first, so nothing from an earlier call survives, even when parsing fails.
    out = CompileResult{};
    std::unique_ptr<Node> root;
    if (!parseFormula(text, root, error, kind == Kind::Name)) return false;
    // Operand classes must be assigned before emission, because each token id is ORed with its
    // node's class.
    assignOperandClasses(*root, kind);
    Compiler compiler(ctx, kind, sheet, out);
    if (!compiler.emit(*root)) {
        error = compiler.error();
        out = CompileResult{};
        return false;
    }
    // Inserted at the front after emission, because whether any function is volatile is known only
    // then.
    if (out.isVolatile) {
        // Marks the formula volatile for Excel's recalculation.
        static const uint8_t kVolatile[] = {ptg::Attr, ptg::AttrSemi, 0, 0};
        out.rgce.insert(out.rgce.begin(), kVolatile, kVolatile + 4);
    }
    // The limit is checked after the prefix is inserted, so its 4 bytes count toward it.
    if (out.rgce.size() > kMaxRgceSize) {
        out = CompileResult{};
        error = "formula too long for an xls file";
        return false;
    }
    error.clear();
    return true;
}

}  // namespace kit::formula
