// What the xls reader and writer keep while they work through one book.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "book_context.h"
#include "codec.h"
#include "libxl.h"
#include "model/kept_texts.h"
#include "model/left_out.h"
#include "shared_strings.h"

namespace kit::xls {

// First cell XF: the format requires 15 style XFs ahead of them.
constexpr int kFirstCellXf = 15;
// XF records a BIFF8 file may hold.
constexpr int kMaxXf = 4050;
constexpr int kMaxRows = 65536;
constexpr int kMaxCols = 256;

// Per sheet drawing numbers the drawing group of the globals needs.
struct SheetDrawing {
    int drawingId = 0;  // 0: the sheet has no drawing
    uint32_t firstShapeId = 0;
    uint32_t shapeCount = 0;  // shapes written, the group shape included
};

struct Area {
    int sheet = 0;
    int rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0;
};

// Defined names as written: ctx.names holds their texts, these their tokens.
struct NameBody {
    bool hidden = false;
    std::vector<uint8_t> rgce;
    std::vector<uint8_t> extra;  // data of array constants, after the tokens
};

struct WriteState {
    explicit WriteState(model::BookExport& v) : view(v), book(v.book()) {}
    model::BookExport& view;  // cells
    libxl::Book& book;        // formats, fonts, names, pictures and settings
    XlsBookContext ctx;
    SharedStringsWriter sst;
    std::unordered_map<const libxl::Format*, uint16_t> xfOf;
    std::unordered_map<const libxl::Font*, uint16_t> fontOf;
    std::vector<SheetDrawing> drawings;
    std::vector<NameBody> nameBodies;
    std::vector<int> blipOf;    // 1-based picture-store index of each book picture, 0: not stored
    std::vector<int> blipRefs;  // placements of each stored picture
    int drawingCount = 0;
    int nextCluster = 1;
    std::string error;
    // What the file leaves out of a book written all the same.
    model::LeftOut namesLeftOut;
    model::LeftOut formulaValues;   // formulas saved as their cached values
    model::LeftOut formulasBlank;   // formulas without a cached value, saved as blank cells
    model::LeftOut columnsLeftOut;  // column settings past the last column of an xls sheet

    uint16_t xfIndex(const libxl::Format* f) const {
        auto it = xfOf.find(f);
        return it == xfOf.end() ? uint16_t(kFirstCellXf) : it->second;
    }
};

struct RawFont {
    int height = 200;  // twips
    bool italic = false, strikeOut = false, bold = false;
    int color = 0x7FFF, script = 0, underline = 0;
    std::wstring name;
    bool sameLook(const RawFont& o) const {
        return height == o.height && italic == o.italic && strikeOut == o.strikeOut && bold == o.bold &&
               color == o.color && script == o.script && underline == o.underline && name == o.name;
    }
};

struct RawXf {
    uint16_t font = 0, numFormat = 0, protection = 0;
    uint8_t align = 0x20, rotation = 0;
    uint16_t indent = 0;
    uint32_t border1 = 0, border2 = 0;
    uint16_t fill = 0;
    bool isStyle() const { return (protection & 0x0004) != 0; }
};

struct RawSheet {
    std::wstring name;
    uint32_t offset = 0;
    int state = 0;
    int type = 0;  // 0 worksheet; charts and macro sheets are skipped
    libxl::Sheet* sheet = nullptr;
    int bookIndex = -1;                       // the sheet's index in the book, once added
    std::optional<model::SheetImport> cells;  // the same sheet's cells, once added
};

struct RawName {
    std::wstring name;
    int scope = -1;
    int builtin = -1;
    bool hidden = false;
    std::vector<uint8_t> rgce;
    std::vector<uint8_t> extra;  // what follows the tokens: data of array constants
};

struct ReadState {
    ReadState(model::BookImport& i, const ReadRange& r, const model::KeptTexts& kept)
        : import(i), book(i.book()), range(r), keptTexts(kept) {}
    model::BookImport& import;
    libxl::Book& book;  // formats, fonts, names, pictures and settings
    ReadRange range;
    XlsBookContext ctx;
    std::vector<std::wstring> sst;
    // Pool id + 1 of each sst entry once a cell used it (0 before): each text
    // is interned once, not once per cell.
    std::vector<uint32_t> sstIds;
    std::vector<RawFont> fonts;
    std::map<int, std::wstring> numFormats;
    std::vector<RawXf> xfs;
    std::vector<uint32_t> palette;         // 0xRRGGBB from index 8 on, when the file has its own
    std::vector<libxl::Format*> xfFormat;  // by XF index
    std::vector<RawSheet> sheets;
    std::vector<RawName> names;
    std::vector<int> pictureIds;  // book picture id of each picture-store entry, -1 when none
    std::vector<uint8_t> drawingGroup;
    bool date1904 = false;
    int activeTab = 0;
    // The formula texts cells keep: a shared formula's cells each keep a text
    // the file writes once, so they are bounded by the file's size.
    model::KeptTexts keptTexts;
    std::string error;

    // The format of a cell, row or column: null for the book's default format,
    // which is what a cell without a format of its own shows.
    libxl::Format* format(size_t xf) const {
        libxl::Format* f = xf < xfFormat.size() ? xfFormat[xf] : nullptr;
        return f == defaultFormat ? nullptr : f;
    }
    libxl::Format* defaultFormat = nullptr;
};

}  // namespace kit::xls
