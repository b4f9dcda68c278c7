/*
 * Converts the book's fonts, number formats and cell formats to and from the workbook's FONT,
 * FORMAT, XF, STYLE and PALETTE records. On writing, prepareStyles must run first: it fills
 * s.fontOf and s.xfOf with the file index each book font and format will get. writeStyleRecords
 * then emits the records in exactly that order, so other records can cite those indexes. On
 * reading, the read*Record functions only collect raw values into ReadState as records arrive.
 * Once all are in, buildStyles creates book fonts and formats and leaves s.xfFormat indexed like
 * the file's XF list.
 */
#include "style_records.h"

#include <cmath>

#include "model/color_code.h"
#include "record_ids.h"

namespace kit::xls {
namespace {

// Bit fields of an XF record, by the word that holds them.
struct Field {
    int shift;
    uint32_t mask;
    // get extracts a field from its word, and put places a value there, dropping bits beyond the
    // mask: kAlignV.put(2) is 0x20 and kAlignV.get(0x20) is 2.
    uint32_t get(uint32_t word) const { return (word >> shift) & mask; }
    uint32_t put(uint32_t value) const { return (value & mask) << shift; }
};
constexpr Field kAlignH{0, 7}, kWrap{3, 1}, kAlignV{4, 7};
constexpr Field kIndent{0, 15}, kShrink{4, 1};
constexpr Field kDgLeft{0, 15}, kDgRight{4, 15}, kDgTop{8, 15}, kDgBottom{12, 15}, kIcvLeft{16, 0x7F},
    kIcvRight{23, 0x7F}, kDiagonal{30, 3};
constexpr Field kIcvTop{0, 0x7F}, kIcvBottom{7, 0x7F}, kIcvDiag{14, 0x7F}, kDgDiag{21, 15}, kFls{26, 0x3F};
constexpr Field kIcvFore{0, 0x7F}, kIcvBack{7, 0x7F};
constexpr uint16_t kLocked = 0x0001, kHiddenCell = 0x0002, kStyleXf = 0x0004;
// Cell XF: every attribute group is its own, none inherited from the style.
constexpr uint16_t kAllAttributesOwn = 0xFC00;
// Style XF 1-14 as the format's default set writes them.
constexpr uint16_t kStyleAttributesUnused = 0xF400;

// The file holds palette indexes: an RGB colour (a book in RGB mode) is
// saved as the palette colour nearest to it.
int paletteColor(int color) {
    return model::isRgbColor(color) ? model::nearestPaletteIndex(model::rgbOf(color)) : color;
}

// XF colour fields hold 7 bits; the automatic colours have their own indexes there.
unsigned xfColor(int color, unsigned automatic) {
    color = paletteColor(color);
    // Anything outside 0-0x7F, a negative value included, becomes the given automatic index.
    // Callers pass 64 for borders and foreground and 65 for pattern background.
    return (color >= 0 && color <= 0x7F) ? unsigned(color) : automatic;
}

// Built-in number formats the kit knows by id; any other id needs a FORMAT record.
bool isBuiltinNumFormat(int id) {
    return (id >= 0 && id <= 22) || (id >= 37 && id <= 49);
}

void writeFont(RecordWriter& w, libxl::Font* f) {
    std::u16string name = toUtf16(f->name() ? f->name() : L"Arial", 255);
    // The fixed part is 14 bytes, five 16-bit fields and four single bytes, before the name.
    w.begin(kFont, 14 + unicodeStringSize(name, 1));
    int size = f->size();
    // The size is clamped to 1-409 and stored in twentieths of a point: size 10 is written as 200,
    // and size 0 as 20.
    w.u16(unsigned(std::max(1, std::min(409, size)) * 20));
    // Bit 0 repeats boldness for readers that still look there.
    w.u16((f->bold() ? 0x01 : 0) | (f->italic() ? 0x02 : 0) | (f->strikeOut() ? 0x08 : 0));
    w.u16(unsigned(paletteColor(f->color())) & 0xFFFF);
    // readFontRecord takes any weight of 600 or more as bold, so 700 and 400 read back as written.
    w.u16(f->bold() ? 700 : 400);
    w.u16(unsigned(f->script()));
    w.u8(unsigned(f->underline()));
    w.u8(0);  // family
    w.u8(0);  // character set
    w.u8(0);
    putUnicodeString(w, name, 1);
    w.end();
}

void writeXf(RecordWriter& w, uint16_t font, uint16_t numFormat, uint16_t protection, uint8_t align,
             uint8_t rotation, uint16_t indent, uint32_t b1, uint32_t b2, uint16_t fill) {
    w.begin(kXf, 20);
    w.u16(font);
    w.u16(numFormat);
    w.u16(protection);
    w.u8(align);
    w.u8(rotation);
    w.u16(indent);
    w.u32(b1);
    w.u32(b2);
    w.u16(fill);
    w.end();
}

void writeCellXf(WriteState& s, RecordWriter& w, libxl::Format* f) {
    uint16_t font = 0;
    // A font that s.fontOf does not know falls back to index 0, the default font.
    if (libxl::Font* fo = f->font()) {
        auto it = s.fontOf.find(fo);
        if (it != s.fontOf.end()) font = it->second;
    }
    uint16_t protection = uint16_t((f->locked() ? kLocked : 0) | (f->hidden() ? kHiddenCell : 0));
    protection |= 0 << 4;  // parent: the Normal style XF
    uint8_t align = uint8_t(kAlignH.put(unsigned(f->alignH())) | kWrap.put(f->wrap() ? 1 : 0) |
                            kAlignV.put(unsigned(f->alignV())));
    int rot = f->rotation();
    // Rotation values other than 0-180 and 255 are written as 0.
    uint8_t rotation = uint8_t((rot >= 0 && rot <= 180) || rot == 255 ? rot : 0);
    // The indent is clamped to 0-15 to fit its 4-bit field.
    uint16_t indent = uint16_t(kIndent.put(unsigned(std::max(0, std::min(15, f->indent())))) |
                               kShrink.put(f->shrinkToFit() ? 1 : 0) | kAllAttributesOwn);
    uint32_t b1 = kDgLeft.put(unsigned(f->borderLeft())) | kDgRight.put(unsigned(f->borderRight())) |
                  kDgTop.put(unsigned(f->borderTop())) | kDgBottom.put(unsigned(f->borderBottom())) |
                  kIcvLeft.put(xfColor(f->borderLeftColor(), 64)) |
                  kIcvRight.put(xfColor(f->borderRightColor(), 64)) |
                  kDiagonal.put(unsigned(f->borderDiagonal()));
    uint32_t b2 = kIcvTop.put(xfColor(f->borderTopColor(), 64)) |
                  kIcvBottom.put(xfColor(f->borderBottomColor(), 64)) |
                  kIcvDiag.put(xfColor(f->borderDiagonalColor(), 64)) |
                  kDgDiag.put(unsigned(f->borderDiagonalStyle())) | kFls.put(unsigned(f->fillPattern()));
    // Pattern colours outside the 7-bit range fall back to 64 for the foreground and 65 for the
    // background, the same pair the style XFs write as 0x20C0.
    uint16_t fill = uint16_t(kIcvFore.put(xfColor(f->patternForegroundColor(), 64)) |
                             kIcvBack.put(xfColor(f->patternBackgroundColor(), 65)));
    int nf = f->numFormat();
    // A number format id that does not fit 16 bits is written as 0.
    writeXf(w, font, uint16_t(nf >= 0 && nf <= 0xFFFF ? nf : 0), protection, align, rotation, indent, b1, b2,
            fill);
}

}  // namespace

bool prepareStyles(WriteState& s) {
    libxl::Book& book = s.book;
    int fonts = book.fontSize();
    if (fonts < 1 || !book.font(0)) {
        s.error = "book has no default font";
        return false;
    }
    // Book font i is written at file index i + 4, so the largest index must still fit 16 bits.
    if (fonts + 4 > 0xFFFF) {
        s.error = "too many fonts for an xls file";
        return false;
    }
    // Indexes 0-3 repeat the default font; index 4 does not exist in the format.
    s.fontOf[book.font(0)] = 0;
    for (int i = 1; i < fonts; ++i)
        if (libxl::Font* f = book.font(i)) s.fontOf.emplace(f, uint16_t(i + 4));
    int formats = book.formatSize();
    // Cell XFs follow the kFirstCellXf style XFs, so their count is bounded by kMaxXf minus that.
    if (formats + kFirstCellXf > kMaxXf) {
        s.error = "too many formats for an xls file (" + std::to_string(formats) + ", at most " +
                  std::to_string(kMaxXf - kFirstCellXf) + ")";
        return false;
    }
    for (int i = 0; i < formats; ++i) {
        libxl::Format* f = book.format(i);
        if (!f) {
            s.error = "book format " + std::to_string(i) + " is missing";
            return false;
        }
        // emplace keeps the first index if one Format pointer appears twice; font pointers above
        // behave the same.
        s.xfOf.emplace(f, uint16_t(kFirstCellXf + i));
    }
    return true;
}

bool writeStyleRecords(WriteState& s, RecordWriter& w) {
    libxl::Book& book = s.book;
    // Four copies of font 0 fill file indexes 0-3. The next record becomes index 5, because index
    // 4 is skipped, which matches the i + 4 that prepareStyles gave font 1.
    for (int i = 0; i < 4; ++i) writeFont(w, book.font(0));
    for (int i = 1; i < book.fontSize(); ++i)
        if (libxl::Font* f = book.font(i)) writeFont(w, f);

    for (int i = 0; i < book.customNumFormatSize(); ++i) {
        int id = book.customNumFormatId(i);
        const wchar_t* text = book.customNumFormat(id);
        // Ids outside 1-0xFFFF and formats with no text are left out.
        if (id <= 0 || id > 0xFFFF || !text) continue;
        std::u16string t = toUtf16(text, 255);
        w.begin(kFormat, 2 + unicodeStringSize(t, 2));
        w.u16(unsigned(id));
        putUnicodeString(w, t, 2);
        w.end();
    }

    // Style XFs: Normal, then the 14 the format reserves for outline styles.
    writeXf(w, 0, 0, 0xFFF0 | kStyleXf | kLocked, 0x20, 0, 0, 0, 0, 0x20C0);
    // Style XFs 1-2 use file font 1, 3-4 use font 2 and the rest use font 0; all three are copies
    // of the default font.
    for (int i = 1; i < kFirstCellXf; ++i)
        writeXf(w,
                uint16_t(i <= 2   ? 1
                         : i <= 4 ? 2
                                  : 0),
                0, 0xFFF0 | kStyleXf | kLocked, 0x20, 0, kStyleAttributesUnused, 0, 0, 0x20C0);
    // Cell XFs are written in book format order, so each lands at the kFirstCellXf + i that
    // prepareStyles recorded.
    for (int i = 0; i < book.formatSize(); ++i) writeCellXf(s, w, book.format(i));

    // The Normal style, built in.
    w.begin(kStyle, 4);
    w.u16(0x8000);
    w.u8(0);
    w.u8(0xFF);
    w.end();

    // The 56 entries cover palette indexes 8-63. Each colour has its low and high bytes swapped,
    // so 0x123456 is written as 0x563412; readPaletteRecord swaps them back.
    w.begin(kPalette, 2 + 4 * 56);
    w.u16(56);
    for (int i = 8; i < 64; ++i) {
        uint32_t rgb = model::paletteRgb(i);
        w.u32(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    }
    w.end();
    return true;
}

bool readFontRecord(const Record& r, ReadState& s) {
    ByteReader in = r.reader();
    RawFont f;
    f.height = in.u16();
    uint16_t flags = in.u16();
    f.italic = flags & 0x02;
    f.strikeOut = flags & 0x08;
    f.color = in.u16();
    f.bold = in.u16() >= 600;
    f.script = in.u16();
    f.underline = in.u8();
    in.skip(3);
    f.name = in.unicodeString(true);
    if (!in.ok()) {
        s.error = truncatedMessage(r);
        return false;
    }
    // The placeholder keeps every s.fonts index equal to the file's font index, so the fifth FONT
    // record lands at index 5.
    if (s.fonts.size() == 4) s.fonts.push_back(RawFont{});  // index 4 does not exist
    s.fonts.push_back(f);
    return true;
}

bool readFormatRecord(const Record& r, ReadState& s) {
    ByteReader in = r.reader();
    int id = in.u16();
    std::wstring text = in.unicodeString(false);
    if (!in.ok()) {
        s.error = truncatedMessage(r);
        return false;
    }
    // A repeated id replaces the earlier text.
    s.numFormats[id] = text;
    return true;
}

bool readPaletteRecord(const Record& r, ReadState& s) {
    ByteReader in = r.reader();
    size_t count = in.u16();
    // Checking count against the bytes left refuses a count that runs past the record before
    // anything is read.
    if (!in.ok() || count > in.remaining() / 4) {
        s.error = truncatedMessage(r);
        return false;
    }
    // A later PALETTE replaces an earlier one rather than adding to it.
    s.palette.clear();
    for (size_t i = 0; i < count; ++i) {
        uint32_t v = in.u32();
        s.palette.push_back((v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF));
    }
    return true;
}

bool readXfRecord(const Record& r, ReadState& s) {
    // XF records past the 65536th are ignored without an error.
    if (s.xfs.size() >= 65536) return true;
    ByteReader in = r.reader();
    RawXf x;
    x.font = in.u16();
    x.numFormat = in.u16();
    x.protection = in.u16();
    x.align = in.u8();
    x.rotation = in.u8();
    x.indent = in.u16();
    x.border1 = in.u32();
    x.border2 = in.u32();
    x.fill = in.u16();
    if (!in.ok()) {
        s.error = truncatedMessage(r);
        return false;
    }
    s.xfs.push_back(x);
    return true;
}

namespace {

// The book knows only the default palette: a colour the file's palette
// redefines becomes the default colour nearest to it.
using ColorMap = std::vector<int>;

ColorMap colorMap(const std::vector<uint32_t>& palette) {
    // The map covers every 16-bit index and starts as the identity, so a colour the palette leaves
    // at its default keeps its index. File palette entry i stands for index 8 + i.
    ColorMap map(65536);
    for (size_t i = 0; i < map.size(); ++i) map[i] = int(i);
    for (size_t i = 0; i < palette.size() && i < 56; ++i) {
        if (palette[i] != model::paletteRgb(int(8 + i))) map[8 + i] = model::nearestPaletteIndex(palette[i]);
    }
    return map;
}

void applyFont(libxl::Font* f, const RawFont& raw, const ColorMap& colors) {
    // Twentieths of a point are rounded to whole points: 230 becomes 12, because 11.5 rounds away
    // from zero.
    f->setSize(int(std::lround(raw.height / 20.0)));
    f->setItalic(raw.italic);
    f->setStrikeOut(raw.strikeOut);
    f->setBold(raw.bold);
    // Font colours above the automatic index do not exist; they read as automatic.
    int color = raw.color <= libxl::COLOR_AUTO ? colors[size_t(raw.color)] : libxl::COLOR_AUTO;
    f->setColor(libxl::Color(std::min<int>(color, libxl::COLOR_AUTO)));
    // Script values above 2 read as 0 and unknown underline kinds as none. An empty name leaves
    // the font's current name.
    f->setScript(libxl::Script(raw.script <= 2 ? raw.script : 0));
    bool knownUnderline = raw.underline <= libxl::UNDERLINE_DOUBLE ||
                          raw.underline == libxl::UNDERLINE_SINGLEACC ||
                          raw.underline == libxl::UNDERLINE_DOUBLEACC;
    f->setUnderline(knownUnderline ? libxl::Underline(raw.underline) : libxl::UNDERLINE_NONE);
    if (!raw.name.empty()) f->setName(raw.name.c_str());
}

void applyXf(libxl::Format* f, const RawXf& x, libxl::Font* font, int numFormat, const ColorMap& map) {
    // Masking to 16 bits keeps every index inside the 65536-entry map.
    auto colors = [&](uint32_t v) { return libxl::Color(map[v & 0xFFFF]); };
    if (font) f->setFont(font);
    f->setNumFormat(numFormat);
    f->setAlignH(libxl::AlignH(kAlignH.get(x.align)));
    // Out-of-range values are clamped to the last known one: vertical alignment to 4, border
    // styles to 13 and fill pattern to 18. A rotation outside 0-180 and 255 leaves the format's
    // rotation as it was.
    f->setAlignV(libxl::AlignV(std::min(4u, kAlignV.get(x.align))));
    f->setWrap(kWrap.get(x.align));
    if (x.rotation <= 180 || x.rotation == 255) f->setRotation(x.rotation);
    f->setIndent(int(kIndent.get(x.indent)));
    f->setShrinkToFit(kShrink.get(x.indent));
    f->setBorderLeft(libxl::BorderStyle(std::min(13u, kDgLeft.get(x.border1))));
    f->setBorderRight(libxl::BorderStyle(std::min(13u, kDgRight.get(x.border1))));
    f->setBorderTop(libxl::BorderStyle(std::min(13u, kDgTop.get(x.border1))));
    f->setBorderBottom(libxl::BorderStyle(std::min(13u, kDgBottom.get(x.border1))));
    f->setBorderLeftColor(colors(kIcvLeft.get(x.border1)));
    f->setBorderRightColor(colors(kIcvRight.get(x.border1)));
    f->setBorderTopColor(colors(kIcvTop.get(x.border2)));
    f->setBorderBottomColor(colors(kIcvBottom.get(x.border2)));
    f->setBorderDiagonal(libxl::BorderDiagonal(kDiagonal.get(x.border1)));
    f->setBorderDiagonalStyle(libxl::BorderStyle(std::min(13u, kDgDiag.get(x.border2))));
    f->setBorderDiagonalColor(colors(kIcvDiag.get(x.border2)));
    f->setFillPattern(libxl::FillPattern(std::min(18u, kFls.get(x.border2))));
    f->setPatternForegroundColor(colors(kIcvFore.get(x.fill)));
    f->setPatternBackgroundColor(colors(kIcvBack.get(x.fill)));
    f->setLocked(x.protection & kLocked);
    f->setHidden(x.protection & kHiddenCell);
}

}  // namespace

void buildStyles(ReadState& s) {
    libxl::Book& book = s.book;
    // Custom number formats get the book's own ids.
    std::map<int, int> numFormatId;
    for (const auto& nf : s.numFormats) {
        // Built-in ids keep their numbers, and empty texts are dropped. A custom format the book
        // refuses (id 0 or below) stays out of the map, so XFs citing it fall back to 0 below.
        if (isBuiltinNumFormat(nf.first) || nf.second.empty()) continue;
        int id = book.addCustomNumFormat(nf.second.c_str());
        if (id > 0) numFormatId[nf.first] = id;
    }

    ColorMap colors = colorMap(s.palette);
    // Fonts 1-3 are usually copies of font 0 kept for the format's sake; they
    // become book fonts only when they differ or a cell format uses them.
    std::vector<bool> used(s.fonts.size(), false);
    // Only cell XFs mark a font as used.
    for (const RawXf& x : s.xfs)
        if (!x.isStyle() && x.font < used.size()) used[x.font] = true;
    std::vector<libxl::Font*> fontOf(s.fonts.size(), nullptr);
    for (size_t i = 0; i < s.fonts.size(); ++i) {
        // Index 4 stays null, so an XF citing it gets no font set.
        if (i == 4) continue;
        if (i == 0) {
            fontOf[0] = book.font(0);
        } else if (i <= 3 && !used[i] && s.fonts[i].sameLook(s.fonts[0])) {
            fontOf[i] = book.font(0);
            continue;
        } else {
            fontOf[i] = book.addFont();
        }
        if (fontOf[i]) applyFont(fontOf[i], s.fonts[i], colors);
    }

    s.defaultFormat = book.format(0);
    s.xfFormat.assign(s.xfs.size(), nullptr);
    bool first = true;
    for (size_t i = 0; i < s.xfs.size(); ++i) {
        const RawXf& x = s.xfs[i];
        if (x.isStyle()) continue;  // cells that name a style XF get the default format
        // The first cell XF goes into the book's existing format 0, and each later one into a new
        // format. Example: 15 style XFs followed by cell XFs A and B give xfFormat 15 nulls, then
        // format 0 for A and a new format for B.
        libxl::Format* f = first ? book.format(0) : book.addFormat();
        first = false;
        if (!f) continue;
        int nf = x.numFormat;
        auto it = numFormatId.find(nf);
        if (it != numFormatId.end())
            nf = it->second;
        else if (!isBuiltinNumFormat(nf))
            nf = 0;
        // A font index past the file's fonts passes null, leaving the format's font as it was.
        applyXf(f, x, x.font < fontOf.size() ? fontOf[x.font] : nullptr, nf, colors);
        s.xfFormat[i] = f;
    }
}

}  // namespace kit::xls
