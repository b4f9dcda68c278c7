// Writes a book as an xlsx package: plans which parts exist, then emits them
// into the zip in one pass: package parts, sheets with their drawings and
// comments, media, shared strings, styles, and the workbook part last (it
// needs to know whether a formula lacks a cached value).
#include <algorithm>
#include <map>
#include <new>
#include <optional>

#include "../codec.h"
#include "comments_writer.h"
#include "drawing_writer.h"
#include "media.h"
#include "package_names.h"
#include "package_parts_writer.h"
#include "text/utf.h"
#include "workbook_writer.h"
#include "worksheet_writer.h"
#include "zip_writer.h"

namespace kit::xlsx {
namespace {

// Deflate level of the small parts, deflated whole by libdeflate. Large parts
// (sheets, shared strings) are deflated in pieces on other threads while they
// are written; see ZipWriter.
constexpr int kDeflateLevel = 6;
// Room reserved in the archive per cell, above what a deflated cell usually
// takes: pages reserved but not written cost no memory, while growing the
// archive by doubling writes it about twice.
constexpr std::size_t kReservedBytesPerCell = 8;

// Decided for every sheet before any part is written, because the content types and relationships
// listing these parts come first in the zip.
struct SheetPlan {
    bool comments = false;
    bool drawing = false;
};

std::string n(int i) {
    return std::to_string(i);
}

// Writes all parts into one ZipWriter in a fixed order. Sheets are written before shared strings,
// styles and the workbook part, since those use what the sheets' writing gathered.
class PackageWriter {
public:
    PackageWriter(model::BookExport& view, std::vector<unsigned char>& out)
        : view_(view), book_(view.book()), zip_(out, kDeflateLevel), styles_(book_) {}

    bool run(std::string& error) {
        int count = book_.sheetCount();
        if (count <= 0) {
            error = "a workbook needs at least one sheet to be saved as xlsx";
            return false;
        }
        plan(count);
        std::string part;
        // Built from plans_ and media_, so plan() must have run.
        if (!addPart("[Content_Types].xml", contentTypes(count), error)) return false;
        part.clear();
        // Fixed ids: rId1 for the workbook, then core and app properties.
        writeRelationships({{"rId1", reltype::kOfficeDocument, "xl/workbook.xml"},
                            {"rId2", reltype::kCoreProperties, "docProps/core.xml"},
                            {"rId3", reltype::kExtendedProperties, "docProps/app.xml"}},
                           part);
        if (!addPart("_rels/.rels", part, error)) return false;
        part.clear();
        writeCoreProperties(part);
        if (!addPart("docProps/core.xml", part, error)) return false;
        part.clear();
        writeAppProperties(sheetNames_, part);
        if (!addPart("docProps/app.xml", part, error)) return false;
        part.clear();
        // Sheets take rId1 to rIdN, then styles and shared strings. For example, with two sheets,
        // sheet2 is rId2, styles rId3 and sharedStrings rId4.
        writeRelationships(workbookRelationships(count), part);
        if (!addPart("xl/_rels/workbook.xml.rels", part, error)) return false;

        // Set if any sheet has a formula without a cached value; handed to writeWorkbook at the
        // end.
        bool recalculate = false;
        for (int i = 0; i < count; ++i)
            if (!writeSheet(i, recalculate, error)) return false;
        // Each picture id is written once, however many sheets place it, as imageK with K = id +
        // 1, matching the targets in the drawing relationships. An id whose data is now null is
        // skipped.
        for (const auto& [id, media] : media_) {
            const char* data = nullptr;
            unsigned size = 0;
            libxl::PictureType type = book_.getPicture(id, &data, &size);
            if (!data) continue;
            if (!addPart("xl/media/image" + n(id + 1) + "." + media->extension, mediaBytes(type, data, size),
                         error))
                return false;
        }
        part.clear();
        // Streamed through spill_ in pieces after every sheet, since strings_ is handed to each
        // sheet's context.
        if (!zip_.begin("xl/sharedStrings.xml", error)) return false;
        strings_.write(part, &spill_, ZipWriter::kPieceSize);
        // Called right after writing, so the table's memory goes before styles and the workbook
        // part are built.
        strings_.release();
        if (!zip_.end(part, error)) return false;
        // Swapping with an empty string frees the capacity, which clear() would keep.
        std::string().swap(part);  // peak memory: buffers go as soon as they are done with
        styles_.write(part);
        if (!addPart("xl/styles.xml", part, error)) return false;
        part.clear();
        writeWorkbook(book_, recalculate, part);
        if (!addPart("xl/workbook.xml", part, error)) return false;
        return zip_.finish(error);
    }

private:
    // Adds a part already held whole, deflated in one go.
    bool addPart(const std::string& name, const std::string& data, std::string& error) {
        return zip_.add(name, data, error);
    }

    // A part usually small but unbounded (a sheet's notes): held and added
    // whole, as any small part, until it passes a piece; from then on it is
    // handed to the zip piece by piece as it is written.
    template <class Write>
    bool addGrowingPart(const std::string& name, Write write, std::string& error) {
        std::string part;
        bool streaming = false, failed = false;
        XmlWriter::Spill spill = [&](std::string& piece) {
            // The first spilled piece opens the streamed entry. If opening fails, failed is set
            // once and later pieces are discarded, so writing runs on without growing and the
            // error is returned afterwards.
            if (!streaming && !failed) failed = !(streaming = zip_.begin(name, error));
            if (streaming)
                zip_.write(piece);
            else
                piece.clear();
        };
        write(part, &spill);
        if (failed) return false;
        // A part that never spilled is added whole; otherwise the remainder held in part closes
        // the streamed entry.
        return streaming ? zip_.end(part, error) : addPart(name, part, error);
    }

    // A sheet without a name gets "SheetN" (1-based). A null sheet gets no notes and no drawing. A
    // sheet has a drawing only if it places at least one picture with a known type and data.
    void plan(int count) {
        plans_.resize(count);
        for (int i = 0; i < count; ++i) {
            libxl::Sheet* sheet = book_.getSheet(i);
            sheetNames_.push_back(sheet && sheet->name() ? toUtf8(sheet->name()) : "Sheet" + n(i + 1));
            if (!sheet) continue;
            plans_[i].comments = sheet->commentSize() > 0;
            for (int k = 0, m = sheet->pictureSize(); k < m; ++k) {
                int id = sheet->getPicture(k);
                const char* data = nullptr;
                unsigned size = 0;
                if (id < 0) continue;
                const MediaType* media = mediaTypeOf(book_.getPicture(id, &data, &size));
                if (!media || !data) continue;
                // Keyed by picture id, so a picture placed on several sheets is stored once.
                media_.emplace(id, media);
                plans_[i].drawing = true;
            }
        }
    }

    std::string contentTypes(int count) {
        ContentTypes types;
        types.defaults = {{"rels", ctype::kRelationships}, {"xml", ctype::kXml}};
        // The vml default is added only if some sheet has notes. Media extensions are added once
        // each, even when several pictures share one.
        if (std::any_of(plans_.begin(), plans_.end(), [](const SheetPlan& p) { return p.comments; }))
            types.defaults.emplace_back("vml", ctype::kVml);
        for (const auto& entry : media_) {
            const MediaType* m = entry.second;
            auto same = [&](const auto& d) { return d.first == m->extension; };
            if (std::none_of(types.defaults.begin(), types.defaults.end(), same))
                types.defaults.emplace_back(m->extension, m->contentType);
        }
        // Shared strings are always listed, matching the part that run() always writes.
        types.overrides = {{"/xl/workbook.xml", ctype::kWorkbook},
                           {"/xl/styles.xml", ctype::kStyles},
                           {"/xl/sharedStrings.xml", ctype::kSharedStrings},
                           {"/docProps/core.xml", ctype::kCore},
                           {"/docProps/app.xml", ctype::kExtended}};
        for (int i = 0; i < count; ++i) {
            types.overrides.emplace_back("/xl/worksheets/sheet" + n(i + 1) + ".xml", ctype::kWorksheet);
            if (plans_[i].comments)
                types.overrides.emplace_back("/xl/comments" + n(i + 1) + ".xml", ctype::kComments);
            if (plans_[i].drawing)
                types.overrides.emplace_back("/xl/drawings/drawing" + n(i + 1) + ".xml", ctype::kDrawing);
        }
        std::string out;
        writeContentTypes(types, out);
        return out;
    }

    std::vector<Relationship> workbookRelationships(int count) {
        std::vector<Relationship> rels;
        for (int i = 0; i < count; ++i)
            rels.push_back({"rId" + n(i + 1), reltype::kWorksheet, "worksheets/sheet" + n(i + 1) + ".xml"});
        rels.push_back({"rId" + n(count + 1), reltype::kStyles, "styles.xml"});
        rels.push_back({"rId" + n(count + 2), reltype::kSharedStrings, "sharedStrings.xml"});
        return rels;
    }

    // Relationship ids follow the order parts are added: the drawing first, then the VML, then the
    // comments. For example, a sheet with both gets rId1, rId2 and rId3; a sheet with notes only
    // gets rId1 for the VML and rId2 for the comments.
    bool writeSheet(int index, bool& recalculate, std::string& error) {
        std::optional<model::SheetExport> cells = view_.sheet(index);
        if (!cells) {
            error = "sheet " + n(index) + " is missing from the book";
            return false;
        }
        libxl::Sheet* sheet = &cells->sheet();
        std::string number = n(index + 1);
        SheetWriteContext ctx{book_, *sheet, *cells, index == book_.activeSheet(), styles_, strings_,
                              {},    {},     false};
        std::vector<Relationship> rels;
        std::string part;
        if (plans_[index].drawing) {
            std::vector<int> mediaIds;
            // The predicate limits the drawing to pictures kept in media_. mediaIds lists the
            // placed ids in order, and the k-th one gets relationship rId(k+1) below.
            writeDrawing(
                *sheet, [&](int id) { return media_.count(id) > 0; }, part, mediaIds);
            if (!addPart("xl/drawings/drawing" + number + ".xml", part, error)) return false;
            std::vector<Relationship> drawingRels;
            for (std::size_t k = 0; k < mediaIds.size(); ++k) {
                auto it = media_.find(mediaIds[k]);
                // An id not in media_ falls back to the png extension.
                std::string ext = it != media_.end() ? it->second->extension : "png";
                drawingRels.push_back({"rId" + n(static_cast<int>(k) + 1), reltype::kImage,
                                       "../media/image" + n(mediaIds[k] + 1) + "." + ext});
            }
            part.clear();
            writeRelationships(drawingRels, part);
            if (!addPart("xl/drawings/_rels/drawing" + number + ".xml.rels", part, error)) return false;
            // Stored in ctx so the worksheet part can refer to its drawing by this id.
            ctx.drawingRelId = "rId" + n(static_cast<int>(rels.size()) + 1);
            rels.push_back({ctx.drawingRelId, reltype::kDrawing, "../drawings/drawing" + number + ".xml"});
        }
        if (plans_[index].comments) {
            auto comments = [&](std::string& out, const XmlWriter::Spill* spill) {
                writeComments(*sheet, out, spill, ZipWriter::kPieceSize);
            };
            if (!addGrowingPart("xl/comments" + number + ".xml", comments, error)) return false;
            auto shapes = [&](std::string& out, const XmlWriter::Spill* spill) {
                writeCommentShapes(*sheet, index + 1, out, spill, ZipWriter::kPieceSize);
            };
            if (!addGrowingPart("xl/drawings/vmlDrawing" + number + ".vml", shapes, error)) return false;
            ctx.vmlRelId = "rId" + n(static_cast<int>(rels.size()) + 1);
            rels.push_back({ctx.vmlRelId, reltype::kVmlDrawing, "../drawings/vmlDrawing" + number + ".vml"});
            rels.push_back({"rId" + n(static_cast<int>(rels.size()) + 1), reltype::kComments,
                            "../comments" + number + ".xml"});
        }
        // A relationships part is written only for a sheet that has a drawing or notes.
        if (!rels.empty()) {
            part.clear();
            writeRelationships(rels, part);
            if (!addPart("xl/worksheets/_rels/sheet" + number + ".xml.rels", part, error)) return false;
        }
        // Written in pieces, each deflated while the next is generated.
        part.clear();
        ctx.spill = &spill_;
        ctx.spillSize = ZipWriter::kPieceSize;
        // The entry is opened before the sheet is generated, so the pieces spilled by
        // writeWorksheet go straight into it; end() adds what is left in part.
        if (!zip_.begin("xl/worksheets/sheet" + number + ".xml", error)) return false;
        writeWorksheet(ctx, part);
        recalculate = recalculate || ctx.formulaWithoutValue;
        return zip_.end(part, error);
    }

    model::BookExport& view_;
    libxl::Book& book_;  // formats, names, pictures and settings
    ZipWriter zip_;
    StylesWriter styles_;
    SharedStringsWriter strings_;
    std::vector<SheetPlan> plans_;
    std::vector<std::string> sheetNames_;
    std::map<int, const MediaType*> media_;
    // Declared after zip_ and captures this, forwarding every piece to the zip entry that is
    // currently open.
    XmlWriter::Spill spill_ = [this](std::string& piece) { zip_.write(piece); };
};

}  // namespace

bool write(model::BookExport& book, std::vector<unsigned char>& out, std::string& error) {
    out.clear();
    try {
        // Reserves 64 KiB plus 8 bytes per cell. For example, a million cells reserves 8,065,536
        // bytes.
        out.reserve(65536 + book.cellCount() * kReservedBytesPerCell);
        PackageWriter writer(book, out);
        if (writer.run(error)) return true;
    } catch (const std::bad_alloc&) {
        error = "not enough memory to save the file";
    }
    // On any failure, out is left empty rather than holding a partial archive.
    out.clear();
    return false;
}

}  // namespace kit::xlsx
