/*
 * Writes a sheet's drawing part, turning each picture whose book id is stored into a two-cell
 * anchor. The from marker is the picture's cell and pixel offsets; the to marker is where width
 * and height pixels from there end, as found by columnAfter and rowAfter. mediaIds is shared with
 * the caller and grows as new book ids appear, and its positions give the rIdN numbers the blips
 * use.
 */
#include "drawing_writer.h"

#include <algorithm>

#include "package_names.h"
#include "sheet_geometry.h"
#include "xml_writer.h"

namespace kit::xlsx {
namespace {

// Offsets are kept in pixels until here, where they are multiplied by kEmuPerPixel.
void writeMarker(XmlWriter& w, const char* name, CellOffset col, CellOffset row) {
    w.raw("<xdr:");
    w.raw(name);
    w.raw("><xdr:col>");
    appendInt(w.buffer(), col.index);
    w.raw("</xdr:col><xdr:colOff>");
    appendInt(w.buffer(), col.offset * kEmuPerPixel);
    w.raw("</xdr:colOff><xdr:row>");
    appendInt(w.buffer(), row.index);
    w.raw("</xdr:row><xdr:rowOff>");
    appendInt(w.buffer(), row.offset * kEmuPerPixel);
    w.raw("</xdr:rowOff></xdr:");
    w.raw(name);
    w.raw(">");
}

// Excel's names for how a picture follows the rows and columns under it.
const char* editAs(libxl::Position position) {
    switch (position) {
        case libxl::POSITION_ONLY_MOVE:
            return "oneCell";
        case libxl::POSITION_ABSOLUTE:
            return "absolute";
        default:
            return "twoCell";
    }
}

}  // namespace

void writeDrawing(const libxl::Sheet& sheet, const std::function<bool(int)>& stored, std::string& out,
                  std::vector<int>& mediaIds) {
    XmlWriter w(out);
    w.declaration();
    w.open("xdr:wsDr");
    w.attr("xmlns:xdr", ns::kDrawing);
    w.attr("xmlns:a", ns::kDrawingMain);
    w.attr("xmlns:r", ns::kRelationships);
    w.close();
    for (int i = 0, n = sheet.pictureSize(); i < n; ++i) {
        int row = 0, col = 0, width = 0, height = 0, dx = 0, dy = 0;
        int id = sheet.getPicture(i, &row, &col, nullptr, nullptr, &width, &height, &dx, &dy);
        if (id < 0 || !stored(id)) continue;
        // The rId is computed before any push: a found id keeps its position, while an absent one
        // gets size()+1, the position push_back then gives it. For example, mediaIds {7, 9} and id
        // 4 give rId3 and become {7, 9, 4}.
        auto it = std::find(mediaIds.begin(), mediaIds.end(), id);
        auto rel = static_cast<int>(it - mediaIds.begin()) + 1;
        if (it == mediaIds.end()) mediaIds.push_back(id);
        // Non-positive sizes become 1 and negative offsets become 0, both in the markers and in
        // the end computation.
        width = std::max(width, 1);
        height = std::max(height, 1);

        w.raw("<xdr:twoCellAnchor");
        w.attr("editAs", editAs(sheet.picturePosition(i)));
        w.raw(">");
        writeMarker(w, "from", {col, std::max(dx, 0)}, {row, std::max(dy, 0)});
        writeMarker(w, "to", columnAfter(sheet, col, std::max(dx, 0), width),
                    rowAfter(sheet, row, std::max(dy, 0), height));
        w.raw("<xdr:pic><xdr:nvPicPr><xdr:cNvPr");
        // Ids and names follow the sheet's picture index i, so skipped pictures leave gaps.
        w.attr("id", i + 2);
        w.attr("name", "Picture " + std::to_string(i + 1));
        w.raw("/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>");
        w.raw("<xdr:blipFill><a:blip");
        w.attr("r:embed", "rId" + std::to_string(rel));
        w.raw("/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>");
        w.raw("<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext");
        w.attr("cx", width * kEmuPerPixel);
        w.attr("cy", height * kEmuPerPixel);
        w.raw("/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>");
        w.raw("<xdr:clientData/></xdr:twoCellAnchor>");
    }
    w.end("xdr:wsDr");
}

}  // namespace kit::xlsx
