/*
 * Asks the host for the component info, the constant prefix, the static methods, every class with
 * its methods and properties, and the constants, and packs all of it into one Catalogue. For each
 * class, one instance is made only to ask whether each property can be assigned, and it is
 * destroyed before the next class.
 */
#include "Catalogue.h"

namespace reference {

// The host library's own conversion: a text that is no code point becomes U+FFFD.
std::string utf8(const std::wstring& text) {
    return zxltest::Value::text(text).asUtf8();
}

Catalogue readCatalogue(zxltest::TestHost& host) {
    Catalogue c;
    c.componentInfo = utf8(host.componentInfo());
    c.prefix = utf8(host.constantPrefix());
    c.staticMethods = host.staticMethods();
    for (const zxltest::ClassInfo& info : host.classes()) {
        ClassEntry entry;
        entry.info = info;
        entry.methods = host.methods(info.id);
        entry.properties = host.properties(info.id);
        zxltest::Instance inst = host.create(info.id);
        for (const zxltest::PropertyInfo& p : entry.properties) {
            // An answer of 1 means yes; assignable stays index-aligned with properties.
            entry.assignable.push_back(host.canAssign(inst, utf8(p.name)) == 1);
        }
        host.destroy(inst);
        c.classes.push_back(entry);
    }
    std::vector<std::pair<long, std::string>> texts;
    for (const zxltest::ConstantInfo& k : host.constants()) texts.emplace_back(k.id, utf8(k.text));
    c.groups = groupConstants(texts);
    return c;
}

}  // namespace reference
