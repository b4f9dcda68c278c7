/*
 * Loads the pictures of one sheet from its drawing part. readDrawing parses the part and its
 * relationships, and for each top-level anchor it finds the picture below it and follows the
 * blip's embed id to a media part. It reads that part only when pictureIds has no entry for it,
 * then caches the resulting book picture id, or -1 on failure, so later anchors and sheets reuse
 * it. place turns the anchor into a cell, pixel offsets, a size and a position mode for
 * setPicture2.
 */
#include "drawing_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cell_ref.h"
#include "model/sheet_walk.h"
#include "relationships_reader.h"
#include "sheet_geometry.h"
#include "xml_dom.h"

namespace kit::xlsx {
namespace {

// A missing element, a missing child and non-numeric text all read as 0.
long long number(const XmlElement* e, const char* child) {
    const XmlElement* c = e ? e->child(child) : nullptr;
    return c ? std::atoll(c->text.c_str()) : 0;
}

// The largest picture size or offset a sheet takes: a larger one is kept at it,
// not dropped.
constexpr long long kMaxPicturePx = 1 << 22;

// Divides by kEmuPerPixel with integer division, then clamps to 0 below and to kMaxPicturePx
// (4194304) above.
int pixels(long long emu) {
    long long px = emu / kEmuPerPixel;
    return static_cast<int>(px < 0 ? 0 : std::min(px, kMaxPicturePx));
}

// The first <pic> below an anchor, looking through markup-compatibility wrappers.
const XmlElement* findPicture(const XmlElement& e, int depth = 0) {
    // The name is tested before the depth limit, so a pic up to five levels below the anchor is
    // found; deeper levels are not searched.
    if (e.name == "pic") return &e;
    if (depth > 4) return nullptr;
    for (const XmlElement& c : e.children)
        if (const XmlElement* p = findPicture(c, depth + 1)) return p;
    return nullptr;
}

const XmlElement* findBlip(const XmlElement& pic) {
    const XmlElement* fill = pic.child("blipFill");
    return fill ? fill->child("blip") : nullptr;
}

struct Placement {
    int row = 0, col = 0, dx = 0, dy = 0, width = -1, height = -1;
    libxl::Position position = libxl::POSITION_MOVE_AND_SIZE;
};

// Returns false, rejecting the anchor, when a cell index is out of range or an absolute anchor
// lacks pos. Width and height stay -1 when neither an extent nor a to marker is present.
bool place(const XmlElement& anchor, const XmlElement& pic, const libxl::Sheet& sheet, Placement& p) {
    const XmlElement* from = anchor.child("from");
    if (from) {
        long long col = number(from, "col"), row = number(from, "row");
        if (col < 0 || col >= kMaxCols || row < 0 || row >= kMaxRows) return false;
        p.col = static_cast<int>(col);
        p.row = static_cast<int>(row);
        p.dx = pixels(number(from, "colOff"));
        p.dy = pixels(number(from, "rowOff"));
    }
    const XmlElement* ext = nullptr;
    // The picture's own extent is the default; one-cell and absolute anchors replace it with their
    // own ext when they have one.
    if (const XmlElement* sp = pic.child("spPr"))
        if (const XmlElement* xfrm = sp->child("xfrm")) ext = xfrm->child("ext");
    if (anchor.name == "oneCellAnchor" || anchor.name == "absoluteAnchor") {
        if (const XmlElement* own = anchor.child("ext")) ext = own;
        p.position = anchor.name == "oneCellAnchor" ? libxl::POSITION_ONLY_MOVE : libxl::POSITION_ABSOLUTE;
    } else if (const char* editAs = anchor.attr("editAs")) {
        if (std::strcmp(editAs, "oneCell") == 0) p.position = libxl::POSITION_ONLY_MOVE;
        if (std::strcmp(editAs, "absolute") == 0) p.position = libxl::POSITION_ABSOLUTE;
    }
    if (anchor.name == "absoluteAnchor") {
        const XmlElement* pos = anchor.child("pos");
        if (!pos) return false;
        // An absolute position is walked out from column 0 and row 0 over the sheet's sizes to a
        // cell plus the remaining offset.
        CellOffset c = columnAfter(sheet, 0, 0, pixels(std::atoll(pos->attr("x") ? pos->attr("x") : "0")));
        CellOffset r = rowAfter(sheet, 0, 0, pixels(std::atoll(pos->attr("y") ? pos->attr("y") : "0")));
        p.col = c.index;
        p.dx = c.offset;
        p.row = r.index;
        p.dy = r.offset;
    }
    if (ext && ext->attr("cx") && ext->attr("cy")) {
        p.width = pixels(std::atoll(ext->attr("cx")));
        p.height = pixels(std::atoll(ext->attr("cy")));
    } else if (const XmlElement* to = anchor.child("to")) {
        // Size from the two corners over the sheet's column widths and row heights.
        long long toCol = number(to, "col"), toRow = number(to, "row");
        if (toCol < p.col || toRow < p.row || toCol >= kMaxCols || toRow >= kMaxRows) return false;
        // For example, from column 1 with dx 10 to column 3 with a colOff of 20 px gives 20 - 10
        // plus columnsPx(sheet, 1, 3). A result of 0 or less becomes 1.
        long long w = pixels(number(to, "colOff")) - p.dx, h = pixels(number(to, "rowOff")) - p.dy;
        w += model::columnsPx(sheet, p.col, static_cast<int>(toCol));
        h += model::rowsPx(sheet, p.row, static_cast<int>(toRow));
        p.width = static_cast<int>(w > 0 ? std::min(w, kMaxPicturePx) : 1);
        p.height = static_cast<int>(h > 0 ? std::min(h, kMaxPicturePx) : 1);
    }
    return true;
}

}  // namespace

bool readDrawing(ZipReader& zip, const std::string& part, libxl::Book& book, libxl::Sheet& sheet,
                 std::map<std::string, int>& pictureIds, std::string& error) {
    XmlElement root;
    if (!parseXmlDom(zip, part, root, error)) return false;
    std::vector<PartRelationship> rels;
    if (!readRelationships(zip, part, rels, error)) return false;
    for (const XmlElement& anchor : root.children) {
        if (anchor.name != "twoCellAnchor" && anchor.name != "oneCellAnchor" &&
            anchor.name != "absoluteAnchor")
            continue;
        const XmlElement* pic = findPicture(anchor);
        const XmlElement* blip = pic ? findBlip(*pic) : nullptr;
        const char* embed = blip ? blip->attr("embed") : nullptr;
        const PartRelationship* rel = embed ? findById(rels, embed) : nullptr;
        // Anchors with no picture, no embed, an unknown relationship or a target missing from the
        // zip are skipped without failing the whole read.
        if (!rel || rel->target.empty() || !zip.has(rel->target)) continue;
        auto cached = pictureIds.find(rel->target);
        int id = -1;
        if (cached != pictureIds.end()) {
            id = cached->second;
        } else {
            std::string bytes;  // kept as it is, so as large as the writer may write one
            if (!zip.read(rel->target, bytes, error)) return false;
            // Empty media, and media larger than the unsigned length addPicture2 takes, get -1,
            // which is cached like a real id so the part is not read again.
            id = bytes.empty() || bytes.size() > 0xFFFFFFFFu
                     ? -1
                     : book.addPicture2(bytes.data(), static_cast<unsigned>(bytes.size()));
            pictureIds[rel->target] = id;
        }
        Placement p;
        // pic is non-null here, since a relationship is only found through a blip under a pic.
        if (id < 0 || !place(anchor, *pic, sheet, p)) continue;  // unknown image types are dropped
        sheet.setPicture2(p.row, p.col, id, p.width, p.height, p.dx, p.dy, p.position);
    }
    return true;
}

}  // namespace kit::xlsx
