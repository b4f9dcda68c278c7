#include "name_records.h"

#include "record_ids.h"

namespace kit::xls {
namespace {

constexpr size_t kMaxNames = 65535;
constexpr int kPrintArea = 0x06;
constexpr int kPrintTitles = 0x07;
constexpr uint16_t kNameHidden = 0x0001, kNameBuiltin = 0x0020;
constexpr uint8_t kPtgArea3d = 0x3B, kPtgRef3d = 0x3A, kPtgUnion = 0x10, kPtgMemFunc = 0x29;

const wchar_t* const kBuiltinNames[] = {
    L"Consolidate_Area", L"Auto_Open",       L"Auto_Close",   L"Extract",        L"Database",
    L"Criteria",         L"Print_Area",      L"Print_Titles", L"Recorder",       L"Data_Form",
    L"Auto_Activate",    L"Auto_Deactivate", L"Sheet_Title",  L"_FilterDatabase"};

bool isBuiltinText(const wchar_t* name) {
    std::wstring n(name);
    for (const wchar_t* b : {L"Print_Area", L"Print_Titles", L"_xlnm.Print_Area", L"_xlnm.Print_Titles"})
        if (sameNameIgnoringCase(n, b)) return true;
    return false;
}

size_t areaTokensSize(const NameBody& b) {
    if (b.areas.empty()) return 0;
    size_t n = b.areas.size() * 11;
    if (b.areas.size() > 1) n += 3 + (b.areas.size() - 1);  // PtgMemFunc and one union per extra area
    return n;
}

void putAreaTokens(WriteState& s, RecordWriter& w, const NameBody& b) {
    if (b.areas.size() > 1) {
        w.u8(kPtgMemFunc);
        w.u16(unsigned(areaTokensSize(b) - 3));
    }
    for (size_t i = 0; i < b.areas.size(); ++i) {
        const Area& a = b.areas[i];
        w.u8(kPtgArea3d);
        w.u16(unsigned(s.ctx.externSheet(a.sheet, a.sheet)));
        w.u16(unsigned(a.rowFirst));
        w.u16(unsigned(a.rowLast));
        w.u16(unsigned(a.colFirst));  // absolute: no relative flags
        w.u16(unsigned(a.colLast));
        if (i > 0) w.u8(kPtgUnion);
    }
}

void addName(WriteState& s, const std::wstring& name, int scope, int builtin, bool hidden,
             std::vector<Area> areas) {
    DefinedName d;
    d.name = name;
    d.scope = scope;
    d.builtin = builtin;
    s.ctx.names.push_back(d);
    NameBody b;
    b.hidden = hidden;
    b.areas = std::move(areas);
    for (const Area& a : b.areas) s.ctx.externSheet(a.sheet, a.sheet);
    s.nameBodies.push_back(std::move(b));
}

}  // namespace

void collectNames(WriteState& s) {
    libxl::Book& book = s.book;
    for (int i = 0; i < book.sheetCount(); ++i) {
        libxl::Sheet* sh = book.getSheet(i);
        if (!sh) continue;
        int r1, r2, c1, c2;
        if (sh->printArea(&r1, &r2, &c1, &c2))
            addName(s, L"Print_Area", i, kPrintArea, false, {{i, r1, r2, c1, c2}});
        std::vector<Area> titles;
        if (sh->printRepeatCols(&c1, &c2)) titles.push_back({i, 0, kMaxRows - 1, c1, c2});
        if (sh->printRepeatRows(&r1, &r2)) titles.push_back({i, r1, r2, 0, kMaxCols - 1});
        if (!titles.empty()) addName(s, L"Print_Titles", i, kPrintTitles, false, titles);
        for (int k = 0; k < sh->namedRangeSize(); ++k) {
            int scope = libxl::SCOPE_WORKBOOK;
            bool hidden = false;
            const wchar_t* name = sh->namedRange(k, &r1, &r2, &c1, &c2, &scope, &hidden);
            if (!name || !*name || isBuiltinText(name)) continue;
            addName(s, name, scope >= 0 ? scope : -1, -1, hidden, {{i, r1, r2, c1, c2}});
        }
    }
}

void writeLinkRecords(WriteState& s, RecordWriter& w) {
    XlsBookContext& ctx = s.ctx;
    if (ctx.externs.empty() && ctx.names.empty()) return;
    for (const SupBook& b : ctx.supBooks) {
        w.begin(kSupBook, 4);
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
        b.u16(e.firstSheet == kNoSheet ? 0xFFFE : unsigned(e.firstSheet));
        b.u16(e.lastSheet == kNoSheet ? 0xFFFE : unsigned(e.lastSheet));
    }
    w.record(kExternSheet, body);

    for (size_t i = 0; i < ctx.names.size(); ++i) {
        const DefinedName& d = ctx.names[i];
        static const NameBody kUndefined;
        const NameBody& body = i < s.nameBodies.size() ? s.nameBodies[i] : kUndefined;
        std::u16string text;
        if (d.builtin >= 0)
            text.push_back(char16_t(d.builtin));
        else
            text = toUtf16(d.name.c_str(), 255);
        size_t chars = unicodeStringSize(text, 0);
        w.begin(kName, 14 + chars + areaTokensSize(body));
        w.u16((body.hidden ? kNameHidden : 0) | (d.builtin >= 0 ? kNameBuiltin : 0));
        w.u8(0);
        w.u8(unsigned(text.size()));
        w.u16(unsigned(areaTokensSize(body)));
        w.u16(0);
        w.u16(d.scope >= 0 ? unsigned(d.scope + 1) : 0);
        w.u32(0);
        putUnicodeChars(w, text);
        putAreaTokens(s, w, body);
        w.end();
    }
}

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
    if (s.ctx.supBooks.empty()) return true;
    ByteReader in = r.reader();
    uint16_t flags = in.u16();
    std::wstring name;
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
    if (!in.ok() || count > in.remaining() / 6) {
        s.error = truncatedMessage(r);
        return false;
    }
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
    std::wstring text = in.ok() ? in.chars(cch, charFlags & 1) : std::wstring();
    if (!in.ok() || !in.has(cce)) {
        s.error = truncatedMessage(r);
        return false;
    }
    RawName n;
    n.hidden = flags & kNameHidden;
    n.scope = itab > 0 ? itab - 1 : -1;
    if ((flags & kNameBuiltin) && !text.empty() && size_t(text[0]) < std::size(kBuiltinNames)) {
        n.builtin = int(text[0]);
        n.name = kBuiltinNames[n.builtin];
    } else {
        n.name = text;
    }
    n.rgce.assign(in.here(), in.here() + cce);
    if (s.names.size() >= kMaxNames) {
        s.error = "too many defined names (more than " + std::to_string(kMaxNames) + ")";
        return false;
    }
    s.names.push_back(std::move(n));
    return true;
}

namespace {

// The areas of a name made of 3-D references, joined by unions; false for anything else.
bool parseAreas(const std::vector<uint8_t>& rgce, const XlsBookContext& ctx, std::vector<Area>& out) {
    ByteReader in(rgce.data(), rgce.size());
    while (in.remaining() > 0 && in.ok()) {
        uint8_t ptg = in.u8();
        uint8_t base = ptg & 0x9F;  // the operand class lives in bits 5-6
        if (ptg == kPtgUnion) continue;
        if (base == (kPtgMemFunc & 0x9F)) {
            in.u16();
            continue;
        }
        if (base != (kPtgArea3d & 0x9F) && base != (kPtgRef3d & 0x9F)) return false;
        int ixti = in.u16();
        Area a;
        if (base == (kPtgArea3d & 0x9F)) {
            a.rowFirst = in.u16();
            a.rowLast = in.u16();
            a.colFirst = in.u16() & 0x3FFF;
            a.colLast = in.u16() & 0x3FFF;
        } else {
            a.rowFirst = a.rowLast = in.u16();
            a.colFirst = a.colLast = in.u16() & 0x3FFF;
        }
        int first = 0, last = 0;
        if (!in.ok() || !ctx.externSheetRange(ixti, &first, &last) || first != last || first < 0)
            return false;
        if (a.rowFirst > a.rowLast || a.colFirst > a.colLast || a.colLast >= kMaxCols) return false;
        a.sheet = first;
        out.push_back(a);
    }
    return in.ok() && !out.empty();
}

libxl::Sheet* sheetAt(ReadState& s, int index) {
    if (index < 0 || size_t(index) >= s.sheets.size()) return nullptr;
    return s.sheets[size_t(index)].sheet;
}

}  // namespace

void applyNames(ReadState& s) {
    for (const RawName& n : s.names) {
        std::vector<Area> areas;
        if (!parseAreas(n.rgce, s.ctx, areas)) continue;
        if (n.builtin == kPrintArea) {
            if (libxl::Sheet* sh = sheetAt(s, areas[0].sheet))
                sh->setPrintArea(areas[0].rowFirst, areas[0].rowLast, areas[0].colFirst, areas[0].colLast);
        } else if (n.builtin == kPrintTitles) {
            for (const Area& a : areas) {
                libxl::Sheet* sh = sheetAt(s, a.sheet);
                if (!sh) continue;
                if (a.colFirst == 0 && a.colLast == kMaxCols - 1)
                    sh->setPrintRepeatRows(a.rowFirst, a.rowLast);
                else if (a.rowFirst == 0 && a.rowLast == kMaxRows - 1)
                    sh->setPrintRepeatCols(a.colFirst, a.colLast);
            }
        } else if (n.builtin < 0 && areas.size() == 1) {
            libxl::Sheet* sh = sheetAt(s, areas[0].sheet);
            int scope = n.scope;
            if (scope >= 0) {
                // Scope is a sheet position of the file; only worksheets became book sheets.
                libxl::Sheet* scoped = sheetAt(s, scope);
                scope = -1;
                for (int i = 0; scoped && i < s.book.sheetCount(); ++i)
                    if (s.book.getSheet(i) == scoped) scope = i;
                if (scope < 0) continue;
            }
            if (sh)
                sh->setNamedRange(n.name.c_str(), areas[0].rowFirst, areas[0].rowLast, areas[0].colFirst,
                                  areas[0].colLast, scope >= 0 ? scope : libxl::SCOPE_WORKBOOK, n.hidden);
        }
    }
}

}  // namespace kit::xls
