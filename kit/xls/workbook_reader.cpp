// Reads a BIFF8 workbook stream into an empty book: the globals first (styles,
// sheets, names, pictures), then each worksheet substream at its offset.
#include "cell_records.h"
#include "codec.h"
#include "compound_file.h"
#include "drawings.h"
#include "name_records.h"
#include "record_ids.h"
#include "sheet_settings.h"
#include "sheet_substreams.h"
#include "style_records.h"
#include "text/utf.h"

namespace kit::xls {
namespace {

// checkBof compares a BOF's version with kBiff8 and its type with one of the two stream constants.
constexpr uint16_t kBiff8 = 0x0600, kGlobalsStream = 0x0005, kWorksheetStream = 0x0010;

// Sheet references in formulas are 16-bit.
constexpr size_t kMaxSheets = 65535;

}  // namespace

// The workbook stream's names in three spellings each, handed to readCompoundStream by both read
// and readSheetNames.
const std::vector<const char*> kWorkbookStreamNames = {"Workbook", "WORKBOOK", "workbook",
                                                       "Book",     "BOOK",     "book"};

namespace {

// Reads version and type before checking the id. A short record or a non-BOF id gives the same
// "not an Excel workbook" message.
bool checkBof(const Record& r, uint16_t wantType, std::string& error) {
    ByteReader in = r.reader();
    uint16_t version = in.u16(), type = in.u16();
    if (r.id != kBof || !in.ok()) {
        error = "not an Excel workbook: the stream does not start with a BOF record";
        return false;
    }
    // The version is checked before the type, so a BOF of another version is reported as
    // unsupported rather than as the wrong kind of substream.
    if (version != kBiff8) {
        error = "unsupported Excel version: only Excel 97-2003 (BIFF8) files are read";
        return false;
    }
    if (type != wantType) {
        error = wantType == kGlobalsStream ? "not an Excel workbook: no workbook globals"
                                           : "sheet does not start with a worksheet BOF record";
        return false;
    }
    return true;
}

// Walks the globals records, handing each to visit (which may fail) and
// collecting the sheet list on the way.
template <class Visit>
bool walkGlobals(const std::vector<uint8_t>& stream, std::vector<RawSheet>& sheets, std::string& error,
                 Visit visit) {
    RecordStream rs(stream.data(), stream.size());
    Record r;
    if (!rs.next(r)) {
        // An error from the record stream takes precedence; the generic message is used only when
        // the stream simply has no record.
        error = rs.error().empty() ? "workbook stream is empty" : rs.error();
        return false;
    }
    if (!checkBof(r, kGlobalsStream, error)) return false;
    while (true) {
        if (!rs.next(r)) {
            error = rs.error().empty() ? "workbook globals end without an EOF record" : rs.error();
            return false;
        }
        // The globals end at their own EOF. Sheet substreams after it are left to readSheet, which
        // seeks to each offset.
        if (r.id == kEof) return true;
        // FILEPASS stops the walk, because the records after it cannot be parsed as plain records.
        if (r.id == kFilePass) {
            error = "encrypted workbooks are not supported";
            return false;
        }
        if (r.id == kBoundSheet) {
            ByteReader in = r.reader();
            RawSheet sh;
            sh.offset = in.u32();
            // Only the low two bits of the state byte are kept; they become the sheet's hidden
            // state when the book sheet is made.
            sh.state = in.u8() & 3;
            sh.type = in.u8();
            sh.name = in.unicodeString(true);
            if (!in.ok()) {
                error = truncatedMessage(r);
                return false;
            }
            // Checked before the push, so at most kMaxSheets entries are collected and every sheet
            // stays addressable by a 16-bit formula reference.
            if (sheets.size() >= kMaxSheets) {
                error = "too many sheets (more than " + std::to_string(kMaxSheets) + ")";
                return false;
            }
            sheets.push_back(std::move(sh));
        }
        // BOUNDSHEET records also reach visit after being collected. A false from visit ends the
        // walk with whatever error the visitor set.
        if (!visit(r)) return false;
    }
}

// Dispatches each globals record to its reader by id and ignores the rest. The first reader that
// returns false stops the walk.
bool readGlobals(ReadState& s, const std::vector<uint8_t>& stream) {
    return walkGlobals(stream, s.sheets, s.error, [&s](const Record& r) {
        ByteReader in = r.reader();
        bool ok = true;
        switch (r.id) {
            case kWindow1:
                // The 10 bytes skipped come before the active tab index, which is a position in
                // the BOUNDSHEET list and not in the book.
                in.skip(10);
                s.activeTab = in.u16();
                break;
            case kDateMode:
                // Any nonzero value selects the 1904 date system.
                s.date1904 = in.u16() != 0;
                break;
            case kFont:
                ok = readFontRecord(r, s);
                break;
            case kFormat:
                ok = readFormatRecord(r, s);
                break;
            case kXf:
                ok = readXfRecord(r, s);
                break;
            case kPalette:
                ok = readPaletteRecord(r, s);
                break;
            case kSst:
                s.sstIds.clear();  // ids of an earlier table's texts
                ok = readSharedStrings(r, s.sst, s.error);
                break;
            case kSupBook:
                ok = readSupBookRecord(r, s);
                break;
            case kExternName:
                ok = readExternNameRecord(r, s);
                break;
            case kExternSheet:
                ok = readExternSheetRecord(r, s);
                break;
            case kName:
                ok = readNameRecord(r, s);
                break;
            case kMsoDrawingGroup:
                // The data of every drawing group record is appended to one buffer, which
                // readDrawingGroup decodes once the book's sheets exist.
                s.drawingGroup.insert(s.drawingGroup.end(), r.data, r.data + r.size);
                break;
            default:
                break;
        }
        return ok;
    });
}

// Reads one worksheet substream from its BOUNDSHEET offset. bound.end marks where the next
// substream starts, and no record may reach past it.
bool readSheet(ReadState& s, size_t index, const SubstreamBound& bound, const std::vector<uint8_t>& stream) {
    const RawSheet& raw = s.sheets[index];
    int bookIndex = int(index);
    // An offset past the end is rejected before seeking, with the sheet's name in the message.
    if (raw.offset >= stream.size()) {
        s.error = "sheet \"" + std::string(raw.name.begin(), raw.name.end()) +
                  "\" starts outside the workbook stream";
        return false;
    }
    RecordStream rs(stream.data(), stream.size());
    rs.seek(raw.offset);
    // The next record, which must end before the next sheet's substream starts.
    auto next = [&](Record& r, const char* whyNone) {
        if (!rs.next(r)) {
            s.error = rs.error().empty() ? whyNone : rs.error();
            return false;
        }
        // The check runs after each record is read, so a record that crosses into the next
        // substream is caught even when it parses.
        if (rs.position() > bound.end) {
            s.error = overlapMessage(s.sheets, index, bound);
            return false;
        }
        return true;
    };
    Record r;
    if (!next(r, "sheet substream is empty")) return false;
    if (!checkBof(r, kWorksheetStream, s.error)) return false;
    libxl::Sheet* sh = raw.sheet;
    CellReader cells(s, *raw.cells, bookIndex);
    SheetSettingsReader settings(s, sh);
    SheetDrawingReader drawing(s, *raw.cells);
    // Embedded charts bring their own BOF and EOF. For BOF(chart) … EOF, depth goes 1 then back to
    // 0, so the chart's records are skipped and its EOF does not end the sheet.
    int depth = 0;  // embedded chart substreams
    while (true) {
        if (!next(r, "sheet substream ends without an EOF record")) return false;
        if (r.id == kBof) {
            ++depth;
            continue;
        }
        if (r.id == kEof) {
            if (depth == 0) break;
            --depth;
            continue;
        }
        if (depth > 0) continue;
        // Each record is offered to the cell reader, then the settings reader, then the drawing
        // reader. The first that sets handled takes it, and a false return aborts the sheet.
        bool handled = false;
        if (!cells.read(r, handled)) return false;
        if (!handled && !settings.read(r, handled)) return false;
        if (!handled && !drawing.read(r, handled)) return false;
    }
    // The finish steps run only after the sheet's own EOF. Only the cells step can fail.
    if (!cells.finish()) return false;
    settings.finish();
    drawing.finish();
    return true;
}

}  // namespace

bool read(model::BookImport& import, const unsigned char* data, std::size_t size, const ReadRange& range,
          std::string& error) {
    // read is readWithLimits with default-constructed text limits.
    return readWithLimits(import, data, size, range, model::KeptTextLimits{}, error);
}

bool readWithLimits(model::BookImport& import, const unsigned char* data, std::size_t size,
                    const ReadRange& range, const model::KeptTextLimits& limits, std::string& error) {
    std::vector<uint8_t> stream;
    if (!readCompoundStream(data, size, kWorkbookStreamNames, stream, error)) return false;
    ReadState s(import, range, model::KeptTexts(size, limits));
    libxl::Book& book = s.book;
    // The globals are read before the bounds are worked out, because the bounds come from the
    // sheet offsets they collect.
    if (!readGlobals(s, stream)) {
        error = s.error;
        return false;
    }
    std::vector<SubstreamBound> bounds;
    // Bounds are checked before anything is added to the import, so overlapping or misplaced
    // substreams fail the read early.
    if (!substreamBounds(s.sheets, stream.size(), bounds, error)) return false;
    // Styles are built only once every FONT, FORMAT, XF and PALETTE record has been collected.
    buildStyles(s);
    book.setDate1904(s.date1904);
    // The context lists every sheet, charts and macro sheets included, so sheet numbers in
    // formulas keep the file's order.
    for (const RawSheet& raw : s.sheets) s.ctx.sheets.push_back(raw.name);
    for (const RawName& n : s.names) s.ctx.names.push_back({n.name, n.scope, n.builtin});

    for (RawSheet& raw : s.sheets) {
        // Only type 0 worksheets get a book sheet. The others keep no sheet and are skipped by the
        // reading loop below.
        if (raw.type != 0) continue;  // charts and macro sheets are not kept
        raw.cells = import.addSheet(raw.name.c_str());
        if (!raw.cells) {
            error = "sheet \"" + toUtf8(raw.name) + "\" cannot be added: " + book.errorMessage();
            return false;
        }
        raw.sheet = &raw.cells->sheet();
        if (raw.state) raw.sheet->setHidden(libxl::SheetState(raw.state));
        // bookIndex is the sheet's place in the book and can differ from its file position. With a
        // chart listed first, the first worksheet has file index 1 and bookIndex 0.
        raw.bookIndex = book.sheetCount() - 1;
    }
    // The drawing group and defined names are applied after the sheets are added and before any
    // cell is read.
    readDrawingGroup(s);
    applyNames(s);
    for (size_t i = 0; i < s.sheets.size(); ++i) {
        if (!s.sheets[i].sheet) continue;
        // A nonnegative range.sheetIndex limits reading to one sheet. It is compared with the book
        // index, not the file position.
        if (range.sheetIndex >= 0 && s.sheets[i].bookIndex != range.sheetIndex) continue;
        if (!readSheet(s, i, bounds[i], stream)) {
            error = s.error;
            return false;
        }
    }
    // activeTab is a file position. It sets the active sheet only when it is in range and that
    // entry became a book sheet.
    if (s.activeTab >= 0 && size_t(s.activeTab) < s.sheets.size() &&
        s.sheets[size_t(s.activeTab)].bookIndex >= 0)
        book.setActiveSheet(s.sheets[size_t(s.activeTab)].bookIndex);
    return true;
}

// Walks the globals with a visitor that accepts every record, so only the sheet list is built.
// Only worksheet names are returned, the same filter read uses.
bool readSheetNames(const unsigned char* data, std::size_t size, std::vector<std::wstring>& names,
                    std::string& error) {
    std::vector<uint8_t> stream;
    if (!readCompoundStream(data, size, kWorkbookStreamNames, stream, error)) return false;
    std::vector<RawSheet> sheets;
    if (!walkGlobals(stream, sheets, error, [](const Record&) { return true; })) return false;
    names.clear();
    for (const RawSheet& raw : sheets)
        if (raw.type == 0) names.push_back(raw.name);
    return true;
}

}  // namespace kit::xls
