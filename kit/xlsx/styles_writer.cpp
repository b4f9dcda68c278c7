/*
 * Builds styles.xml by rendering each font, fill, border and xf as an XML string and interning it,
 * so equal strings share one index. The constructor seeds the fixed entries (the default font, the
 * none and gray125 fills, an empty border) and then renders every book format, so all indexes are
 * settled before write runs and styleOf only has to look up the format pointer. write then emits
 * the book's custom number formats and the interned lists in the order the schema requires.
 */
#include "styles_writer.h"

#include "colors.h"
#include "package_names.h"
#include "style_names.h"
#include "xml_writer.h"

namespace kit::xlsx {
namespace {

// Returns the existing index for xml, or appends it, so indexes follow first-use order and the
// same text always gets the same index.
int intern(const std::string& xml, std::vector<std::string>& list,
           std::unordered_map<std::string, int>& ids) {
    auto it = ids.find(xml);
    if (it != ids.end()) return it->second;
    int id = static_cast<int>(list.size());
    list.push_back(xml);
    ids.emplace(xml, id);
    return id;
}

// count is the number of stored items, and the items go in raw because they are already serialized
// XML.
void writeList(XmlWriter& w, const char* name, const std::vector<std::string>& items) {
    w.open(name);
    w.attr("count", static_cast<long long>(items.size()));
    w.close();
    for (const auto& item : items) w.raw(item);
    w.end(name);
}

}  // namespace

StylesWriter::StylesWriter(libxl::Book& book) : book_(book) {
    // Book font 0 is interned first so it gets fontId 0, the font that the cellStyleXfs entry and
    // plain xfs point to.
    fontIndex(book.font(0));  // the default font comes first
    // Fill 0 must be none and fill 1 gray125. fillXml returns these exact strings for default
    // fills, so such fills reuse these two indexes.
    intern("<fill><patternFill patternType=\"none\"/></fill>", fills_, fillIds_);
    intern("<fill><patternFill patternType=\"gray125\"/></fill>", fills_, fillIds_);
    intern("<border><left/><right/><top/><bottom/><diagonal/></border>", borders_, borderIds_);
    for (int i = 0, n = book.formatSize(); i < n; ++i) {
        const libxl::Format* f = book.format(i);
        if (!f) continue;
        // Formats with identical XML share one cellXfs index, so several formats can map to the
        // same style.
        int id = intern(xfXml(*book.format(i)), xfs_, xfIds_);
        styleByFormat_.emplace(f, id);
    }
    // A book with no formats still gets one xf, so cellXfs is never empty.
    if (xfs_.empty())
        xfs_.push_back("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>");
}

int StylesWriter::fontIndex(const libxl::Font* font) {
    // A null font maps to index 0, the default font.
    if (!font) return 0;
    std::string xml;
    XmlWriter w(xml);
    w.raw("<font>");
    if (font->bold()) w.raw("<b/>");
    if (font->italic()) w.raw("<i/>");
    if (font->strikeOut()) w.raw("<strike/>");
    if (const char* u = underlineName(font->underline())) w.valElement("u", u);
    if (font->script() == libxl::SCRIPT_SUPER) w.valElement("vertAlign", "superscript");
    if (font->script() == libxl::SCRIPT_SUB) w.valElement("vertAlign", "subscript");
    w.valElement("sz", font->size());
    std::string color = colorAttributes(book_, font->color());
    if (!color.empty()) w.raw("<color" + color + "/>");
    w.open("name");
    w.attrW("val", font->name() ? font->name() : L"Calibri");
    w.closeEmpty();
    w.raw("<family val=\"2\"/></font>");
    return intern(xml, fonts_, fontIds_);
}

std::string StylesWriter::fillXml(const libxl::Format& f) const {
    int pattern = f.fillPattern();
    libxl::Color fg = f.patternForegroundColor(), bg = f.patternBackgroundColor();
    bool defaultColors = fg == libxl::COLOR_DEFAULT_FOREGROUND && bg == libxl::COLOR_DEFAULT_BACKGROUND;
    // A pattern outside the 19 named ones is written as none.
    if (pattern < 0 || pattern > 18) pattern = 0;
    // Only none or gray125 with default colours reuse the reserved entries; with other colours the
    // fill is spelled out and gets its own index.
    if ((pattern == libxl::FILLPATTERN_NONE || pattern == libxl::FILLPATTERN_GRAY12P5) && defaultColors)
        return pattern == 0 ? fills_[0] : fills_[1];
    std::string xml = "<fill><patternFill patternType=\"";
    xml += kFillPatternNames[pattern];
    xml += "\">";
    std::string fga = colorAttributes(book_, fg), bga = colorAttributes(book_, bg);
    if (!fga.empty()) xml += "<fgColor" + fga + "/>";
    if (!bga.empty()) xml += "<bgColor" + bga + "/>";
    xml += "</patternFill></fill>";
    return xml;
}

std::string StylesWriter::borderXml(const libxl::Format& f) const {
    std::string xml = "<border";
    int diagonal = f.borderDiagonal();
    if (diagonal & libxl::BORDERDIAGONAL_UP) xml += " diagonalUp=\"1\"";
    if (diagonal & libxl::BORDERDIAGONAL_DOWN) xml += " diagonalDown=\"1\"";
    xml += ">";
    auto side = [&](const char* name, libxl::BorderStyle style, libxl::Color color) {
        int s = style;
        // Without a line only a colour other than the default is worth keeping.
        std::string c = colorAttributes(book_, color);
        // Styles 1–13 index kBorderStyleNames; 0 and out-of-range values count as no line.
        bool lined = s > 0 && s <= 13;
        if (!lined && (color == libxl::COLOR_BLACK || c.empty())) {
            xml += std::string("<") + name + "/>";
            return;
        }
        xml += std::string("<") + name;
        if (lined) xml += std::string(" style=\"") + kBorderStyleNames[s] + "\"";
        xml += ">";
        if (!c.empty()) xml += "<color" + c + "/>";
        xml += std::string("</") + name + ">";
    };
    side("left", f.borderLeft(), f.borderLeftColor());
    side("right", f.borderRight(), f.borderRightColor());
    side("top", f.borderTop(), f.borderTopColor());
    side("bottom", f.borderBottom(), f.borderBottomColor());
    side("diagonal", f.borderDiagonalStyle(), f.borderDiagonalColor());
    xml += "</border>";
    return xml;
}

std::string StylesWriter::xfXml(const libxl::Format& f) {
    int numFmt = f.numFormat();
    int font = fontIndex(f.font());
    int fill = intern(fillXml(f), fills_, fillIds_);
    int border = intern(borderXml(f), borders_, borderIds_);

    std::string align;
    {
        XmlWriter w(align);
        int h = f.alignH(), v = f.alignV();
        // Horizontal general (0) and vertical bottom are defaults and are left out, as are a zero
        // rotation and a zero indent.
        if (h > 0 && h < 8) w.attr("horizontal", kAlignHNames[h]);
        if (v >= 0 && v < 5 && v != libxl::ALIGNV_BOTTOM) w.attr("vertical", kAlignVNames[v]);
        if (f.rotation() != 0) w.attr("textRotation", f.rotation());
        if (f.wrap()) w.attr("wrapText", "1");
        if (f.indent() != 0) w.attr("indent", f.indent());
        if (f.shrinkToFit()) w.attr("shrinkToFit", "1");
    }
    std::string protection;
    if (!f.locked()) protection += " locked=\"0\"";
    if (f.hidden()) protection += " hidden=\"1\"";

    std::string xml;
    XmlWriter w(xml);
    w.open("xf");
    w.attr("numFmtId", numFmt);
    w.attr("fontId", font);
    w.attr("fillId", fill);
    w.attr("borderId", border);
    // Every xf points at the single cellStyleXfs entry 0 that write emits.
    w.attr("xfId", 0);
    // Each apply flag is set only when its part is not index 0 or, for alignment and protection,
    // is present; for example, fontId 3 adds applyFont="1".
    if (numFmt != 0) w.attr("applyNumberFormat", "1");
    if (font != 0) w.attr("applyFont", "1");
    if (fill != 0) w.attr("applyFill", "1");
    if (border != 0) w.attr("applyBorder", "1");
    if (!align.empty()) w.attr("applyAlignment", "1");
    if (!protection.empty()) w.attr("applyProtection", "1");
    // Without alignment or protection, the xf closes as an empty element.
    if (align.empty() && protection.empty()) {
        w.closeEmpty();
        return xml;
    }
    w.close();
    if (!align.empty()) w.raw("<alignment" + align + "/>");
    if (!protection.empty()) w.raw("<protection" + protection + "/>");
    w.end("xf");
    return xml;
}

void StylesWriter::write(std::string& out) const {
    XmlWriter w(out);
    w.declaration();
    w.open("styleSheet");
    w.attr("xmlns", ns::kMain);
    w.close();
    std::vector<std::pair<int, const wchar_t*>> custom;
    // Custom formats are listed under the ids the book reports, and ids whose code is null are
    // dropped.
    for (int i = 0, n = book_.customNumFormatSize(); i < n; ++i) {
        int id = book_.customNumFormatId(i);
        if (const wchar_t* code = book_.customNumFormat(id)) custom.emplace_back(id, code);
    }
    if (!custom.empty()) {
        w.open("numFmts");
        w.attr("count", static_cast<long long>(custom.size()));
        w.close();
        for (auto [id, code] : custom) {
            w.open("numFmt");
            w.attr("numFmtId", id);
            w.attrW("formatCode", code);
            w.closeEmpty();
        }
        w.end("numFmts");
    }
    writeList(w, "fonts", fonts_);
    writeList(w, "fills", fills_);
    writeList(w, "borders", borders_);
    // One base style xf and one Normal cell style are written as fixed text, and dxfs and
    // tableStyles stay empty.
    w.raw(
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\"/></cellStyleXfs>");
    writeList(w, "cellXfs", xfs_);
    w.raw("<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>");
    w.raw("<dxfs count=\"0\"/><tableStyles count=\"0\"/>");
    w.end("styleSheet");
}

}  // namespace kit::xlsx
