/*
 * Reads the styles part into the book in the order numFmts, fonts, fills, borders, cellXfs,
 * because each xf refers to the earlier lists by position. Custom number formats are registered
 * with the book and remembered by their file id. Fonts become book fonts, while fills and borders
 * stay as plain records that are copied onto each format that uses them. readStyles parses the
 * part, runs one StylesReader, and fills formats so that entry i matches cellXfs index i, with at
 * least one entry.
 */
#include "styles_reader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "colors.h"
#include "style_names.h"
#include "text/utf.h"
#include "xml_dom.h"

namespace kit::xlsx {
namespace {

// Ids 0–22 and 37–49 count as built in: an xf passes them through unchanged, and a numFmt that
// declares one of them is ignored.
bool isBuiltInNumFormat(long id) {
    return (id >= 0 && id <= 22) || (id >= 37 && id <= 49);
}

// Collects the colour attributes of e and leaves their meaning to colorFromAttrs; a missing
// element gives fallback.
libxl::Color colorOf(const libxl::Book& book, const XmlElement* e, libxl::Color fallback) {
    if (!e) return fallback;
    ColorAttrs a;
    a.auto_ = e->attr("auto");
    a.indexed = e->attr("indexed");
    a.rgb = e->attr("rgb");
    a.theme = e->attr("theme");
    a.tint = e->attr("tint");
    return colorFromAttrs(book, a, fallback);
}

// An element such as <b/> or <b val="0"/>.
bool flag(const XmlElement& font, const char* name) {
    // An absent element means false and a present one without val means true. Otherwise val
    // decides through xmlBool, so an unrecognised val also counts as true.
    const XmlElement* e = font.child(name);
    return e && xmlBool(e->attr("val"), true);
}

struct Fill {
    libxl::FillPattern pattern = libxl::FILLPATTERN_NONE;
    libxl::Color fg = libxl::COLOR_DEFAULT_FOREGROUND, bg = libxl::COLOR_DEFAULT_BACKGROUND;
};

struct Side {
    libxl::BorderStyle style = libxl::BORDERSTYLE_NONE;
    libxl::Color color = libxl::COLOR_BLACK;
};

struct Border {
    Side left, right, top, bottom, diagonal;
    libxl::BorderDiagonal diagonalKind = libxl::BORDERDIAGONAL_NONE;
};

class StylesReader {
public:
    StylesReader(libxl::Book& book) : book_(book) {}

    void read(const XmlElement& root, std::vector<libxl::Format*>& formats) {
        if (const XmlElement* e = root.child("numFmts"))
            e->forEach("numFmt", [&](const XmlElement& n) { numFmt(n); });
        if (const XmlElement* e = root.child("fonts"))
            e->forEach("font", [&](const XmlElement& f) { font(f); });
        if (const XmlElement* e = root.child("fills"))
            e->forEach("fill", [&](const XmlElement& f) { fill(f); });
        if (const XmlElement* e = root.child("borders"))
            e->forEach("border", [&](const XmlElement& b) { border(b); });
        // Only the first xf reuses book format 0, since formats is empty just for that entry.
        if (const XmlElement* e = root.child("cellXfs"))
            e->forEach("xf", [&](const XmlElement& x) { formats.push_back(xf(x, formats.empty())); });
        // With no cellXfs, index 0 still maps to the book's default format.
        if (formats.empty()) formats.push_back(book_.format(0));
    }

private:
    void numFmt(const XmlElement& n) {
        const char* id = n.attr("numFmtId");
        const char* code = n.attr("formatCode");
        if (!id || !code) return;
        // atol gives 0 for a non-numeric id, which counts as built in, so the entry is skipped.
        long fileId = std::atol(id);
        if (isBuiltInNumFormat(fileId)) return;
        std::wstring text = toWide(code);
        // An empty code maps the id to 0 (General) instead of registering an empty format.
        int bookId = text.empty() ? 0 : book_.addCustomNumFormat(text.c_str());
        numFormats_[fileId] = bookId;
    }

    void font(const XmlElement& f) {
        // The file's first font reuses book font 0. A font the book fails to create is not
        // appended, so later fontId values shift down by one.
        libxl::Font* font = fonts_.empty() ? book_.font(0) : book_.addFont();
        if (!font) return;
        if (const XmlElement* name = f.child("name"); name && name->attr("val") && *name->attr("val")) {
            std::wstring text = toWide(name->attr("val"));
            if (text.size() > 31) text.resize(31);
            font->setName(text.c_str());
        }
        if (const XmlElement* sz = f.child("sz"); sz && sz->attr("val")) {
            double size = std::atof(sz->attr("val"));
            // Sizes outside 1–409 are ignored and the font keeps its current size; lround turns
            // 10.5 into 11.
            if (size >= 1 && size <= 409) font->setSize(static_cast<int>(std::lround(size)));
        }
        font->setBold(flag(f, "b"));
        font->setItalic(flag(f, "i"));
        font->setStrikeOut(flag(f, "strike"));
        const XmlElement* u = f.child("u");
        font->setUnderline(u ? static_cast<libxl::Underline>(underlineFromName(u->attr("val")))
                             : libxl::UNDERLINE_NONE);
        libxl::Script script = libxl::SCRIPT_NORMAL;
        // Any other vertAlign value, such as baseline, leaves the script normal.
        if (const XmlElement* v = f.child("vertAlign"); v && v->attr("val")) {
            if (std::strcmp(v->attr("val"), "superscript") == 0) script = libxl::SCRIPT_SUPER;
            if (std::strcmp(v->attr("val"), "subscript") == 0) script = libxl::SCRIPT_SUB;
        }
        font->setScript(script);
        font->setColor(colorOf(book_, f.child("color"), libxl::COLOR_BLACK));
        fonts_.push_back(font);
    }

    void fill(const XmlElement& f) {
        Fill fill;
        if (const XmlElement* p = f.child("patternFill")) {
            fill.pattern =
                static_cast<libxl::FillPattern>(indexOfName(kFillPatternNames, p->attr("patternType"), 0));
            fill.fg = colorOf(book_, p->child("fgColor"), fill.fg);
            fill.bg = colorOf(book_, p->child("bgColor"), fill.bg);
        } else if (const XmlElement* g = f.child("gradientFill")) {
            // The model has no gradients: keep the first stop's colour as a solid fill.
            if (const XmlElement* stop = g->child("stop")) {
                fill.pattern = libxl::FILLPATTERN_SOLID;
                fill.fg = colorOf(book_, stop->child("color"), fill.fg);
            }
        }
        fills_.push_back(fill);
    }

    Side side(const XmlElement* e) {
        Side s;
        if (!e) return s;
        // A missing side keeps style none in black; a present side with an unknown style reads as
        // none but keeps its colour.
        s.style = static_cast<libxl::BorderStyle>(indexOfName(kBorderStyleNames, e->attr("style"), 0));
        s.color = colorOf(book_, e->child("color"), libxl::COLOR_BLACK);
        return s;
    }

    void border(const XmlElement& b) {
        Border border;
        // start and end are used only when left and right are absent.
        border.left = side(b.child("left") ? b.child("left") : b.child("start"));
        border.right = side(b.child("right") ? b.child("right") : b.child("end"));
        border.top = side(b.child("top"));
        border.bottom = side(b.child("bottom"));
        border.diagonal = side(b.child("diagonal"));
        // diagonalDown and diagonalUp combine as bit flags, so with both set the kind is DOWN|UP.
        int kind = (xmlBool(b.attr("diagonalDown"), false) ? libxl::BORDERDIAGONAL_DOWN : 0) |
                   (xmlBool(b.attr("diagonalUp"), false) ? libxl::BORDERDIAGONAL_UP : 0);
        border.diagonalKind = static_cast<libxl::BorderDiagonal>(kind);
        borders_.push_back(border);
    }

    int numFormatOf(const char* attr) {
        // No numFmtId means General (0), and a custom id not declared in numFmts also falls back
        // to 0.
        if (!attr) return 0;
        long id = std::atol(attr);
        if (isBuiltInNumFormat(id)) return static_cast<int>(id);
        auto it = numFormats_.find(id);
        return it == numFormats_.end() ? 0 : it->second;
    }

    template <class T>
    const T* at(const std::vector<T>& list, const char* attr) {
        // A missing id attribute selects the list's first entry. A negative or out-of-range id
        // selects nothing, so that part of the format stays as the book had it.
        if (!attr) return list.empty() ? nullptr : &list[0];
        long i = std::atol(attr);
        return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[i] : nullptr;
    }

    libxl::Format* xf(const XmlElement& x, bool first) {
        libxl::Format* f = first ? book_.format(0) : book_.addFormat();
        // If the book cannot add a format, this xf maps to format 0.
        if (!f) return book_.format(0);
        f->setNumFormat(numFormatOf(x.attr("numFmtId")));
        if (libxl::Font* const* font = at(fonts_, x.attr("fontId"))) f->setFont(*font);
        if (const Fill* fill = at(fills_, x.attr("fillId"))) {
            f->setFillPattern(fill->pattern);
            f->setPatternForegroundColor(fill->fg);
            f->setPatternBackgroundColor(fill->bg);
        }
        if (const Border* b = at(borders_, x.attr("borderId"))) {
            f->setBorderLeft(b->left.style);
            f->setBorderLeftColor(b->left.color);
            f->setBorderRight(b->right.style);
            f->setBorderRightColor(b->right.color);
            f->setBorderTop(b->top.style);
            f->setBorderTopColor(b->top.color);
            f->setBorderBottom(b->bottom.style);
            f->setBorderBottomColor(b->bottom.color);
            f->setBorderDiagonal(b->diagonalKind);
            f->setBorderDiagonalStyle(b->diagonal.style);
            f->setBorderDiagonalColor(b->diagonal.color);
        }
        const XmlElement* a = x.child("alignment");
        f->setAlignH(
            static_cast<libxl::AlignH>(indexOfName(kAlignHNames, a ? a->attr("horizontal") : nullptr, 0)));
        f->setAlignV(static_cast<libxl::AlignV>(
            indexOfName(kAlignVNames, a ? a->attr("vertical") : nullptr, libxl::ALIGNV_BOTTOM)));
        f->setWrap(a && xmlBool(a->attr("wrapText"), false));
        f->setShrinkToFit(a && xmlBool(a->attr("shrinkToFit"), false));
        int rotation = a && a->attr("textRotation") ? std::atoi(a->attr("textRotation")) : 0;
        // Rotations 0–180 and 255 are kept; any other value, for example 200 or -5, becomes 0.
        f->setRotation((rotation >= 0 && rotation <= 180) || rotation == 255 ? rotation : 0);
        f->setIndent(a && a->attr("indent") ? std::atoi(a->attr("indent")) : 0);
        const XmlElement* p = x.child("protection");
        // Cells are locked unless protection says locked="0"; hidden stays off unless it is set.
        f->setLocked(!p || xmlBool(p->attr("locked"), true));
        f->setHidden(p && xmlBool(p->attr("hidden"), false));
        return f;
    }

    libxl::Book& book_;
    std::map<long, int> numFormats_;
    std::vector<libxl::Font*> fonts_;
    std::vector<Fill> fills_;
    std::vector<Border> borders_;
};

}  // namespace

// Accepts exactly 1, true or on, and 0, false or off; anything else, including "TRUE", returns
// fallback.
bool xmlBool(const char* value, bool fallback) {
    if (!value) return fallback;
    if (std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0 || std::strcmp(value, "on") == 0)
        return true;
    if (std::strcmp(value, "0") == 0 || std::strcmp(value, "false") == 0 || std::strcmp(value, "off") == 0)
        return false;
    return fallback;
}

bool readStyles(ZipReader& zip, const std::string& part, libxl::Book& book,
                std::vector<libxl::Format*>& formats, std::string& error) {
    XmlElement root;
    // On a parse failure it returns false before any style is read, so book and formats are
    // unchanged.
    if (!parseXmlDom(zip, part, root, error)) return false;
    StylesReader(book).read(root, formats);
    return true;
}

}  // namespace kit::xlsx
