/*
 * Serialises a relationship list as a .rels part: a Relationships root in the package
 * relationships namespace, then one empty Relationship element per entry, in vector order.
 */
#include "package_names.h"
#include "package_parts_writer.h"
#include "xml_writer.h"

namespace kit::xlsx {

void writeRelationships(const std::vector<Relationship>& rels, std::string& out) {
    XmlWriter w(out);
    w.declaration();
    w.open("Relationships");
    w.attr("xmlns", ns::kPackageRels);
    w.close();
    for (const Relationship& r : rels) {
        w.open("Relationship");
        w.attr("Id", r.id);
        w.attr("Type", r.type);
        w.attr("Target", r.target);
        w.closeEmpty();
    }
    w.end("Relationships");
}

}  // namespace kit::xlsx
