/*
 * Finds the workbook part in a package and reads it. locateWorkbookPart takes the part name from
 * the package's root relationships, or from the content types when that name is missing or absent
 * from the zip. readWorkbook parses the named part into a DOM and fills a WorkbookInfo with the
 * date system, the active tab, the sheets in file order and the defined names. Both report failure
 * through the error string: readWorkbook returns false, and locateWorkbookPart returns an empty
 * name.
 */
#include "workbook_reader.h"

#include <cstdlib>

#include "relationships_reader.h"
#include "style_names.h"
#include "styles_reader.h"
#include "text/utf.h"
#include "xml_dom.h"
#include "xml_reader.h"

namespace kit::xlsx {

namespace {
// As many as an xls file can index; a sheet costs about a kilobyte even empty.
constexpr std::size_t kMaxSheets = 65535;
}  // namespace

bool readWorkbook(ZipReader& zip, const std::string& part, WorkbookInfo& info, std::string& error) {
    XmlElement root;
    if (!parseXmlDom(zip, part, root, error, {"definedName", "definedName", {}, kMaxContentFormulaChars}))
        return false;
    // Any other root element is refused, even when the part parses as well-formed XML.
    if (root.name != "workbook") {
        error = "the workbook part " + part + " does not hold a workbook";
        return false;
    }
    // Without workbookPr, info.date1904 keeps the value it already had. With workbookPr, a missing
    // date1904 attribute counts as false.
    if (const XmlElement* pr = root.child("workbookPr")) info.date1904 = xmlBool(pr->attr("date1904"), false);
    if (const XmlElement* views = root.child("bookViews"))
        if (const XmlElement* view = views->child("workbookView"))
            if (const char* tab = view->attr("activeTab")) info.activeTab = std::atoi(tab);
    if (const XmlElement* sheets = root.child("sheets")) {
        sheets->forEach("sheet", [&](const XmlElement& s) {
            SheetEntry e;
            // A sheet without a name is still kept, with the empty text as its name. Defined names
            // below are handled differently.
            e.name = decodedText(s.attr("name") ? s.attr("name") : "");
            // An absent or unrecognised state falls back to index 0.
            e.state = indexOfName(kSheetStateNames, s.attr("state"), 0);
            e.relId = s.attr("id") ? s.attr("id") : "";
            info.sheets.push_back(std::move(e));
        });
    }
    // The limit is checked after every sheet element has been collected.
    if (info.sheets.size() > kMaxSheets) {
        error = "too many sheets (more than " + std::to_string(kMaxSheets) + ")";
        return false;
    }
    if (const XmlElement* names = root.child("definedNames")) {
        names->forEach("definedName", [&](const XmlElement& n) {
            DefinedNameEntry e;
            e.name = decodedText(n.attr("name") ? n.attr("name") : "");
            // Without localSheetId the name keeps -1, which means workbook scope.
            if (const char* local = n.attr("localSheetId")) e.localSheet = std::atoi(local);
            e.hidden = xmlBool(n.attr("hidden"), false);
            e.formula = decodedText(n.text);
            // Entries whose name is empty are dropped.
            if (!e.name.empty()) info.names.push_back(std::move(e));
        });
    }
    return true;
}

std::string locateWorkbookPart(ZipReader& zip, std::string& error) {
    std::vector<PartRelationship> rels;
    if (!readRelationships(zip, "", rels, error)) return {};
    std::string part;
    if (const PartRelationship* r = findByType(rels, "officeDocument")) part = r->target;
    if (part.empty() || !zip.has(part)) {
        std::string fromTypes = workbookPartFromContentTypes(zip, error);
        // A failure from the content types is signalled through error. An empty result with no
        // error falls through to the check below.
        if (!error.empty()) return {};
        part = fromTypes;
    }
    // The error text tells apart two cases: no candidate name at all, and a name that the zip does
    // not hold.
    if (part.empty() || !zip.has(part)) {
        error = part.empty() ? "missing workbook part (no office document relationship)"
                             : "missing workbook part " + part;
        return {};
    }
    return part;
}

}  // namespace kit::xlsx
