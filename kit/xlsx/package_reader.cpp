// Reads an xlsx package into an empty book, following relationships from
// _rels/.rels: workbook, then styles and shared strings, then each sheet with
// its comments and drawings, and last the defined names (which refer to sheets).
#include "package_reader.h"

#include <cwctype>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "comments_reader.h"
#include "defined_names_reader.h"
#include "drawing_reader.h"
#include "relationships_reader.h"
#include "shared_strings_reader.h"
#include "styles_reader.h"
#include "text/utf.h"
#include "workbook_reader.h"
#include "worksheet_reader.h"

namespace kit::xlsx {
namespace {

// Finds a sheet's relationship by its r:id. Null means the workbook relationships have no such id,
// and callers then pass the sheet over.
const PartRelationship* sheetRelationship(
    const std::unordered_map<std::string, const PartRelationship*>& relsById, const SheetEntry& entry) {
    auto found = relsById.find(entry.relId);
    return found == relsById.end() ? nullptr : found->second;
}

// Holds what every sheet shares: the zip, the formats from styles, the shared strings, the picture
// ids already added to the book, and the worksheet parts already read.
class PackageReader {
public:
    explicit PackageReader(model::BookImport& import) : import_(import), book_(import.book()) {}

    // Returns false on the first failure. Most failing steps fill error themselves, and
    // readPackage supplies a generic message if none did.
    bool run(const unsigned char* data, std::size_t size, const ReadRange& range, const PackageLimits& limits,
             std::string& error) {
        if (!zip_.open(data, size, error, limits.zip)) return false;
        maxSheetCells_ = limits.maxSheetCells;
        std::string workbookPart = locateWorkbookPart(zip_, error);
        if (workbookPart.empty()) return false;
        WorkbookInfo info;
        if (!readWorkbook(zip_, workbookPart, info, error)) return false;
        std::vector<PartRelationship> rels;
        if (!readRelationships(zip_, workbookPart, rels, error)) return false;
        // Set on the book before any sheet is read.
        book_.setDate1904(info.date1904);

        // A styles or shared-strings relationship that is absent, or that names an absent part, is
        // not an error: that step is skipped.
        if (const PartRelationship* r = findByType(rels, "styles"); r && zip_.has(r->target)) {
            if (!readStyles(zip_, r->target, book_, formats_, error)) return false;
        }
        // Keeps formats_ non-empty even with no styles part, using the book's first format.
        if (formats_.empty()) formats_.push_back(book_.format(0));
        if (const PartRelationship* r = findByType(rels, "sharedStrings"); r && zip_.has(r->target)) {
            if (!readSharedStrings(zip_, r->target, strings_, error)) return false;
        }

        // Maps a workbook sheet index to a book sheet index, or -1 for a skipped sheet. For
        // example, worksheet, chartsheet, worksheet gives [0, -1, 1].
        std::vector<int> bookSheet(info.sheets.size(), -1);
        // Built once, so each sheet's lookup is constant time instead of a search through rels.
        const auto relsById = relationshipsById(rels);
        for (std::size_t i = 0; i < info.sheets.size(); ++i) {
            const SheetEntry& entry = info.sheets[i];
            const PartRelationship* r = sheetRelationship(relsById, entry);
            // Chart and dialog sheets have no place in the model.
            if (!r || !relationshipIs(r->type, "worksheet")) continue;
            if (!zip_.has(r->target)) {
                error = "missing worksheet part " + r->target;
                return false;
            }
            // A part read once per sheet that names it would multiply the work of a small file.
            // Targets differing only in case or percent-encoding name the same entry.
            if (!sheetParts_.insert(zip_.entryName(r->target)).second) {
                error = "worksheet part " + r->target + " is named by two sheets";
                return false;
            }
            std::optional<model::SheetImport> sheet = import_.addSheet(entry.name.c_str());
            if (!sheet) {
                error = "cannot add sheet \"" + toUtf8(entry.name) + "\": " + book_.errorMessage();
                return false;
            }
            // The sheet just added is the last one in the book.
            bookSheet[i] = book_.sheetCount() - 1;
            // Only hidden states are applied; a visible sheet keeps the book's default.
            if (entry.state != libxl::SHEETSTATE_VISIBLE)
                sheet->sheet().setHidden(static_cast<libxl::SheetState>(entry.state));
            // A negative sheetIndex wants every sheet. Otherwise only the sheet at that position
            // of the workbook list wants the row range; chart sheets count toward that position.
            bool wanted = range.sheetIndex < 0 || range.sheetIndex == static_cast<int>(i);
            if (!readSheet(r->target, *sheet, wanted, range, error)) return false;
        }
        if (book_.sheetCount() == 0) {
            error = "the workbook has no worksheets";
            return false;
        }
        // A negative, out-of-range or skipped active tab leaves the book's active sheet as it is.
        if (info.activeTab >= 0 && static_cast<std::size_t>(info.activeTab) < bookSheet.size() &&
            bookSheet[info.activeTab] >= 0)
            book_.setActiveSheet(bookSheet[info.activeTab]);
        // Done last because defined names refer to sheets through bookSheet, which is only
        // complete here.
        applyDefinedNames(book_, info.names, bookSheet);
        return true;
    }

private:
    bool readSheet(const std::string& part, model::SheetImport cells, bool wanted, const ReadRange& range,
                   std::string& error) {
        libxl::Sheet& sheet = cells.sheet();
        // A sheet that is not wanted gets -1 for both rows.
        WorksheetInput input{
            book_, cells, formats_, strings_, wanted ? range.firstRow : -1, wanted ? range.lastRow : -1,
            wanted};
        input.maxCells = maxSheetCells_;
        WorksheetLinks links;
        if (!readWorksheet(zip_, part, input, links, error)) return false;
        // A sheet that is not wanted stops after its worksheet part: its relationships, comments
        // and drawing are never read.
        if (!wanted) return true;
        std::vector<PartRelationship> rels;
        if (!readRelationships(zip_, part, rels, error)) return false;
        if (const PartRelationship* c = findByType(rels, "comments"); c && zip_.has(c->target)) {
            // Prefers the VML drawing the worksheet named by id, then any vmlDrawing relationship.
            // With neither, the comments are read with an empty VML path.
            const PartRelationship* vml = links.vmlRelId.empty() ? nullptr : findById(rels, links.vmlRelId);
            if (!vml) vml = findByType(rels, "vmlDrawing");
            if (!readComments(zip_, c->target, vml ? vml->target : std::string(), sheet, error)) return false;
        }
        // A drawing is found only by the id the worksheet named, and is read only if that
        // relationship is a drawing and its part exists.
        const PartRelationship* drawing =
            links.drawingRelId.empty() ? nullptr : findById(rels, links.drawingRelId);
        if (drawing && relationshipIs(drawing->type, "drawing") && zip_.has(drawing->target)) {
            if (!readDrawing(zip_, drawing->target, book_, sheet, pictureIds_, error)) return false;
        }
        return true;
    }

    model::BookImport& import_;
    libxl::Book& book_;  // formats, names, pictures and settings
    ZipReader zip_;
    std::vector<libxl::Format*> formats_;
    SharedStringTable strings_;
    // Shared by every readDrawing call, across all sheets of the book.
    std::map<std::string, int> pictureIds_;
    // Holds normalized entry names, so two targets that name the same zip entry collide here.
    std::set<std::string> sheetParts_;
    std::uint64_t maxSheetCells_ = 0;
};

// A damaged file may repeat sheet names. They get the suffixes the book would
// give them (" (2)", " (3)"...), found here in one pass with a counter per
// name, so that thousands of repeats cost linear time, not a search each.
void makeNamesUnique(std::vector<std::wstring>& names) {
    // Folds case with towlower on each wide character, so names differing only in case count as
    // repeats.
    auto folded = [](const std::wstring& name) {
        std::wstring out = name;
        for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(c));
        return out;
    };
    std::unordered_set<std::wstring> taken;
    std::unordered_map<std::wstring, int> nextSuffix;
    for (std::wstring& name : names) {
        std::wstring base = name, key = folded(base);
        // The first holder of a name keeps it unchanged.
        if (taken.insert(key).second) continue;
        // One counter per folded name, starting at 2 and kept across repeats. For example, "A",
        // "a", "A" becomes "A", "a (2)", "A (3)": the third tries "A (2)", finds it taken, and
        // moves on to 3.
        int& n = nextSuffix.emplace(key, 2).first->second;
        for (;; ++n) {
            std::wstring candidate = base + L" (" + std::to_wstring(n) + L")";
            // A candidate is also checked against every name taken so far, so a suffix that
            // clashes with an existing name such as "A (2)" is passed over.
            if (taken.insert(folded(candidate)).second) {
                name = candidate;
                break;
            }
        }
    }
}

}  // namespace

// On failure error is never empty: memory exhaustion gets its own message, and a failure that set
// no message gets a generic one.
bool readPackage(model::BookImport& book, const unsigned char* data, std::size_t size, const ReadRange& range,
                 const PackageLimits& limits, std::string& error) {
    error.clear();
    try {
        PackageReader reader(book);
        if (reader.run(data, size, range, limits, error)) return true;
    } catch (const std::bad_alloc&) {
        error = "not enough memory to load the file";
    }
    if (error.empty()) error = "unreadable xlsx package";
    return false;
}

// Reads with the default PackageLimits.
bool read(model::BookImport& book, const unsigned char* data, std::size_t size, const ReadRange& range,
          std::string& error) {
    return readPackage(book, data, size, range, PackageLimits{}, error);
}

// Opens only the workbook part and its relationships; no sheet part is read or checked for
// existence. The same worksheet filter as readPackage applies, and the names are made unique as
// the book would make them.
bool readSheetNames(const unsigned char* data, std::size_t size, std::vector<std::wstring>& names,
                    std::string& error) {
    names.clear();
    error.clear();
    try {
        ZipReader zip;
        if (!zip.open(data, size, error)) return false;
        std::string workbookPart = locateWorkbookPart(zip, error);
        if (workbookPart.empty()) return false;
        WorkbookInfo info;
        if (!readWorkbook(zip, workbookPart, info, error)) return false;
        std::vector<PartRelationship> rels;
        if (!readRelationships(zip, workbookPart, rels, error)) return false;
        const auto relsById = relationshipsById(rels);
        for (const SheetEntry& entry : info.sheets) {
            const PartRelationship* r = sheetRelationship(relsById, entry);
            if (r && relationshipIs(r->type, "worksheet")) names.push_back(entry.name);
        }
        makeNamesUnique(names);
        return true;
    } catch (const std::bad_alloc&) {
        error = "not enough memory to load the file";
        names.clear();
        return false;
    }
}

}  // namespace kit::xlsx
