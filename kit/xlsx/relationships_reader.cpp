/*
 * Reads an OPC package's relationship parts and turns their targets into part names inside the
 * zip. readRelationships locates the .rels part through relationshipsPartOf, parses it, and
 * resolves each internal target against the source part with resolvePartName. findById,
 * relationshipsById and findByType then search the resulting vector. workbookPartFromContentTypes
 * instead scans the overrides in [Content_Types].xml for a workbook content type.
 */
#include "relationships_reader.h"

#include <cstring>

#include "xml_dom.h"

namespace kit::xlsx {

// Example: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and "" gives "_rels/.rels" for
// the package itself.
std::string relationshipsPartOf(const std::string& sourcePart) {
    std::size_t slash = sourcePart.rfind('/');
    std::string folder = slash == std::string::npos ? "" : sourcePart.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? sourcePart : sourcePart.substr(slash + 1);
    return folder + "_rels/" + name + ".rels";
}

std::string resolvePartName(const std::string& sourcePart, const std::string& target) {
    std::string path;
    // A leading '/' makes the target relative to the package root, with no leading slash kept in
    // the result.
    if (!target.empty() && target[0] == '/') {
        path = target.substr(1);
    } else {
        std::size_t slash = sourcePart.rfind('/');
        // Example: source "xl/worksheets/sheet1.xml" with target "../drawings/d1.xml" gives
        // "xl/worksheets/../drawings/d1.xml", which folds to "xl/drawings/d1.xml".
        path = (slash == std::string::npos ? "" : sourcePart.substr(0, slash + 1)) + target;
    }
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The <= also takes the segment after the last slash. start ends at size + 1, which stops the
    // loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." above the root is dropped rather than escaping it, and empty segments from
            // "//" or a trailing slash vanish.
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& s : segments) {
        if (!out.empty()) out += '/';
        out += s;
    }
    return out;
}

bool readRelationships(ZipReader& zip, const std::string& sourcePart, std::vector<PartRelationship>& out,
                       std::string& error) {
    out.clear();
    std::string relsPart = relationshipsPartOf(sourcePart);
    // A part without a relationship part succeeds with an empty list.
    if (!zip.has(relsPart)) return true;
    XmlElement root;
    if (!parseXmlDom(zip, relsPart, root, error)) return false;
    root.forEach("Relationship", [&](const XmlElement& r) {
        const char* id = r.attr("Id");
        const char* type = r.attr("Type");
        const char* target = r.attr("Target");
        const char* mode = r.attr("TargetMode");
        // An entry missing Id, Type or Target is skipped without an error.
        if (!id || !type || !target) return;
        bool external = mode && std::strcmp(mode, "External") == 0;
        // External targets stay empty, which is why findByType passes over them.
        out.push_back({id, type, external ? std::string() : resolvePartName(sourcePart, target)});
    });
    return true;
}

// Example: "…/relationships/worksheet" matches "worksheet", but "…/chartsheet" does not match
// "sheet", because the character before the match must be '/'.
bool relationshipIs(const std::string& type, const char* lastSegment) {
    std::size_t n = std::strlen(lastSegment);
    return type.size() > n && type.compare(type.size() - n, n, lastSegment) == 0 &&
           type[type.size() - n - 1] == '/';
}

// This is a linear scan that returns the first entry with the id.
const PartRelationship* findById(const std::vector<PartRelationship>& rels, const std::string& id) {
    for (const auto& r : rels)
        if (r.id == id) return &r;
    return nullptr;
}

std::unordered_map<std::string, const PartRelationship*> relationshipsById(
    const std::vector<PartRelationship>& rels) {
    std::unordered_map<std::string, const PartRelationship*> byId;
    byId.reserve(rels.size());
    // emplace keeps the first entry of a repeated id.
    for (const auto& r : rels) byId.emplace(r.id, &r);
    return byId;
}

const PartRelationship* findByType(const std::vector<PartRelationship>& rels, const char* lastSegment) {
    for (const auto& r : rels)
        if (relationshipIs(r.type, lastSegment) && !r.target.empty()) return &r;
    return nullptr;
}

std::string workbookPartFromContentTypes(ZipReader& zip, std::string& error) {
    if (!zip.has("[Content_Types].xml")) return {};
    XmlElement root;
    if (!parseXmlDom(zip, "[Content_Types].xml", root, error)) return {};
    std::string found;
    root.forEach("Override", [&](const XmlElement& o) {
        const char* type = o.attr("ContentType");
        const char* part = o.attr("PartName");
        // Once a part is found, later overrides are ignored, so the first matching override wins.
        if (!type || !part || !found.empty()) return;
        std::string t = type;
        bool spreadsheet = t.find("spreadsheetml.sheet.main+xml") != std::string::npos ||
                           t.find("spreadsheetml.template.main+xml") != std::string::npos ||
                           t.find("ms-excel.sheet.macroEnabled.main+xml") != std::string::npos ||
                           t.find("ms-excel.template.macroEnabled.main+xml") != std::string::npos;
        // Resolving against "" strips the leading slash, e.g. "/xl/workbook.xml" becomes
        // "xl/workbook.xml".
        if (spreadsheet) found = resolvePartName("", part);
    });
    return found;
}

}  // namespace kit::xlsx
