// Writes a book as a BIFF8 workbook stream: every sheet substream first (so
// that formulas have made their EXTERNSHEET entries and strings their SST
// slots), then the globals, then the offsets of BOUNDSHEET patched.
#include <optional>

#include "cell_records.h"
#include "codec.h"
#include "compound_file.h"
#include "drawings.h"
#include "name_records.h"
#include "record_ids.h"
#include "sheet_settings.h"
#include "style_records.h"

namespace kit::xls {
namespace {

constexpr uint16_t kBiff8 = 0x0600, kGlobalsStream = 0x0005, kWorksheetStream = 0x0010;
// Excel opens small workbook streams kept in the mini stream badly; pad to the cutoff.
constexpr size_t kMiniStreamCutoff = 4096;
// Room reserved per cell: a NUMBER record, the largest of the common ones, and a share of its row.
// Reserving more than is used costs only address space, growing costs a copy.
constexpr size_t kReservedBytesPerCell = 20;

void writeBof(RecordWriter& w, uint16_t type) {
    w.begin(kBof, 16);
    w.u16(kBiff8);
    w.u16(type);
    w.u16(0x0DBB);  // build
    w.u16(0x07CC);  // year
    w.u32(0x000100C1);
    w.u32(0x00000006);  // lowest version BIFF8; last saved by an older application, so Excel recalculates
    w.end();
}

bool writeSheet(WriteState& s, int index, std::vector<uint8_t>& out) {
    std::optional<model::SheetExport> cells = s.view.sheet(index);
    if (!cells) {
        s.error = "sheet " + std::to_string(index) + " is missing";
        return false;
    }
    libxl::Sheet* sh = &cells->sheet();
    bool active = s.book.activeSheet() == index;
    out.reserve(4096 + cells->cellCount() * kReservedBytesPerCell);
    RecordWriter w(out);
    writeBof(w, kWorksheetStream);
    writeSheetHead(s, sh, active, w);
    if (!writeCellRecords(s, *cells, index, w)) return false;
    if (!writeSheetDrawing(s, sh, index, w)) return false;
    writeSheetTail(s, sh, active, w);
    w.emptyRecord(kEof);
    if (!w.fault().empty()) {
        s.error = w.fault();
        return false;
    }
    return true;
}

bool writeGlobals(WriteState& s, std::vector<uint8_t>& out, std::vector<size_t>& sheetOffsetAt) {
    libxl::Book& book = s.book;
    RecordWriter w(out);
    writeBof(w, kGlobalsStream);
    w.record16(kInterfaceHdr, 1200);
    w.record16(0x00C1, 0);  // MMS
    w.emptyRecord(kInterfaceEnd);
    w.record16(kCodePage, 1200);
    w.record16(kWindowProtect, 0);
    w.record16(kProtect, 0);
    w.record16(kPassword, 0);

    w.begin(kWindow1, 18);
    w.u16(0x0168);
    w.u16(0x001E);
    w.u16(0x3A5C);
    w.u16(0x2328);
    w.u16(0x0038);
    int active = book.activeSheet();
    w.u16(unsigned(active >= 0 && active < book.sheetCount() ? active : 0));
    w.u16(0);
    w.u16(1);
    w.u16(600);
    w.end();

    w.record16(kBackup, 0);
    w.record16(kHideObj, 0);
    w.record16(kDateMode, book.isDate1904() ? 1 : 0);
    w.record16(kPrecision, 1);
    w.record16(kBookBool, 0);
    if (!writeStyleRecords(s, w)) return false;
    w.record16(kUsesElfs, 0);

    for (int i = 0; i < book.sheetCount(); ++i) {
        libxl::Sheet* sh = book.getSheet(i);
        std::u16string name = toUtf16(sh ? sh->name() : L"Sheet", 31);
        w.begin(kBoundSheet, 6 + unicodeStringSize(name, 1));
        sheetOffsetAt.push_back(w.size());
        w.u32(0);
        w.u8(sh ? unsigned(sh->hidden()) & 3 : 0);
        w.u8(0);
        putUnicodeString(w, name, 1);
        w.end();
    }
    w.begin(kCountry, 4);
    w.u16(1);
    w.u16(1);
    w.end();
    writeLinkRecords(s, w);
    writeDrawingGroup(s, w);
    s.sst.write(w, 0);
    w.emptyRecord(kEof);
    if (!w.fault().empty()) {
        s.error = w.fault();
        return false;
    }
    return true;
}

}  // namespace

bool write(model::BookExport& view, std::vector<unsigned char>& out, std::string& error) {
    libxl::Book& book = view.book();
    int sheets = book.sheetCount();
    if (sheets <= 0) {
        error = "an xls file needs at least one sheet";
        return false;
    }
    WriteState s(view);
    for (int i = 0; i < sheets; ++i) {
        libxl::Sheet* sh = book.getSheet(i);
        s.ctx.sheets.push_back(sh && sh->name() ? sh->name() : L"");
    }
    s.ctx.selfSupBook();
    s.drawings.resize(size_t(sheets));
    if (!prepareStyles(s)) {
        error = s.error;
        return false;
    }
    collectNames(s);
    s.ctx.defineMissingNames = true;
    planPictures(s);

    std::vector<std::vector<uint8_t>> sheetStreams;
    sheetStreams.resize(size_t(sheets));
    for (int i = 0; i < sheets; ++i) {
        if (!writeSheet(s, i, sheetStreams[size_t(i)])) {
            error = s.error;
            return false;
        }
    }
    std::vector<uint8_t> globals;
    globals.reserve(65536 + s.sst.uniqueCount() * 16);
    std::vector<size_t> offsetAt;
    if (!writeGlobals(s, globals, offsetAt)) {
        error = s.error;
        return false;
    }
    // The sheets follow the globals; their parts go to the container as they are.
    std::vector<const std::vector<uint8_t>*> parts{&globals};
    size_t offset = globals.size();
    ByteWriter patch(globals);
    for (size_t i = 0; i < sheetStreams.size(); ++i) {
        if (offset > 0xFFFFFFFFu) {
            error = "workbook too large for an xls file";
            return false;
        }
        patch.patch32(offsetAt[i], uint32_t(offset));
        offset += sheetStreams[i].size();
        parts.push_back(&sheetStreams[i]);
    }
    std::vector<uint8_t> padding;
    if (offset < kMiniStreamCutoff) {
        padding.assign(kMiniStreamCutoff - offset, 0);
        parts.push_back(&padding);
    }
    if (!writeCompoundFile("Workbook", parts, out, error)) return false;
    error = model::joinNotices(
        {s.namesLeftOut.describe("saved without ", "defined name", "defined names",
                                 " an xls file cannot express"),
         s.formulaValues.describe("saved as values ", "formula", "formulas", " an xls file cannot express"),
         s.formulasBlank.describe("saved as blank cells ", "formula", "formulas",
                                  " without a value an xls file cannot express"),
         model::describeColumnsPastIv(s.columnsLeftOut, "saved")});
    return true;
}

}  // namespace kit::xls
