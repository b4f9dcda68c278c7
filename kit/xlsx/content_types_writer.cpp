/*
 * Builds the package content-types part: one self-closing Default per extension, then one Override
 * per part name, each in the iteration order of the given ContentTypes containers. Defaults are
 * always written before overrides.
 */
#include "package_names.h"
#include "package_parts_writer.h"
#include "xml_writer.h"

namespace kit::xlsx {

void writeContentTypes(const ContentTypes& types, std::string& out) {
    XmlWriter w(out);
    w.declaration();
    w.open("Types");
    w.attr("xmlns", ns::kContentTypes);
    w.close();
    for (const auto& [extension, type] : types.defaults) {
        w.open("Default");
        w.attr("Extension", extension);
        w.attr("ContentType", type);
        w.closeEmpty();
    }
    for (const auto& [part, type] : types.overrides) {
        w.open("Override");
        w.attr("PartName", part);
        w.attr("ContentType", type);
        w.closeEmpty();
    }
    w.end("Types");
}

}  // namespace kit::xlsx
