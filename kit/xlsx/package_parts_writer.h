// The package's own parts: [Content_Types].xml, relationship parts and the
// document properties.
#pragma once
#include <string>
#include <vector>

namespace kit::xlsx {

struct Relationship {
    std::string id, type, target;
};

struct ContentTypes {
    std::vector<std::pair<std::string, std::string>> defaults;   // extension, type
    std::vector<std::pair<std::string, std::string>> overrides;  // part name, type
};

void writeContentTypes(const ContentTypes& types, std::string& out);
void writeRelationships(const std::vector<Relationship>& rels, std::string& out);
void writeCoreProperties(std::string& out);
void writeAppProperties(const std::vector<std::string>& sheetNames, std::string& out);

}  // namespace kit::xlsx
