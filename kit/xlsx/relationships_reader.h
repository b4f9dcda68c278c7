// Relationship parts: which parts a part points to, resolved to part names
// inside the zip. Types are matched by their last segment, which the
// transitional and strict vocabularies share.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "zip_reader.h"

namespace kit::xlsx {

struct PartRelationship {
    std::string id;
    std::string type;    // full type URI
    std::string target;  // resolved part name without leading '/'; empty when external
};

// Relationships of a part ("" for the package itself); a missing
// relationship part gives none.
bool readRelationships(ZipReader& zip, const std::string& sourcePart, std::vector<PartRelationship>& out,
                       std::string& error);

bool relationshipIs(const std::string& type, const char* lastSegment);
const PartRelationship* findById(const std::vector<PartRelationship>& rels, const std::string& id);
// Each id to its relationship (the first of an id, as findById finds), for a
// part that names thousands, the workbook's sheets.
std::unordered_map<std::string, const PartRelationship*> relationshipsById(
    const std::vector<PartRelationship>& rels);
const PartRelationship* findByType(const std::vector<PartRelationship>& rels, const char* lastSegment);

std::string relationshipsPartOf(const std::string& sourcePart);
// target relative to sourcePart's folder (or absolute), with "." and ".." folded.
std::string resolvePartName(const std::string& sourcePart, const std::string& target);

// The workbook part named by [Content_Types].xml, for packages without a usable _rels/.rels.
std::string workbookPartFromContentTypes(ZipReader& zip, std::string& error);

}  // namespace kit::xlsx
