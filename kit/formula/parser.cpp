/*
 * Turns formula text into a tree of Node objects by recursive descent, with one method per
 * precedence level. The levels run from binaryLevel's comparison-to-power operators, through
 * postfix '%', prefix signs, comma union, space intersection and ':' range, down to primary
 * operands. Parser keeps the text by reference, a cursor pos_ that every level advances, a nesting
 * count and the first error message. A failing step returns null or false, and every caller passes
 * that straight up. Several levels read past spaces and move the cursor back when no operator
 * follows, because a space is itself the intersection operator.
 */
#include "parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cwctype>

#include "error_literals.h"
#include "formula_check.h"
#include "ptg.h"
#include "text/utf.h"

namespace kit::formula {
namespace {

// binaryLevel, unaryLevel and primary all count against this one limit, so a single pair of
// parentheses uses several levels; the 257th active frame fails.
constexpr int kMaxDepth = 256;  // nesting of parentheses, calls and operators
// Checked before each item is added, so 65,535 items are accepted and the next one fails.
constexpr size_t kMaxArrayItems = 65535;
// Arguments of a call outside the function table, as formula text allows.
constexpr int kMaxCallArgs = 255;
// Excel's limit for a string constant in formula text (UTF-16 units).
constexpr size_t kMaxStringUnits = 255;

bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

class Parser {
public:
    // The text is held by reference and must outlive the parser; of the dialect only the AsRead
    // flag is kept.
    Parser(const std::wstring& text, bool topLevelUnion, Dialect dialect)
        : t_(text), topLevelUnion_(topLevelUnion), asRead_(dialect == Dialect::AsRead) {}

    std::unique_ptr<Node> parse() {
        // The limit applies to the raw text, leading '=' and spaces included.
        if (t_.size() > kMaxFormulaChars) return fail("formula longer than 8,192 characters");
        skipSpaces();
        // Only one leading '=' is skipped: in "==1" the second '=' reaches primary and fails as
        // "unexpected '='".
        if (pos_ < t_.size() && t_[pos_] == L'=') ++pos_;
        skipSpaces();
        if (pos_ >= t_.size()) return fail("formula is empty");
        auto root = expression(topLevelUnion_);
        if (!root) return nullptr;
        skipSpaces();
        // Text left over ends in failure. In "1 2", intersection refuses a number, so '2' remains
        // and the message reads "unexpected '2' at position 3".
        if (pos_ < t_.size()) return fail("unexpected '" + toUtf8(std::wstring(1, t_[pos_])) + "'");
        return root;
    }

    const std::string& error() const { return error_; }

private:
    std::unique_ptr<Node> fail(const std::string& message) {
        // The first message wins, so later failures on the way back up keep it. The position is
        // the 1-based cursor, which some callers move back to an operand's start before failing.
        if (error_.empty()) error_ = message + " at position " + std::to_string(pos_ + 1);
        return nullptr;
    }

    // Lets bool-returning helpers record a message and fail in one statement.
    bool refuse(const std::string& message) {
        fail(message);
        return false;
    }

    void skipSpaces() {
        while (pos_ < t_.size() &&
               (t_[pos_] == L' ' || t_[pos_] == L'\n' || t_[pos_] == L'\r' || t_[pos_] == L'\t'))
            ++pos_;
    }

    bool peek(wchar_t c) const { return pos_ < t_.size() && t_[pos_] == c; }

    // The position is the cursor at creation; callers that have already read past an operand's
    // start overwrite it.
    std::unique_ptr<Node> make(Node::Kind kind) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->position = pos_;
        return n;
    }

    std::unique_ptr<Node> binary(int op, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
        auto n = make(Node::Kind::Binary);
        n->code = op;
        n->children.reserve(2);
        n->children.push_back(std::move(a));
        n->children.push_back(std::move(b));
        return n;
    }

    // Undoes its increment on every return path, failures included, so depth_ counts only the
    // frames still active.
    struct Depth {
        explicit Depth(int& d) : d_(d) { ++d_; }
        ~Depth() { --d_; }
        int& d_;
    };

    // Parentheses call this with union allowed, and function arguments call it without.
    std::unique_ptr<Node> expression(bool allowUnion) { return binaryLevel(1, allowUnion); }

    // Binary operators: comparisons 1, & 2, + - 3, * / 4, ^ 5; all left-associative.
    bool peekBinary(int& op, int& prec, size_t& len) {
        // Only looks: the cursor stays put, and len tells the caller how many characters the
        // operator spans (2 for "<=", "<>", ">="). Here '=' is always a comparison, since parse
        // has already taken a leading one.
        if (pos_ >= t_.size()) return false;
        wchar_t c = t_[pos_];
        wchar_t d = pos_ + 1 < t_.size() ? t_[pos_ + 1] : 0;
        len = 1;
        switch (c) {
            case L'=':
                op = ptg::Eq;
                prec = 1;
                return true;
            case L'<':
                if (d == L'=') {
                    op = ptg::Le;
                    len = 2;
                } else if (d == L'>') {
                    op = ptg::Ne;
                    len = 2;
                } else
                    op = ptg::Lt;
                prec = 1;
                return true;
            case L'>':
                if (d == L'=') {
                    op = ptg::Ge;
                    len = 2;
                } else
                    op = ptg::Gt;
                prec = 1;
                return true;
            case L'&':
                op = ptg::Concat;
                prec = 2;
                return true;
            case L'+':
                op = ptg::Add;
                prec = 3;
                return true;
            case L'-':
                op = ptg::Sub;
                prec = 3;
                return true;
            case L'*':
                op = ptg::Mul;
                prec = 4;
                return true;
            case L'/':
                op = ptg::Div;
                prec = 4;
                return true;
            case L'^':
                op = ptg::Power;
                prec = 5;
                return true;
            default:
                return false;
        }
    }

    // Precedence climbing: for "1+2*3", '+' (3) recurses with minPrec 4, where '*' (4) still
    // binds, giving 1+(2*3).
    std::unique_ptr<Node> binaryLevel(int minPrec, bool allowUnion) {
        Depth guard(depth_);
        if (depth_ > kMaxDepth) return fail("formula nested too deeply");
        auto lhs = percentLevel(allowUnion);
        if (!lhs) return nullptr;
        for (;;) {
            skipSpaces();
            int op = 0, prec = 0;
            size_t len = 0;
            // An operator weaker than minPrec is left for an outer call, which binds it around the
            // whole result.
            if (!peekBinary(op, prec, len) || prec < minPrec) return lhs;
            pos_ += len;
            // Asking for prec+1 makes an equal operator stop the inner call, so "2^3^2" builds
            // (2^3)^2.
            auto rhs = binaryLevel(prec + 1, allowUnion);
            if (!rhs) return nullptr;
            lhs = binary(op, std::move(lhs), std::move(rhs));
        }
    }

    // '%' applies to a whole unary operand: "-2%" is Percent(Uminus(2)), and "5%%" nests two
    // Percent nodes.
    std::unique_ptr<Node> percentLevel(bool allowUnion) {
        auto operand = unaryLevel(allowUnion);
        if (!operand) return nullptr;
        for (;;) {
            size_t save = pos_;
            skipSpaces();
            if (!peek(L'%')) {
                // With no '%', the spaces stay unread for the caller.
                pos_ = save;
                return operand;
            }
            ++pos_;
            auto n = make(Node::Kind::Unary);
            n->code = ptg::Percent;
            n->children.push_back(std::move(operand));
            operand = std::move(n);
        }
    }

    std::unique_ptr<Node> unaryLevel(bool allowUnion) {
        Depth guard(depth_);
        if (depth_ > kMaxDepth) return fail("formula nested too deeply");
        skipSpaces();
        // Signs recurse, so "--A1" nests two Unary nodes and each sign uses one depth level.
        if (peek(L'-') || peek(L'+')) {
            auto n = make(Node::Kind::Unary);
            n->code = t_[pos_] == L'-' ? ptg::Uminus : ptg::Uplus;
            ++pos_;
            auto operand = unaryLevel(allowUnion);
            if (!operand) return nullptr;
            n->children.push_back(std::move(operand));
            return n;
        }
        // A prefix sign sits above union, intersection and range, so "-A1:B2" negates the whole
        // range.
        return unionLevel(allowUnion);
    }

    std::unique_ptr<Node> unionLevel(bool allowUnion) {
        auto lhs = intersectionLevel();
        if (!lhs) return nullptr;
        // Union stays off inside function arguments, where ',' separates arguments; parentheses
        // turn it back on, as in SUM((A1,B1)).
        while (allowUnion) {
            size_t save = pos_;
            skipSpaces();
            if (!peek(L',')) {
                pos_ = save;
                break;
            }
            ++pos_;
            auto rhs = intersectionLevel();
            if (!rhs) return nullptr;
            lhs = binary(ptg::Union, std::move(lhs), std::move(rhs));
        }
        return lhs;
    }

    bool startsOperand(wchar_t c) const {
        // Characters that can begin the right operand of a space intersection.
        return isNameStart(c) || c == L'$' || c == L'\'' || c == L'(' || c == L'#' || isDigit(c);
    }

    // What may stand beside the intersection (space) operator.
    static bool referenceLike(const Node& n) {
        // A parenthesised operand counts, so "(A1:B2) C1" is an intersection.
        switch (n.kind) {
            case Node::Kind::Reference:
            case Node::Kind::Name:
            case Node::Kind::Function:
            case Node::Kind::Paren:
                return true;
            case Node::Kind::Error:
                return n.code == kRefErrorCode;  // a reference that no longer exists
            case Node::Kind::Binary:
                return n.code == ptg::Range || n.code == ptg::Isect || n.code == ptg::Union;
            default:
                return false;
        }
    }

    std::unique_ptr<Node> intersectionLevel() {
        auto lhs = rangeLevel();
        if (!lhs) return nullptr;
        for (;;) {
            size_t save = pos_;
            skipSpaces();
            // An intersection needs at least one space (pos_ != save) and a reference-like left
            // side. Otherwise the spaces stay unread and lhs is returned, so "1 2" leaves '2' for
            // parse to reject.
            if (pos_ == save || pos_ >= t_.size() || !startsOperand(t_[pos_]) || !referenceLike(*lhs)) {
                pos_ = save;
                return lhs;
            }
            size_t rhsAt = pos_;
            auto rhs = rangeLevel();
            if (!rhs) return nullptr;
            // Once a space has been taken as an operator, a right side that is not reference-like
            // is an error at that side's first character.
            if (!referenceLike(*rhs)) {
                pos_ = rhsAt;
                return fail("unexpected '" + toUtf8(std::wstring(1, t_[pos_])) + "'");
            }
            lhs = binary(ptg::Isect, std::move(lhs), std::move(rhs));
        }
    }

    std::unique_ptr<Node> rangeLevel() {
        auto lhs = primary();
        if (!lhs) return nullptr;
        for (;;) {
            size_t save = pos_;
            skipSpaces();
            if (!peek(L':')) {
                pos_ = save;
                return lhs;
            }
            // A constant before ':', as in "\"a\":B1", fails with the cursor still on ':'.
            if (!referenceLike(*lhs)) return fail("unexpected ':'");
            ++pos_;
            skipSpaces();
            size_t rhsAt = pos_;
            // Left to right: in "A1:B2:C3" the operand after a ':' is one cell.
            auto rhs = primary(true);
            if (!rhs) return nullptr;
            if (!referenceLike(*rhs)) {
                pos_ = rhsAt;
                return fail("reference expected after ':'");
            }
            if (lhs->kind == Node::Kind::Reference && rhs->kind == Node::Kind::Reference &&
                lhs->range.shape == RefRange::Shape::Cell && rhs->range.shape == RefRange::Shape::Cell &&
                rhs->sheet1.empty()) {
                // "A1 : B2" is the area A1:B2.
                lhs->range.shape = RefRange::Shape::Area;
                // The merged area keeps lhs's sheets and start; continue lets a further ':' extend
                // it. A right side with its own sheet, as in "A1:Sheet1!B2", becomes a Range node
                // instead.
                lhs->range.last = rhs->range.first;
                lhs->end = rhs->end;
                continue;
            }
            // Every other pair, such as a name or an area on either side, becomes a Range node.
            lhs = binary(ptg::Range, std::move(lhs), std::move(rhs));
        }
    }

    // cellOnly only reaches reference, which then reads a single cell.
    std::unique_ptr<Node> primary(bool cellOnly = false) {
        Depth guard(depth_);
        if (depth_ > kMaxDepth) return fail("formula nested too deeply");
        skipSpaces();
        if (pos_ >= t_.size()) return fail("operand expected");
        wchar_t c = t_[pos_];
        if (c == L'"') return stringLiteral();
        if (c == L'#') return errorLiteral();
        if (c == L'{') return arrayConstant();
        // The parentheses stay in the tree as a Paren node, and union is allowed inside them.
        if (c == L'(') {
            auto n = make(Node::Kind::Paren);
            ++pos_;
            auto inner = expression(true);
            if (!inner) return nullptr;
            skipSpaces();
            if (!peek(L')')) return fail("')' expected");
            ++pos_;
            n->children.push_back(std::move(inner));
            return n;
        }
        // reference returns null with no message when the text is not a reference. With a message
        // set, the text was a malformed reference, and stopping here keeps that message.
        if (auto ref = reference(cellOnly)) return ref;
        if (!error_.empty()) return nullptr;
        // Only text read from a file may name a book in brackets: [1]Sheet1!A1.
        if (c == L'[') return fail("reference into another book");
        // A leading '.' starts a number, as in ".5".
        if (isDigit(c) || c == L'.') return numberLiteral();
        if (isNameStart(c)) return identifier();
        return fail("unexpected '" + toUtf8(std::wstring(1, c)) + "'");
    }

    // A doubled quote is one quote: "\"say \"\"hi\"\"\"" holds say "hi".
    std::unique_ptr<Node> stringLiteral() {
        auto n = make(Node::Kind::String);
        ++pos_;
        for (;;) {
            if (pos_ >= t_.size()) return fail("unterminated string");
            wchar_t c = t_[pos_++];
            if (c == L'"') {
                if (peek(L'"')) {
                    n->text += L'"';
                    ++pos_;
                    continue;
                }
                // Counted after unescaping, in UTF-16 units, so a character outside the basic
                // plane counts as two. The cursor goes back to the opening quote for the message.
                if (utf16Length(n->text) > kMaxStringUnits) {
                    pos_ = n->position;
                    return fail("string constant longer than 255 characters");
                }
                return n;
            }
            n->text += c;
        }
    }

    // Takes the first table entry whose text matches the input after uppercasing, so a lowercase
    // spelling matches. The cursor moves only on a match, and the length test keeps the comparison
    // inside the text.
    bool scanError(int& code) {
        for (const ErrorLiteral& e : kErrorLiterals) {
            std::wstring lit = e.text;
            if (t_.size() - pos_ < lit.size()) continue;
            bool same = true;
            for (size_t i = 0; i < lit.size() && same; ++i)
                same = static_cast<wchar_t>(std::towupper(t_[pos_ + i])) == lit[i];
            if (same) {
                pos_ += lit.size();
                code = e.code;
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<Node> errorLiteral() {
        auto n = make(Node::Kind::Error);
        if (!scanError(n->code)) return fail("unknown error literal");
        return n;
    }

    // Reads digits with an optional fraction and exponent. On failure it returns false with the
    // cursor unmoved, so "bad number" points at the number's start.
    bool scanNumber(double& value) {
        size_t start = pos_, p = pos_;
        while (p < t_.size() && isDigit(t_[p])) ++p;
        if (p < t_.size() && t_[p] == L'.') {
            ++p;
            while (p < t_.size() && isDigit(t_[p])) ++p;
        }
        // An empty run, or a lone '.', is no number.
        if (p == start || (p == start + 1 && t_[start] == L'.')) return false;
        // An exponent is taken only when a digit follows the optional sign: "1E+" reads as 1 and
        // leaves "E+" unread.
        if (p < t_.size() && (t_[p] == L'E' || t_[p] == L'e')) {
            size_t q = p + 1;
            if (q < t_.size() && (t_[q] == L'+' || t_[q] == L'-')) ++q;
            if (q < t_.size() && isDigit(t_[q])) {
                while (q < t_.size() && isDigit(t_[q])) ++q;
                p = q;
            }
        }
        // Whole numbers below 2^53 are exact in a double: read here, as most are.
        if (p - start <= 15 && std::all_of(t_.begin() + start, t_.begin() + p, isDigit)) {
            std::int64_t whole = 0;
            for (size_t i = start; i < p; ++i) whole = whole * 10 + (t_[i] - L'0');
            value = static_cast<double>(whole);
            pos_ = p;
            return true;
        }
        // Digits, '.', 'E' and a sign only: narrowed in place, on the stack when short.
        char shortDigits[64];
        std::string longDigits;
        char* digits = shortDigits;
        // A run of exactly 64 characters still fits the buffer.
        if (p - start > sizeof shortDigits) {
            longDigits.resize(p - start);
            digits = &longDigits[0];
        }
        // Every character here is an ASCII digit, '.', 'E', 'e' or a sign, so narrowing keeps it
        // intact.
        for (size_t i = start; i < p; ++i) digits[i - start] = static_cast<char>(t_[i]);
        auto r = std::from_chars(digits, digits + (p - start), value);
        // Overflow such as "1E400" makes from_chars report an error; either that or a non-finite
        // result rejects the number.
        if (r.ec != std::errc() || !std::isfinite(value)) return false;
        pos_ = p;
        return true;
    }

    std::unique_ptr<Node> numberLiteral() {
        auto n = make(Node::Kind::Number);
        if (!scanNumber(n->number)) return fail("bad number");
        // A name character right after the digits makes "12abc" one bad number, not a number
        // beside a name.
        if (pos_ < t_.size() && (isNameStart(t_[pos_]) || isDigit(t_[pos_]))) return fail("bad number");
        return n;
    }

    // Unquoted sheet name run at p: letters, digits, '_', '.'.
    size_t sheetRun(size_t p) const {
        while (p < t_.size() && (std::iswalnum(t_[p]) || t_[p] == L'_' || t_[p] == L'.' || t_[p] > 0x7F)) ++p;
        return p;
    }

    static bool isCell(const std::wstring& word) {
        RefRange range;
        size_t end = 0;
        // True only when the whole word is a single cell, such as "A1".
        return scanRange(word, 0, range, end, true) && end == word.size();
    }

    // Sheet prefix ("Sheet1!", "'My Sheet'!", "Sheet1:Sheet3!") at pos_; false when none.
    bool sheetPrefix(std::wstring& first, std::wstring& last, bool& bad) {
        // The caller ensures pos_ < t_.size(). The cursor moves only on success; bad tells a
        // malformed prefix, whose message is already set, from no prefix at all.
        bad = false;
        size_t p = pos_;
        std::wstring name;
        if (t_[p] == L'\'') {
            ++p;
            for (;;) {
                if (p >= t_.size()) {
                    bad = true;
                    fail("unterminated sheet name");
                    return false;
                }
                if (t_[p] == L'\'') {
                    // A doubled quote inside quotes is one quote: 'It''s'! names the sheet It's.
                    if (p + 1 < t_.size() && t_[p + 1] == L'\'') {
                        name += L'\'';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                name += t_[p++];
            }
            if (p >= t_.size() || t_[p] != L'!') {
                bad = true;
                fail("'!' expected after sheet name");
                return false;
            }
            // A colon inside the quotes splits a 3-D span: 'Jan 1:Mar 1'! gives first "Jan 1" and
            // last "Mar 1".
            size_t colon = name.find(L':');
            if (colon != std::wstring::npos) {
                first = name.substr(0, colon);
                last = name.substr(colon + 1);
            } else {
                first = name;
                last.clear();
            }
            if (first.empty() || (colon != std::wstring::npos && last.empty())) {
                bad = true;
                fail("empty sheet name");
                return false;
            }
            // '[1]Sheet 1'!A1 points into another book (no sheet name holds a
            // bracket): only text read from a file may.
            if (!asRead_ && first[0] == L'[') {
                bad = true;
                fail("reference into another book");
                return false;
            }
            pos_ = p + 1;
            return true;
        }
        size_t e = sheetRun(p);
        if (e == p) return false;
        if (e < t_.size() && t_[e] == L'!') {
            first = t_.substr(p, e - p);
            last.clear();
            pos_ = e + 1;
            return true;
        }
        // "A1:Sheet1!B2" is the range from A1 to Sheet1!B2: a sheet called A1 is
        // written quoted, so a cell before the ':' starts no 3-D span.
        if (e < t_.size() && t_[e] == L':' && !isCell(t_.substr(p, e - p))) {
            // The second run must be non-empty and end at '!'; otherwise nothing is consumed and
            // there is no prefix.
            size_t e2 = sheetRun(e + 1);
            if (e2 > e + 1 && e2 < t_.size() && t_[e2] == L'!') {
                first = t_.substr(p, e - p);
                last = t_.substr(e + 1, e2 - e - 1);
                pos_ = e2 + 1;
                return true;
            }
        }
        return false;
    }

    // The node is made only once a reference or name is found: every number
    // and name is tried here first.
    std::unique_ptr<Node> reference(bool cellOnly) {
        // Reads an optional book, then an optional sheet prefix, then a range. Failing that, it
        // reads #REF! or a sheet-local name. Without a prefix it restores the cursor and returns
        // null with no message.
        size_t start = pos_;
        std::wstring sheet1, sheet2;
        bool bad = false;
        std::wstring book;
        // The book keeps its brackets and is put in front of sheet1 below, so "[1]Sheet1!A1" gives
        // sheet1 "[1]Sheet1".
        if (asRead_ && peek(L'[') && !externalBook(book)) return nullptr;
        bool prefixed = sheetPrefix(sheet1, sheet2, bad);
        if (bad) return nullptr;
        if (!book.empty()) {
            if (!prefixed && peek(L'!')) {  // [1]!Name: a name of that book
                ++pos_;
                prefixed = true;
            } else if (!prefixed) {
                return fail("sheet or '!' expected after a book in brackets");
            }
            sheet1.insert(0, book);
        }
        // Positions the node at start, so it covers the prefix. It moves the sheet strings out,
        // and each path calls it at most once.
        auto made = [&](Node::Kind kind) {
            auto n = make(kind);
            n->position = start;
            n->sheet1 = std::move(sheet1);
            n->sheet2 = std::move(sheet2);
            return n;
        };
        size_t end = 0;
        RefRange range;
        if (scanRange(t_, pos_, range, end, cellOnly)) {
            auto n = made(Node::Kind::Reference);
            n->range = range;
            // rangeAt is where the range text begins after the prefix; end is just past it.
            n->rangeAt = pos_;
            n->end = end;
            pos_ = end;
            return n;
        }
        if (prefixed) {
            int code = 0;
            if (peek(L'#') && scanError(code) && code == kRefErrorCode) {
                auto n = made(Node::Kind::Error);  // Sheet1!#REF! reads as #REF!
                n->code = code;
                return n;
            }
            if (!cellOnly && sheet2.empty() && pos_ < t_.size() && isNameStart(t_[pos_])) {
                // A name local to that sheet: Sheet1!Rate; or of another book,
                // a table's too: [1]!Rate, [1]!Table1[Col].
                size_t nameAt = pos_;
                while (pos_ < t_.size() && isNameChar(t_[pos_])) ++pos_;
                if (!book.empty() && peek(L'[') && !tableParts()) return nullptr;
                // A prefixed name followed by '(' is not taken as a call and falls through to the
                // failure below.
                if (!peek(L'(')) {
                    auto n = made(Node::Kind::Name);
                    n->text = t_.substr(nameAt, pos_ - nameAt);
                    n->rangeAt = nameAt;
                    n->end = pos_;
                    return n;
                }
            }
            // The cursor goes back to the prefix's start, so the message points there.
            pos_ = start;
            return fail("cell reference expected after sheet name");
        }
        // With no prefix nothing is left consumed, and primary goes on to numbers and names.
        pos_ = start;
        return nullptr;
    }

    std::unique_ptr<Node> identifier() {
        size_t start = pos_;
        while (pos_ < t_.size() && isNameChar(t_[pos_])) ++pos_;
        std::wstring word = t_.substr(start, pos_ - start);
        // The word is kept as written for call, which looks it up in the function table.
        if (peek(L'(')) return call(word, start);
        if (peek(L'[')) {
            if (asRead_) return structuredReference(start);
            pos_ = start;
            return fail("structured (table) reference");
        }
        std::wstring upper;
        for (wchar_t c : word) upper += static_cast<wchar_t>(std::towupper(c));
        // TRUE and FALSE match in any case, but only without '(' after them (TRUE() is a call).
        // Other words become Name nodes keeping the original spelling.
        if (upper == L"TRUE" || upper == L"FALSE") {
            auto n = make(Node::Kind::Bool);
            n->position = start;
            n->code = upper == L"TRUE";
            return n;
        }
        auto n = make(Node::Kind::Name);
        n->position = start;
        n->text = word;
        return n;
    }

    // The book of a reference into another book: "[1]" of [1]Sheet1!A1.
    bool externalBook(std::wstring& book) {
        // Takes the first ']' after the cursor. "[]" is refused; "[1]Sheet1" gives book "[1]" and
        // leaves the cursor on 'S'.
        size_t close = t_.find(L']', pos_);
        if (close == std::wstring::npos || close == pos_ + 1) return refuse("book expected in '[...]'");
        book = t_.substr(pos_, close + 1 - pos_);
        pos_ = close + 1;
        return true;
    }

    // Table1[Col], Table1[[#This Row],[Col]], Table1[[#Headers],[A]:[B]]: the
    // table name and its brackets, kept whole.
    std::unique_ptr<Node> structuredReference(size_t start) {
        if (!tableParts()) return nullptr;
        auto n = make(Node::Kind::Name);
        n->position = start;
        // The Name text spans the table name and all its brackets, e.g. "Table1[Col]".
        n->text = t_.substr(start, pos_ - start);
        return n;
    }

    // The brackets after a table's name, nested ones within. A quote escapes
    // the next character of a column name ("Col']x" is the column Col]x).
    bool tableParts() {
        // The cursor must be on '['. For "[[#Headers],[A]:[B]]", depth goes 1,2,1,2,1,2,1,0 and
        // the loop stops after the last ']'.
        int depth = 0;
        do {
            if (pos_ >= t_.size()) return refuse("unterminated '['");
            wchar_t c = t_[pos_++];
            if (c == L'\'') {
                if (pos_ < t_.size()) ++pos_;
            } else if (c == L'[') {
                ++depth;
            } else if (c == L']') {
                --depth;
            }
        } while (depth > 0);
        return true;
    }

    std::unique_ptr<Node> call(const std::wstring& name, size_t start) {
        const FunctionInfo* f = findFunction(name);
        // In the Own dialect an unknown function fails here; this message is set directly and
        // carries no position.
        if (!f && !asRead_) {
            if (error_.empty()) error_ = "unknown function " + toUtf8(name);
            return nullptr;
        }
        auto n = make(Node::Kind::Function);
        n->position = start;
        n->text = name;
        n->function = f;
        ++pos_;  // (
        skipSpaces();
        if (peek(L')')) {
            ++pos_;
        } else {
            for (;;) {
                skipSpaces();
                // An empty slot becomes a Missing node: "IF(A1,,2)" has three children, while
                // "F()" and "F( )" have none.
                if (peek(L',') || peek(L')')) {
                    n->children.push_back(make(Node::Kind::Missing));
                } else {
                    // Union is off, so a ',' at an argument's top level ends it.
                    auto arg = expression(false);
                    if (!arg) return nullptr;
                    n->children.push_back(std::move(arg));
                }
                skipSpaces();
                if (peek(L',')) {
                    ++pos_;
                    continue;
                }
                if (peek(L')')) {
                    ++pos_;
                    break;
                }
                return fail("',' or ')' expected");
            }
        }
        int count = static_cast<int>(n->children.size());
        // The cursor goes back to the function name so the count error points at it.
        if (!f) {  // a call outside the table: only formula text's own limit
            if (count <= kMaxCallArgs) return n;
            pos_ = start;
            return fail(toUtf8(name) + " takes at most " + std::to_string(kMaxCallArgs) + " arguments");
        }
        int maxArgs = f->textMaxArgs();
        if (count < f->minArgs || count > maxArgs) {
            pos_ = start;
            // With minArgs 1, a maximum of 3 and 4 arguments given, this reads "takes 1 to 3
            // arguments, not 4"; "argument" is singular only when the maximum is 1.
            std::string expected = f->minArgs == maxArgs
                                       ? std::to_string(f->minArgs)
                                       : std::to_string(f->minArgs) + " to " + std::to_string(maxArgs);
            return fail(std::string(f->name) + " takes " + expected + " argument" +
                        (maxArgs == 1 ? "" : "s") + ", not " + std::to_string(count));
        }
        return n;
    }

    // Accepts a string, an error literal, a number with an optional sign (spaces allowed after the
    // sign) or TRUE/FALSE. References and expressions are refused. At the end of the text it
    // returns false with no message.
    bool arrayItem(ArrayItem& item) {
        skipSpaces();
        if (pos_ >= t_.size()) return false;
        wchar_t c = t_[pos_];
        if (c == L'"') {
            auto s = stringLiteral();
            if (!s) return false;
            item.type = ArrayItem::Type::String;
            item.text = s->text;
            return true;
        }
        if (c == L'#') {
            item.type = ArrayItem::Type::Error;
            if (!scanError(item.code)) return refuse("unknown error literal");
            return true;
        }
        bool negative = false;
        if (c == L'-' || c == L'+') {
            negative = c == L'-';
            ++pos_;
            skipSpaces();
        }
        if (pos_ < t_.size() && (isDigit(t_[pos_]) || t_[pos_] == L'.')) {
            item.type = ArrayItem::Type::Number;
            if (!scanNumber(item.number)) return refuse("bad number");
            if (negative) item.number = -item.number;
            return true;
        }
        size_t start = pos_;
        while (pos_ < t_.size() && std::iswalpha(t_[pos_])) ++pos_;
        std::wstring word;
        for (size_t i = start; i < pos_; ++i) word += static_cast<wchar_t>(std::towupper(t_[i]));
        // A sign before TRUE or FALSE, as in "-TRUE", is refused.
        if (start != pos_ && !negative && (word == L"TRUE" || word == L"FALSE")) {
            item.type = ArrayItem::Type::Bool;
            item.code = word == L"TRUE";
            return true;
        }
        // The cursor goes back to the word's start so the message points at it.
        pos_ = start;
        return refuse("constant expected in array");
    }

    std::unique_ptr<Node> arrayConstant() {
        // "{1,2;3,4}" gives 2 rows and 2 columns, with items stored row by row as 1,2,3,4.
        auto n = make(Node::Kind::Array);
        ++pos_;
        int cols = 0, col = 0, rows = 1;
        for (;;) {
            ArrayItem item;
            // The first message wins, so this one shows only when arrayItem set none, as at the
            // end of the text; "{}" gets arrayItem's own message.
            if (!arrayItem(item)) return fail("constant expected in array");
            if (n->items.size() >= kMaxArrayItems) return fail("array constant too large");
            n->items.push_back(std::move(item));
            ++col;
            skipSpaces();
            if (peek(L',')) {
                ++pos_;
                continue;
            }
            if (peek(L';') || peek(L'}')) {
                // The first row fixes the width, and each later row is checked at its ';' or '}',
                // so "{1,2;3}" fails at '}'.
                if (rows == 1)
                    cols = col;
                else if (col != cols)
                    return fail("array rows differ in length");
                col = 0;
                if (peek(L'}')) {
                    ++pos_;
                    break;
                }
                ++pos_;
                ++rows;
                continue;
            }
            return fail("',', ';' or '}' expected in array");
        }
        n->arrayRows = rows;
        n->arrayCols = cols;
        return n;
    }

    // Borrowed text; every position in the tree is an index into it.
    const std::wstring& t_;
    bool topLevelUnion_;
    bool asRead_;
    size_t pos_ = 0;
    // Frames currently open in binaryLevel, unaryLevel and primary.
    int depth_ = 0;
    // Empty until the first failure, and unchanged after it.
    std::string error_;
};

}  // namespace

// root is replaced either way and is null on failure; error is cleared on success, and "syntax
// error" stands in when a failure left no message.
bool parseFormula(const std::wstring& text, std::unique_ptr<Node>& root, std::string& error,
                  bool topLevelUnion, Dialect dialect) {
    Parser parser(text, topLevelUnion, dialect);
    root = parser.parse();
    if (!root) {
        error = parser.error().empty() ? "syntax error" : parser.error();
        return false;
    }
    error.clear();
    return true;
}

}  // namespace kit::formula
