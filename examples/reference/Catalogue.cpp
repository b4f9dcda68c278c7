#include "Catalogue.h"

namespace reference {

std::string utf8(const std::wstring& text) {
    std::string out;
    for (wchar_t w : text) {
        auto cp = static_cast<char32_t>(w);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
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
