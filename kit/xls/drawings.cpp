/*
 * Turns a sheet's pictures and cell notes into Escher drawing records (MSODRAWING, OBJ, TXO, NOTE,
 * MSODRAWINGGROUP) and reads them back. When writing, planPictures numbers the book's convertible
 * pictures in the picture store. Each writeSheetDrawing call then claims shape-id clusters, counts
 * picture uses and writes one sheet's drawing. writeDrawingGroup reads the ids, counts and
 * references those calls left in WriteState, so it must follow them. When reading,
 * readDrawingGroup maps store entries to book pictures; a SheetDrawingReader gathers one sheet's
 * records and finish() pairs OBJ, TXO and NOTE records with shapes by their byte offset in the
 * joined drawing.
 */
#include "drawings.h"

#include <algorithm>
#include <cmath>

#include "escher.h"
#include "model/sheet_walk.h"
#include "picture_blips.h"
#include "record_ids.h"

namespace kit::xls {
namespace {

using namespace escher;

// OBJ object types: the reader treats only type 0x08 as a picture, and every OBJ written for a
// note gets 0x19.
constexpr int kObjNote = 0x19, kObjPicture = 0x08;
// Escher shape types, passed as the FSP instance: 202 for a note's box, 75 for a picture.
constexpr uint16_t kShapeTextBox = 202, kShapePictureFrame = 75;
// FSP flag bits: the patriarch group carries the first two, and every other shape carries the last
// two.
constexpr uint32_t kShapeGroup = 0x0001, kShapePatriarch = 0x0004, kShapeHasAnchor = 0x0200,
                   kShapeHasType = 0x0800;
// Each drawing's shape ids start at a multiple of 1024. A drawing of 1500 shapes plus its
// patriarch claims two clusters.
constexpr int kShapesPerCluster = 1024;

// ---- anchors in pixels ----------------------------------------------------------

struct CellAnchor {
    // Offsets are in 1/1024 of the cell's column width (dx) and 1/256 of its row height (dy), as
    // toUnits is called below.
    int col1 = 0, dx1 = 0, row1 = 0, dy1 = 0, col2 = 0, dx2 = 0, row2 = 0, dy2 = 0;
};

// The cell reached by a walk and the pixels into it, within that cell.
void reached(model::WalkReach reach, int size, int& outIndex, int& outPx) {
    outIndex = reach.index;
    // The leftover pixels are clamped to the reached cell's size, and a negative size counts as
    // zero, so an offset never points outside its cell.
    outPx = int(std::max(0LL, std::min<long long>(reach.remaining, std::max(0, size))));
}

// Walks px pixels from the start of column `col` to a column and an offset in it.
void walkColumns(libxl::Sheet* sh, int col, long long px, int& outCol, int& outPx) {
    // The walk may stop no further than the last column, kMaxCols - 1.
    model::WalkReach reach = model::walkColumns(*sh, col, px, kMaxCols - 1);
    reached(reach, sh->colWidthPx(reach.index), outCol, outPx);
}

void walkRows(libxl::Sheet* sh, int row, long long px, int& outRow, int& outPx) {
    model::WalkReach reach = model::walkRows(*sh, row, px, kMaxRows - 1);
    reached(reach, sh->rowHeightPx(reach.index), outRow, outPx);
}

// Converts a pixel offset into anchor units, rounded and capped at units - 1. For example, 32 px
// in a 64-px column is 512 of 1024, while 64 px would give 1024 and is capped at 1023. A zero-size
// cell gives 0.
int toUnits(int px, int size, int units) {
    if (size <= 0) return 0;
    return std::min(units - 1, int(std::lround(double(px) * units / size)));
}

// Inverse of toUnits: 512 of 1024 units in a 64-px column gives 32 px.
int toPixels(int value, int size, int units) {
    return int(std::lround(double(value) * size / units));
}

// Both corners are walked from the same origin cell. The far corner goes offX + width pixels,
// summed in long long so large sizes cannot overflow int.
CellAnchor makeAnchor(libxl::Sheet* sh, int row, int col, int offX, int offY, int width, int height) {
    CellAnchor a;
    int px;
    walkColumns(sh, col, offX, a.col1, px);
    a.dx1 = toUnits(px, sh->colWidthPx(a.col1), 1024);
    walkRows(sh, row, offY, a.row1, px);
    a.dy1 = toUnits(px, sh->rowHeightPx(a.row1), 256);
    walkColumns(sh, col, (long long)offX + width, a.col2, px);
    a.dx2 = toUnits(px, sh->colWidthPx(a.col2), 1024);
    walkRows(sh, row, (long long)offY + height, a.row2, px);
    a.dy2 = toUnits(px, sh->rowHeightPx(a.row2), 256);
    return a;
}

// Pixel offsets of both corners from the top-left cell's start.
void anchorPixels(libxl::Sheet* sh, const CellAnchor& a, int& offX, int& offY, int& width, int& height) {
    offX = toPixels(a.dx1, sh->colWidthPx(a.col1), 1024);
    offY = toPixels(a.dy1, sh->rowHeightPx(a.row1), 256);
    // x2 is the pixel distance from col1's start to col2's start, plus dx2 inside col2. Width is
    // then x2 - offX, clamped to 0..4194304.
    long long x2 = model::columnsPx(*sh, a.col1, std::min(a.col2, kMaxCols));
    long long y2 = model::rowsPx(*sh, a.row1, std::min(a.row2, kMaxRows));
    x2 += toPixels(a.dx2, sh->colWidthPx(a.col2), 1024);
    y2 += toPixels(a.dy2, sh->rowHeightPx(a.row2), 256);
    width = int(std::max(0LL, std::min<long long>(x2 - offX, 1 << 22)));
    height = int(std::max(0LL, std::min<long long>(y2 - offY, 1 << 22)));
}

// Writes an 18-byte client anchor: the flags word, then the eight anchor fields as 16-bit values.
void putAnchor(ByteWriter& w, const CellAnchor& a, unsigned flags) {
    putHeader(w, 0, 0, kClientAnchor, 18);
    w.u16(flags);
    for (int v : {a.col1, a.dx1, a.row1, a.dy1, a.col2, a.dx2, a.row2, a.dy2}) w.u16(unsigned(v));
}

// FSP record at version 2, with the shape type as its instance, followed by the shape id and
// flags.
void putFsp(ByteWriter& w, unsigned shapeType, uint32_t spid, uint32_t flags) {
    putHeader(w, 2, shapeType, kFsp, 8);
    w.u32(spid);
    w.u32(flags);
}

// Writes an FOPT record whose instance is the property count, at 6 bytes per property (16-bit id,
// 32-bit value).
void putOpt(ByteWriter& w, const std::vector<std::pair<uint16_t, uint32_t>>& props) {
    putHeader(w, 3, unsigned(props.size()), kFopt, uint32_t(6 * props.size()));
    for (const auto& p : props) {
        w.u16(p.first);
        w.u32(p.second);
    }
}

void putObj(RecordWriter& w, int type, int id) {
    bool note = type == kObjNote;
    // The length is 52 for a note (18-byte common part, a 22-byte sub-record, a 4-byte end) and 38
    // for a picture (two sub-records with 2-byte bodies in place of the 22-byte one).
    w.begin(kObj, note ? 4 + 18 + 4 + 22 + 4 : 4 + 18 + 6 + 6 + 4);
    w.u16(0x15);
    w.u16(18);
    w.u16(unsigned(type));
    w.u16(unsigned(id));
    w.u16(note ? 0x4011 : 0x6011);
    w.zeros(12);
    if (note) {
        w.u16(0x0D);
        w.u16(22);
        // Note identifier: any value unique in the sheet.
        w.u32(uint32_t(id) * 2654435761u);
        w.zeros(12);
        w.u16(0);
        w.u32(0);
    } else {
        w.u16(0x07);
        w.u16(2);
        w.u16(0xFFFF);
        w.u16(0x08);
        w.u16(2);
        w.u16(0x0001);
    }
    w.u32(0);
}

// TXO header with the text length. When there is text, it also gives 16 bytes of formatting runs,
// which the last CONTINUE supplies as two 8-byte runs.
void putTxo(RecordWriter& w, const std::u16string& text) {
    w.begin(kTxo, 18);
    w.u16(0x0212);  // left, top, text locked
    w.u16(0);
    w.zeros(6);
    w.u16(unsigned(text.size()));
    w.u16(text.empty() ? 0 : 16);
    w.u16(0);
    w.u16(0);
    w.end();
    if (text.empty()) return;
    // Characters go as single bytes unless one falls outside Latin-1. The flag byte written first
    // says which form follows.
    const bool wide = !fitsLatin1(text);
    ContinuedRecord chars(w, kContinue);
    w.u8(wide ? 1 : 0);
    chars.chars(text, wide);
    chars.close();
    // The two runs: one at character 0 and one at text.size(), both with zero font fields.
    w.begin(kContinue, 16);
    w.u16(0);
    w.u16(0);
    w.u32(0);
    w.u16(unsigned(text.size()));
    w.u16(0);
    w.u32(0);
    w.end();
}

struct PlannedShape {
    bool note;
    int row, col;  // the comment's cell
    CellAnchor anchor;
    // Zero for notes. For pictures it indexes blipRefs as blip - 1.
    int blip;     // 1-based store index of a picture
    int comment;  // the note's index in the sheet
    // Used for pictures only; a note's anchor is always written with flags 3.
    unsigned anchorFlags = 0;
};

// A note's text, or its author, as the file holds it. Fetched from the sheet
// only when its record is written, so that no note is held but in the stream.
std::u16string noteText(libxl::Sheet* sh, int comment, bool author) {
    int row = 0, col = 0;
    const wchar_t* name = nullptr;
    const wchar_t* text = sh->comment(comment, &row, &col, &name);
    // Looks up the note again by its index, so it relies on the sheet's comment order not changing
    // between planning and writing.
    return author ? toUtf16(name, 255) : toUtf16(text, 32767);
}

// Client anchor flags: bit 0 set = does not move with its cells, bit 1 set = does not
// size with them.
unsigned anchorFlags(libxl::Position position) {
    switch (position) {
        case libxl::POSITION_ONLY_MOVE:
            return 2;
        case libxl::POSITION_ABSOLUTE:
            return 3;
        default:
            return 0;
    }
}

// Inverse of anchorFlags. Flags 1 and 3 both read back as absolute.
libxl::Position positionOf(unsigned flags) {
    switch (flags & 3) {
        case 0:
            return libxl::POSITION_MOVE_AND_SIZE;
        case 2:
            return libxl::POSITION_ONLY_MOVE;
        default:
            return libxl::POSITION_ABSOLUTE;
    }
}

}  // namespace

// blipOf maps each book picture to its 1-based store index, or 0 when it is empty or makeBlip
// refuses it. For example, three pictures with the second refused give {1, 0, 2}. blipRefs gets
// one zero counter per stored picture.
void planPictures(WriteState& s) {
    s.blipOf.assign(size_t(std::max(0, s.book.pictureSize())), 0);
    s.blipRefs.clear();
    int next = 0;
    for (int i = 0; i < s.book.pictureSize(); ++i) {
        const char* data = nullptr;
        unsigned size = 0;
        libxl::PictureType t = s.book.getPicture(i, &data, &size);
        Blip blip;
        if (data && size > 0 && makeBlip(t, reinterpret_cast<const uint8_t*>(data), size, blip)) {
            s.blipOf[size_t(i)] = ++next;
            s.blipRefs.push_back(0);
        }
    }
}

bool writeSheetDrawing(WriteState& s, libxl::Sheet* sh, int sheetIndex, RecordWriter& w) {
    std::vector<PlannedShape> shapes;
    for (int i = 0; i < sh->pictureSize(); ++i) {
        int row = 0, col = 0, width = 0, height = 0, ox = 0, oy = 0;
        int id = sh->getPicture(i, &row, &col, nullptr, nullptr, &width, &height, &ox, &oy);
        // Pictures without a store index are dropped from the sheet.
        if (id < 0 || size_t(id) >= s.blipOf.size() || s.blipOf[size_t(id)] == 0) continue;
        PlannedShape p{false, row, col, makeAnchor(sh, row, col, ox, oy, width, height), s.blipOf[size_t(id)],
                       -1};
        p.anchorFlags = anchorFlags(sh->picturePosition(i));
        // Counts this use; writeDrawingGroup writes the total into the picture's store entry.
        ++s.blipRefs[size_t(p.blip - 1)];
        shapes.push_back(std::move(p));
    }
    for (int i = 0; i < sh->commentSize(); ++i) {
        int row = 0, col = 0, width = 129, height = 75;
        const wchar_t* text = sh->comment(i, &row, &col, nullptr, &width, &height);
        // Notes with no text or outside the grid are left out, so NOTE records cover only planned
        // shapes.
        if (!text || row >= kMaxRows || col >= kMaxCols) continue;
        // The box sits to the right of its cell, a little above it, as Excel places it.
        int boxCol = std::min(col + 1, kMaxCols - 1), boxRow = std::max(0, row - 1);
        shapes.push_back({true, row, col, makeAnchor(sh, boxRow, boxCol, 15, 10, width, height), 0, i});
    }
    // s.drawings needs an entry for every sheet index. A sheet with no shapes keeps drawingId 0,
    // which writeDrawingGroup skips.
    SheetDrawing& d = s.drawings[size_t(sheetIndex)];
    if (shapes.empty()) return true;

    d.drawingId = ++s.drawingCount;
    // The count includes the patriarch group shape.
    uint32_t count = uint32_t(shapes.size() + 1);
    // For example, with nextCluster at 1 and three shapes, count is 4, ids run 1024..1027 and
    // nextCluster becomes 2.
    d.firstShapeId = uint32_t(s.nextCluster) * kShapesPerCluster;
    d.shapeCount = count;
    s.nextCluster += int((count + kShapesPerCluster - 1) / kShapesPerCluster);

    // The drawing bytes, cut after each shape's client data (its OBJ follows)
    // and after each text box (its TXO follows).
    std::vector<uint8_t> bytes;
    ByteWriter e(bytes);
    std::vector<size_t> cuts;
    // putHeader returns the header's offset so patchLength can fill in the container length once
    // its contents are written.
    size_t dg = putHeader(e, kContainerVersion, 0, kDgContainer, 0);
    putHeader(e, 0, unsigned(d.drawingId), kFdg, 8);
    e.u32(count);
    // FDG body: shape count and the last shape id used.
    e.u32(d.firstShapeId + count - 1);
    size_t spgr = putHeader(e, kContainerVersion, 0, kSpgrContainer, 0);
    size_t group = putHeader(e, kContainerVersion, 0, kSpContainer, 0);
    putHeader(e, 1, 0, kFspgr, 16);
    e.zeros(16);
    // The patriarch takes the first id, and shapes follow it at firstShapeId + i + 1.
    putFsp(e, 0, d.firstShapeId, kShapeGroup | kShapePatriarch);
    patchLength(e, group);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const PlannedShape& p = shapes[i];
        uint32_t spid = d.firstShapeId + uint32_t(i) + 1;
        size_t sp = putHeader(e, kContainerVersion, 0, kSpContainer, 0);
        if (p.note) {
            putFsp(e, kShapeTextBox, spid, kShapeHasAnchor | kShapeHasType);
            putOpt(e, {{0x0080, 0},
                       {0x00BF, 0x00080008},
                       {0x0181, 0x08000050},
                       {0x0183, 0x08000050},
                       {0x01BF, 0x00110010},
                       {0x0201, 0},
                       {0x023F, 0x00030003},
                       {0x03BF, 0x00020002}});
            // Flags 3: a note's box neither moves nor sizes with its cells.
            putAnchor(e, p.anchor, 3);
        } else {
            putFsp(e, kShapePictureFrame, spid, kShapeHasAnchor | kShapeHasType);
            // Property 0x4104 carries the 1-based store index. The reader matches it with the top
            // two bits masked off.
            putOpt(e, {{0x4104, uint32_t(p.blip)}, {0x03BF, 0x00080000}});
            putAnchor(e, p.anchor, p.anchorFlags);
        }
        // Empty client data; the cut after it is where this shape's OBJ record goes.
        putHeader(e, 0, 0, kClientData, 0);
        cuts.push_back(bytes.size());
        if (p.note) {
            putHeader(e, 0, 0, kClientTextbox, 0);
            cuts.push_back(bytes.size());
        }
        patchLength(e, sp);
    }
    patchLength(e, spgr);
    patchLength(e, dg);

    // Splits the bytes at the cuts into MSODRAWING records. Nothing follows the last shape's final
    // cut, so every byte lands in some record. With a picture then a note and cuts {a, b, c}, the
    // split is [0,a) OBJ, [a,b) OBJ, [b,c) TXO.
    size_t from = 0, cut = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const PlannedShape& p = shapes[i];
        size_t to = cuts[cut++];
        std::vector<uint8_t> part(bytes.begin() + long(from), bytes.begin() + long(to));
        w.record(kMsoDrawing, part);
        from = to;
        // The OBJ id i + 1 is what the NOTE record below names as its object.
        putObj(w, p.note ? kObjNote : kObjPicture, int(i + 1));
        if (p.note) {
            to = cuts[cut++];
            part.assign(bytes.begin() + long(from), bytes.begin() + long(to));
            w.record(kMsoDrawing, part);
            from = to;
            putTxo(w, noteText(sh, p.comment, false));
        }
    }
    // NOTE records come after all drawing records, one per note shape, in shape order.
    for (size_t i = 0; i < shapes.size(); ++i) {
        const PlannedShape& p = shapes[i];
        if (!p.note) continue;
        const std::u16string author = noteText(sh, p.comment, true);
        // Row, column, flags and object id take 8 bytes, then the author string with a 2-byte
        // length, then one padding byte.
        w.begin(kNote, 8 + unicodeStringSize(author, 2) + 1);
        w.u16(unsigned(p.row));
        w.u16(unsigned(p.col));
        w.u16(0);
        w.u16(unsigned(i + 1));
        putUnicodeString(w, author, 2);
        w.u8(0);
        w.end();
    }
    return true;
}

void writeDrawingGroup(WriteState& s, RecordWriter& w) {
    // No record when no sheet has a drawing and no picture is stored.
    if (s.drawingCount == 0 && s.blipRefs.empty()) return;
    std::vector<uint8_t> bytes;
    ByteWriter e(bytes);
    size_t dgg = putHeader(e, kContainerVersion, 0, kDggContainer, 0);
    std::vector<std::pair<uint32_t, uint32_t>> clusters;
    uint32_t shapes = 0, spidMax = kShapesPerCluster;
    for (const SheetDrawing& d : s.drawings) {
        if (!d.drawingId) continue;
        shapes += d.shapeCount;
        uint32_t left = d.shapeCount;
        while (left > 0) {
            uint32_t n = std::min<uint32_t>(left, kShapesPerCluster);
            // Each 1024 shapes of a drawing get one cluster entry. For example, 1500 shapes make
            // entries for 1024 and 476, each written plus one.
            clusters.emplace_back(uint32_t(d.drawingId), n + 1);
            left -= n;
        }
        // spidMax ends one past the highest shape id any drawing uses, and is at least 1024.
        spidMax = std::max(spidMax, d.firstShapeId + d.shapeCount);
    }
    putHeader(e, 0, 0, kFdgg, uint32_t(16 + 8 * clusters.size()));
    e.u32(spidMax);
    e.u32(uint32_t(clusters.size() + 1));
    e.u32(shapes);
    e.u32(uint32_t(s.drawingCount));
    for (const auto& c : clusters) {
        e.u32(c.first);
        e.u32(c.second);
    }
    if (!s.blipRefs.empty()) {
        // The store container's instance is the number of stored pictures.
        size_t store = putHeader(e, kContainerVersion, unsigned(s.blipRefs.size()), kBStoreContainer, 0);
        // Store entries are written in book order, the same order planPictures numbered them, so
        // entry k holds blip index k.
        for (int i = 0; i < s.book.pictureSize(); ++i) {
            int blip = s.blipOf[size_t(i)];
            if (!blip) continue;
            const char* data = nullptr;
            unsigned size = 0;
            libxl::PictureType type = s.book.getPicture(i, &data, &size);
            Blip b;
            if (!makeBlip(type, reinterpret_cast<const uint8_t*>(data), size, b)) continue;
            // A cheap digest serves as the 16-byte identifier the store wants.
            uint8_t uid[16];
            // Two 64-bit running hashes over the picture bytes, the second seeded with its size,
            // laid side by side as the identifier.
            uint64_t h1 = 1469598103934665603ull, h2 = 0x9E3779B97F4A7C15ull ^ b.size;
            for (size_t k = 0; k < b.size; ++k) {
                h1 = (h1 ^ b.data[k]) * 1099511628211ull;
                h2 = (h2 + b.data[k]) * 0xC2B2AE3D27D4EB4Full;
            }
            std::memcpy(uid, &h1, 8);
            std::memcpy(uid + 8, &h2, 8);
            // The picture record holds the 16-byte identifier, the converted header and the data.
            uint32_t blipLength = uint32_t(16 + b.header.size() + b.size);
            // FBSE body: 36 fixed bytes, then the picture record's 8-byte header and body.
            putHeader(e, 2, b.storeType, kFbse, 36 + 8 + blipLength);
            e.u8(b.storeType);
            e.u8(b.storeType == 2 || b.storeType == 3 ? 4 : b.storeType);  // metafiles: PICT on the Mac side
            e.bytes(uid, 16);
            e.u16(0xFF);
            e.u32(8 + blipLength);
            // The number of sheet shapes that use this picture.
            e.u32(uint32_t(s.blipRefs[size_t(blip - 1)]));
            e.u32(0);
            e.zeros(4);
            putHeader(e, 0, b.instance, b.recordType, blipLength);
            e.bytes(uid, 16);
            e.bytes(b.header.data(), b.header.size());
            e.bytes(b.data, b.size);
        }
        patchLength(e, store);
    }
    putOpt(e, {{0x00BF, 0x00080008}, {0x0181, 0x08000041}, {0x01C0, 0x08000040}});
    putHeader(e, 0, 4, kSplitMenuColors, 16);
    e.u32(0x0800000D);
    e.u32(0x0800000C);
    e.u32(0x08000017);
    e.u32(0x100000F7);
    patchLength(e, dgg);
    w.record(kMsoDrawingGroup, bytes);
}

// ---- reading ----------------------------------------------------------------------

void readDrawingGroup(ReadState& s) {
    const std::vector<uint8_t>& g = s.drawingGroup;
    // Every FBSE adds one pictureIds entry, -1 when it holds no usable picture, so a shape's
    // 1-based blip index b maps to pictureIds[b - 1].
    walk(g.data(), g.size(), [&](const Header& h, int) {
        if (h.type != kFbse) return;
        int id = -1;
        // The picture follows the 36 bytes of the entry when it is stored there.
        if (h.length >= 36 + 8) {
            ByteReader in(g.data() + h.body + 36, h.length - 36);
            uint16_t vi = in.u16();
            uint16_t type = in.u16();
            // The embedded record's length is clamped to what the entry holds.
            uint32_t len = std::min<uint32_t>(in.u32(), uint32_t(in.remaining()));
            std::vector<uint8_t> picture =
                in.ok() ? pictureFromBlip(type, vi >> 4, in.here(), len) : std::vector<uint8_t>();
            if (!picture.empty())
                id = s.book.addPicture2(reinterpret_cast<const char*>(picture.data()),
                                        unsigned(picture.size()));
        }
        s.pictureIds.push_back(id);
    });
}

bool SheetDrawingReader::read(const Record& r, bool& handled) {
    handled = true;
    ByteReader in = r.reader();
    switch (r.id) {
        case kMsoDrawing:
            // MSODRAWING pieces are joined. Offsets stored for later records refer to this joined
            // buffer.
            drawing_.insert(drawing_.end(), r.data, r.data + r.size);
            return true;
        case kObj: {
            // The first sub-record is the common object data: type and id.
            in.skip(4);
            int type = in.u16(), id = in.u16();
            // The record is stored with the joined drawing's current length, which ends the shape
            // it belongs to.
            if (in.ok()) objs_.push_back({id, type, drawing_.size()});
            return true;
        }
        case kTxo: {
            // Skips to the character count.
            in.skip(10);
            size_t cch = in.u16();
            if (!in.ok()) {
                s_.error = truncatedMessage(r);
                return false;
            }
            std::wstring text;
            // The characters start at the first CONTINUE break. With no breaks, the text stays
            // empty.
            if (cch > 0 && r.breaks && !r.breaks->empty()) {
                in.seek(r.breaks->front());
                text = in.chars(cch, false);
                if (!in.ok()) {
                    s_.error = truncatedMessage(r);
                    return false;
                }
            }
            texts_.push_back({text, drawing_.size()});
            return true;
        }
        case kNote: {
            int row = in.u16(), col = in.u16();
            in.u16();
            int id = in.u16();
            std::wstring author = in.unicodeString(false);
            if (!in.ok()) {
                s_.error = truncatedMessage(r);
                return false;
            }
            notes_.push_back({row, col, id, author});
            return true;
        }
        default:
            handled = false;
            return true;
    }
}

void SheetDrawingReader::finish() {
    struct Shape {
        CellAnchor anchor;
        bool hasAnchor = false;
        unsigned anchorFlags = 0;
        int blip = 0;
        size_t dataEnd = 0, textEnd = 0;
        bool hasData = false, hasText = false;
    };
    std::vector<Shape> shapes;
    const uint8_t* d = drawing_.data();
    walk(d, drawing_.size(), [&](const Header& h, int) {
        // Each shape container starts a new shape, the patriarch's included. Records seen before
        // any container are ignored.
        if (h.type == kSpContainer) {
            shapes.emplace_back();
            return;
        }
        if (shapes.empty()) return;
        Shape& sp = shapes.back();
        ByteReader in(d + h.body, h.length);
        switch (h.type) {
            case kClientAnchor: {
                sp.anchorFlags = in.u16();
                CellAnchor& a = sp.anchor;
                a.col1 = in.u16(), a.dx1 = in.u16(), a.row1 = in.u16(), a.dy1 = in.u16();
                a.col2 = in.u16(), a.dx2 = in.u16(), a.row2 = in.u16(), a.dy2 = in.u16();
                // An anchor counts only when it was read whole and every field fits the grid and
                // unit ranges.
                sp.hasAnchor = in.ok() && a.col1 < kMaxCols && a.col2 < kMaxCols && a.row1 < kMaxRows &&
                               a.row2 < kMaxRows && a.dx1 < 1024 && a.dx2 < 1024 && a.dy1 < 256 &&
                               a.dy2 < 256;
                break;
            }
            case kFopt:
                for (unsigned i = 0; i < h.instance && in.remaining() >= 6; ++i) {
                    uint16_t id = in.u16();
                    uint32_t v = in.u32();
                    // The blip property is matched with its top two bits masked, so both 0x0104
                    // and 0x4104 count.
                    if ((id & 0x3FFF) == 0x0104) sp.blip = int(v);
                }
                break;
            case kClientData:
                sp.hasData = true;
                sp.dataEnd = h.body + h.length;
                break;
            case kClientTextbox:
                sp.hasText = true;
                sp.textEnd = h.body + h.length;
                break;
            default:
                break;
        }
    });
    // An OBJ or TXO belongs to the last shape whose client data (text box) ends before it.
    auto shapeBefore = [&](size_t at, bool text) -> int {
        // Takes the shape with the highest index whose end is at or before the offset. For
        // example, with client data ending at 100 and 250, an OBJ at 250 goes to the second shape
        // and one at 180 to the first.
        int found = -1;
        for (size_t i = 0; i < shapes.size(); ++i) {
            bool has = text ? shapes[i].hasText : shapes[i].hasData;
            size_t end = text ? shapes[i].textEnd : shapes[i].dataEnd;
            if (has && end <= at) found = int(i);
        }
        return found;
    };
    // Keyed by OBJ id so a NOTE can find its shape through its object id.
    std::map<int, int> shapeOfObj;
    for (const ObjInfo& o : objs_) {
        int shape = shapeBefore(o.at, false);
        if (shape < 0) continue;
        shapeOfObj[o.id] = shape;
        const Shape& sp = shapes[size_t(shape)];
        if (o.type == kObjPicture && sp.hasAnchor && sp.blip >= 1 &&
            size_t(sp.blip) <= s_.pictureIds.size()) {
            int id = s_.pictureIds[size_t(sp.blip - 1)];
            // A store entry that held no usable picture leaves this shape without one.
            if (id < 0) continue;
            int ox, oy, w, h;
            anchorPixels(sheet_, sp.anchor, ox, oy, w, h);
            sheet_->setPicture2(sp.anchor.row1, sp.anchor.col1, id, w, h, ox, oy, positionOf(sp.anchorFlags));
        }
    }
    std::map<int, std::wstring> textOfShape;
    for (const TextInfo& t : texts_) {
        int shape = shapeBefore(t.at, true);
        if (shape >= 0) textOfShape[shape] = t.text;
    }
    for (const NoteInfo& n : notes_) {
        if (n.row >= kMaxRows || n.col >= kMaxCols) continue;
        auto obj = shapeOfObj.find(n.objId);
        std::wstring text;
        // 129 by 75 pixels is used when there is no shape or anchor, or when the anchor gives a
        // size of zero or below, or above 10000.
        int w = 129, h = 75;
        if (obj != shapeOfObj.end()) {
            auto t = textOfShape.find(obj->second);
            if (t != textOfShape.end()) text = t->second;
            const Shape& sp = shapes[size_t(obj->second)];
            if (sp.hasAnchor) {
                int ox, oy;
                anchorPixels(sheet_, sp.anchor, ox, oy, w, h);
                if (w <= 0 || w > 10000) w = 129;
                if (h <= 0 || h > 10000) h = 75;
            }
        }
        // An empty author is passed as null.
        sheet_->writeComment(n.row, n.col, text.c_str(), n.author.empty() ? nullptr : n.author.c_str(), w, h);
    }
}

}  // namespace kit::xls
