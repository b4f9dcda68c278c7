#include "name_records.h"

#include <cwctype>
#include <set>
#include <utility>

#include "formula/parser.h"
#include "record_ids.h"

namespace kit::xls {
namespace {

// Applies both when saving (names past it are skipped) and when reading (reading fails).
constexpr size_t kMaxNames = 65535;
constexpr int kPrintArea = 0x06;
constexpr int kPrintTitles = 0x07;
constexpr uint16_t kNameHidden = 0x0001, kNameBuiltin = 0x0020;
// 2 option bytes, 1, 1 length byte, 2 token length, 2, 2 sheet scope, 4: 14 bytes, matching what
// writeLinkRecords writes before the text.
constexpr size_t kNameRecordHead = 14;  // the fields before the name's text
constexpr uint8_t kPtgArea3d = 0x3B, kPtgUnion = 0x10, kPtgMemFunc = 0x29;
constexpr const wchar_t* kBuiltinPrefix = L"_xlnm.";
constexpr size_t kBuiltinPrefixLength = 6;

// Indexed by built-in code: Print_Area sits at 6 and Print_Titles at 7, matching kPrintArea and
// kPrintTitles.
const wchar_t* const kBuiltinNames[] = {
    L"Consolidate_Area", L"Auto_Open",       L"Auto_Close",   L"Extract",        L"Database",
    L"Criteria",         L"Print_Area",      L"Print_Titles", L"Recorder",       L"Data_Form",
    L"Auto_Activate",    L"Auto_Deactivate", L"Sheet_Title",  L"_FilterDatabase"};

// The built-in code of a book name ("_xlnm.Sheet_Title"; print names also
// without the prefix, as the book's print settings write them), -1 for others.
int builtinCode(const std::wstring& name) {
    // Bare print names match before the prefix check: "print_area" gives 6.
    for (int code : {kPrintArea, kPrintTitles})
        if (sameNameIgnoringCase(name, kBuiltinNames[code])) return code;
    // The name must be longer than the prefix, so "_xlnm." alone gives -1.
    if (name.size() <= kBuiltinPrefixLength ||
        !sameNameIgnoringCase(name.substr(0, kBuiltinPrefixLength), kBuiltinPrefix))
        return -1;
    const std::wstring rest = name.substr(kBuiltinPrefixLength);
    for (size_t i = 0; i < std::size(kBuiltinNames); ++i)
        if (sameNameIgnoringCase(rest, kBuiltinNames[i])) return int(i);
    return -1;
}

// Print areas and titles: 3-D areas, several joined by unions under a PtgMemFunc, as Excel writes them.
std::vector<uint8_t> areaTokens(WriteState& s, const std::vector<Area>& areas) {
    std::vector<uint8_t> rgce;
    ByteWriter w(rgce);
    if (areas.size() > 1) {
        w.u8(kPtgMemFunc);
        // Each PtgArea3d takes 11 bytes and every area after the first adds a 1-byte PtgUnion: two
        // areas give 2*11+1 = 23.
        w.u16(unsigned(areas.size() * 11 + areas.size() - 1));
    }
    for (size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        w.u8(kPtgArea3d);
        w.u16(unsigned(s.ctx.externSheet(a.sheet, a.sheet)));
        w.u16(unsigned(a.rowFirst));
        w.u16(unsigned(a.rowLast));
        w.u16(unsigned(a.colFirst));  // absolute: no relative flags
        w.u16(unsigned(a.colLast));
        // The union follows its second operand (A B union C union), postfix order.
        if (i > 0) w.u8(kPtgUnion);
    }
    return rgce;
}

// A name of the book on its way to the file.
struct BookName {
    size_t at;  // its place in s.ctx.names
    std::wstring formula;
};

// A built-in name takes its table spelling, not the given text. The body starts without tokens,
// and both vectors grow together so an index into one fits the other.
void addName(WriteState& s, const std::wstring& name, int scope, int builtin, bool hidden) {
    DefinedName d;
    d.name = builtin >= 0 ? kBuiltinNames[builtin] : name;
    d.scope = scope;
    d.builtin = builtin;
    s.ctx.names.push_back(d);
    NameBody b;
    b.hidden = hidden;
    s.nameBodies.push_back(std::move(b));
}

// Compiles the names' formulas; false with the failures' reasons by name when any fails.
bool compileNames(WriteState& s, const std::vector<BookName>& pending,
                  std::vector<std::pair<size_t, std::string>>& failed) {
    for (const BookName& p : pending) {
        formula::CompileResult out;
        std::string why;
        const DefinedName& d = s.ctx.names[p.at];
        bool fits = formula::compile(p.formula, s.ctx, formula::Kind::Name, d.scope, out, why);
        // The NAME record holds the text (255 characters at most), the tokens and their data.
        if (fits && kNameRecordHead + 1 + 2 * 255 + out.rgce.size() + out.extra.size() > kMaxRecordBody) {
            fits = false;
            why = "formula too long for an xls file";
        }
        if (fits) {
            s.nameBodies[p.at].rgce = std::move(out.rgce);
            s.nameBodies[p.at].extra = std::move(out.extra);
        } else {
            failed.emplace_back(p.at, why);
        }
    }
    return failed.empty();
}

}  // namespace

void collectNames(WriteState& s) {
    libxl::Book& book = s.book;
    // A built-in name is keyed by a one-character string holding its code. A sheet's print area
    // and a defined "_xlnm.Print_Area" of the same scope therefore collide, and the print
    // settings, handled first, win.
    std::set<std::pair<std::wstring, int>> seen;  // upper-cased text or built-in code, scope
    auto firstOfItsScope = [&](const std::wstring& name, int builtin, int scope) {
        std::wstring key = builtin >= 0 ? std::wstring(1, wchar_t(builtin)) : name;
        // Upper-casing makes "Total" and "TOTAL" in one scope duplicates; only the first is kept.
        for (wchar_t& c : key) c = wchar_t(std::towupper(wint_t(c)));
        return seen.insert({key, scope}).second;
    };
    for (int i = 0; i < book.sheetCount(); ++i) {
        libxl::Sheet* sh = book.getSheet(i);
        if (!sh) continue;
        int r1, r2, c1, c2;
        if (sh->printArea(&r1, &r2, &c1, &c2) && firstOfItsScope({}, kPrintArea, i)) {
            addName(s, {}, i, kPrintArea, false);
            s.nameBodies.back().rgce = areaTokens(s, {{i, r1, r2, c1, c2}});
        }
        std::vector<Area> titles;
        // Repeated columns span every row and repeated rows span every column, giving up to two
        // areas joined by a union.
        if (sh->printRepeatCols(&c1, &c2)) titles.push_back({i, 0, kMaxRows - 1, c1, c2});
        if (sh->printRepeatRows(&r1, &r2)) titles.push_back({i, r1, r2, 0, kMaxCols - 1});
        if (!titles.empty() && firstOfItsScope({}, kPrintTitles, i)) {
            addName(s, {}, i, kPrintTitles, false);
            s.nameBodies.back().rgce = areaTokens(s, titles);
        }
    }
    // Every name is known before any formula is compiled: formulas may name each other.
    std::vector<BookName> pending;
    for (int k = 0, n = book.definedNameSize(); k < n; ++k) {
        const wchar_t* formula = nullptr;
        int scope = libxl::SCOPE_WORKBOOK;
        bool hidden = false;
        const wchar_t* name = book.definedName(k, &formula, &scope, &hidden);
        // Names without text or formula are skipped, as is everything once kMaxNames entries
        // exist.
        if (!name || !*name || !formula || s.ctx.names.size() >= kMaxNames) continue;
        std::wstring text = name;
        int builtin = builtinCode(text);
        // Any scope outside the sheet range, the book scope included, is treated as book scope -1
        // in the key and in the stored name.
        if (scope < 0 || scope >= book.sheetCount()) scope = -1;
        if (!firstOfItsScope(text, builtin, scope)) continue;
        // The index is taken before addName appends, so it is the new entry's index.
        pending.push_back({s.ctx.names.size(), formula});
        addName(s, text, scope, builtin, hidden);
    }
    // A name that does not compile is left out and the others compiled again,
    // as their references to names moved; one that names a name left out gets
    // a name without a definition, as a cell formula would.
    std::vector<std::pair<size_t, std::string>> failed;
    if (compileNames(s, pending, failed)) return;
    for (const auto& f : failed) s.namesLeftOut.add('"' + toUtf8(s.ctx.names[f.first].name) + '"', f.second);
    // Print names are not in pending and keep their tokens; those refer to extern sheets, not name
    // indexes, so moving names does not disturb them.
    std::vector<bool> drop(s.ctx.names.size(), false);
    for (const auto& f : failed) drop[f.first] = true;
    std::vector<DefinedName> names;
    std::vector<NameBody> bodies;
    // Maps each kept name's old index to its new one, used to re-point the pending formulas.
    std::vector<size_t> movedTo(s.ctx.names.size());
    for (size_t i = 0; i < s.ctx.names.size(); ++i) {
        if (drop[i]) continue;
        movedTo[i] = names.size();
        names.push_back(std::move(s.ctx.names[i]));
        bodies.push_back(std::move(s.nameBodies[i]));
    }
    s.ctx.names = std::move(names);
    s.ctx.namesReplaced();
    s.nameBodies = std::move(bodies);
    std::vector<BookName> kept;
    for (BookName& p : pending) {
        if (!drop[p.at]) kept.push_back({movedTo[p.at], std::move(p.formula)});
    }
    s.ctx.defineMissingNames = true;
    failed.clear();
    compileNames(s, kept, failed);
    // Names that still fail stay in the list with an empty body, so their NAME record carries no
    // tokens and loses its hidden flag.
    for (const auto& f : failed) s.nameBodies[f.first] = NameBody{};  // written without a definition
}

// Nothing is written for a book without externs or names. Otherwise each SUPBOOK is followed by
// its EXTERNNAME records, then one EXTERNSHEET, then one NAME per entry of s.ctx.names.
void writeLinkRecords(WriteState& s, RecordWriter& w) {
    XlsBookContext& ctx = s.ctx;
    if (ctx.externs.empty() && ctx.names.empty()) return;
    for (const SupBook& b : ctx.supBooks) {
        w.begin(kSupBook, 4);
        // readSupBookRecord recognises exactly these two 4-byte forms as self and add-in.
        if (b.self) {
            w.u16(unsigned(ctx.sheets.size()));
            w.u16(0x0401);
        } else {
            w.u16(1);
            w.u16(0x3A01);
        }
        w.end();
        for (const std::wstring& n : b.externNames) {
            std::u16string t = toUtf16(n.c_str(), 255);
            // Option word, four bytes, the string, and a zero formula length.
            w.begin(kExternName, 2 + 4 + unicodeStringSize(t, 1) + 2);
            w.u16(0);
            w.u32(0);
            putUnicodeString(w, t, 1);
            w.u16(0);  // no formula
            w.end();
        }
    }
    std::vector<uint8_t> body;
    ByteWriter b(body);
    b.u16(unsigned(ctx.externs.size()));
    for (const ExternEntry& e : ctx.externs) {
        b.u16(unsigned(e.supBook));
        // kNoSheet goes out as 0xFFFE; readExternSheetRecord maps 0xFFFE and above back to
        // kNoSheet.
        b.u16(e.firstSheet == kNoSheet ? 0xFFFE : unsigned(e.firstSheet));
        b.u16(e.lastSheet == kNoSheet ? 0xFFFE : unsigned(e.lastSheet));
    }
    w.record(kExternSheet, body);

    for (size_t i = 0; i < ctx.names.size(); ++i) {
        const DefinedName& d = ctx.names[i];
        static const NameBody kUndefined;
        // A name with no body at its index is written with the empty kUndefined body.
        const NameBody& body = i < s.nameBodies.size() ? s.nameBodies[i] : kUndefined;
        std::u16string text;
        // A built-in name's text is the single character of its code; readNameRecord turns it back
        // into the table name.
        if (d.builtin >= 0)
            text.push_back(char16_t(d.builtin));
        else
            text = toUtf16(d.name.c_str(), 255);
        size_t chars = unicodeStringSize(text, 0);
        w.begin(kName, kNameRecordHead + chars + body.rgce.size() + body.extra.size());
        w.u16((body.hidden ? kNameHidden : 0) | (d.builtin >= 0 ? kNameBuiltin : 0));
        w.u8(0);
        w.u8(unsigned(text.size()));
        w.u16(unsigned(body.rgce.size()));
        w.u16(0);
        // The sheet scope is stored one-based, with 0 for book scope; readNameRecord subtracts the
        // one again.
        w.u16(d.scope >= 0 ? unsigned(d.scope + 1) : 0);
        w.u32(0);
        putUnicodeChars(w, text);
        w.bytes(body.rgce.data(), body.rgce.size());
        w.bytes(body.extra.data(), body.extra.size());
        w.end();
    }
}

// Every SUPBOOK is appended, even one of neither recognised form, so the list keeps file order for
// the indexes that EXTERNSHEET entries use.
bool readSupBookRecord(const Record& r, ReadState& s) {
    ByteReader in = r.reader();
    in.u16();
    uint16_t kind = in.u16();
    if (!in.ok()) {
        s.error = truncatedMessage(r);
        return false;
    }
    SupBook b;
    b.self = r.size == 4 && kind == 0x0401;
    b.addIn = r.size == 4 && kind == 0x3A01;
    s.ctx.supBooks.push_back(b);
    return true;
}

bool readExternNameRecord(const Record& r, ReadState& s) {
    // An EXTERNNAME before any SUPBOOK has no book to join and is ignored.
    if (s.ctx.supBooks.empty()) return true;
    ByteReader in = r.reader();
    uint16_t flags = in.u16();
    std::wstring name;
    // OLE and DDE links still add an empty name, so the names after them keep their positions.
    if (!(flags & 0x0010) && !(flags & 0x0008)) {  // neither an OLE nor a DDE link
        in.skip(4);
        name = in.unicodeString(true);
    }
    if (!in.ok()) {
        s.error = truncatedMessage(r);
        return false;
    }
    s.ctx.supBooks.back().externNames.push_back(name);
    return true;
}

bool readExternSheetRecord(const Record& r, ReadState& s) {
    ByteReader in = r.reader();
    size_t count = in.u16();
    // Each entry takes 6 bytes, so a count larger than the remaining bytes allow is rejected
    // before any entry is read.
    if (!in.ok() || count > in.remaining() / 6) {
        s.error = truncatedMessage(r);
        return false;
    }
    // A later EXTERNSHEET replaces the entries of an earlier one.
    s.ctx.externs.clear();
    for (size_t i = 0; i < count; ++i) {
        ExternEntry e;
        e.supBook = in.u16();
        int first = in.u16(), last = in.u16();
        e.firstSheet = first >= 0xFFFE ? kNoSheet : first;
        e.lastSheet = last >= 0xFFFE ? kNoSheet : last;
        s.ctx.externs.push_back(e);
    }
    return true;
}

bool readNameRecord(const Record& r, ReadState& s) {
    ByteReader in = r.reader();
    uint16_t flags = in.u16();
    in.u8();
    size_t cch = in.u8();
    size_t cce = in.u16();
    in.u16();
    int itab = in.u16();
    in.skip(4);
    uint8_t charFlags = in.u8();
    // The text is read only if the fixed fields were all present; bit 0 of the flag byte selects
    // two-byte characters.
    std::wstring text = in.ok() ? in.chars(cch, charFlags & 1) : std::wstring();
    if (!in.ok() || !in.has(cce)) {
        s.error = truncatedMessage(r);
        return false;
    }
    RawName n;
    n.hidden = flags & kNameHidden;
    n.scope = itab > 0 ? itab - 1 : -1;
    // A built-in code outside the table keeps the raw one-character text as its name.
    if ((flags & kNameBuiltin) && !text.empty() && size_t(text[0]) < std::size(kBuiltinNames)) {
        n.builtin = int(text[0]);
        n.name = kBuiltinNames[n.builtin];
    } else {
        n.name = text;
    }
    n.rgce.assign(in.here(), in.here() + cce);
    // Everything after the tokens is the extra data.
    n.extra.assign(in.here() + cce, in.here() + in.remaining());
    if (s.names.size() >= kMaxNames) {
        s.error = "too many defined names (more than " + std::to_string(kMaxNames) + ")";
        return false;
    }
    s.names.push_back(std::move(n));
    return true;
}

void applyNames(ReadState& s) {
    for (const RawName& n : s.names) {
        int scope = libxl::SCOPE_WORKBOOK;
        if (n.scope >= 0) {
            // Scope is a sheet position of the file; only worksheets became book sheets.
            if (size_t(n.scope) >= s.sheets.size()) continue;
            scope = s.sheets[size_t(n.scope)].bookIndex;
            if (scope < 0) continue;
        }
        // A name without a definition (one a formula refers to) defines nothing.
        std::wstring text;
        std::string why;
        if (!formula::decompile(n.rgce.data(), n.rgce.size(), n.extra.data(), n.extra.size(), s.ctx, 0, 0,
                                text, why, nullptr, formula::Kind::Name))
            continue;
        // Built-in names get "_xlnm." back, so builtinCode on a later save maps "_xlnm.Print_Area"
        // to 6 again.
        std::wstring name = n.builtin >= 0 ? kBuiltinPrefix + n.name : n.name;
        s.book.setDefinedName(name.c_str(), text.c_str(), scope, n.hidden);
    }
}

}  // namespace kit::xls
