#include "Markdown.h"

#include <cctype>
#include <string>

#include "HostTypes.h"

namespace reference {

namespace {

const long kOptional = 0x4000;
const long kWrittenBack = 0x200000;
const long kConstantValued = 0x40000;

std::string cell(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '|') out += '\\';
        out += ch;
    }
    return out;
}

std::string code(const std::string& text) {
    return "`" + cell(text) + "`";
}

// The anchor a Markdown renderer gives a heading.
std::string anchor(const std::string& heading) {
    std::string out;
    for (char ch : heading) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || ch == '_' || ch == '-')
            out += static_cast<char>(std::tolower(c));
        else if (ch == ' ')
            out += '-';
    }
    return out;
}

std::string groupHeading(const ConstantGroup& g) {
    return g.name + " constants";
}

std::string link(const std::string& heading) {
    return "[" + heading + "](#" + anchor(heading) + ")";
}

std::string parameters(const zxltest::MethodInfo& m) {
    if (m.params.empty()) return "none";
    std::string out;
    for (const zxltest::ParamInfo& p : m.params) {
        if (!out.empty()) out += "; ";
        out += code(utf8(p.name)) + " " + typeWord(p.type);
        if (p.flags & kOptional) out += ", optional";
        if (p.flags & kWrittenBack) out += ", written back";
    }
    return out;
}

const ConstantGroup* groupHolding(const Catalogue& c, long id) {
    for (const ConstantGroup& g : c.groups) {
        if (g.firstId <= id && id <= g.lastId) return &g;
    }
    return nullptr;
}

std::string constantName(const Catalogue& c, const ConstantGroup& g, long id) {
    for (const Constant& k : g.constants) {
        if (k.id == id) return code(c.prefix + k.name);
    }
    return "resource " + std::to_string(id);
}

std::string propertyConstants(const Catalogue& c, const zxltest::PropertyInfo& p) {
    if (!(p.flags & kConstantValued)) return "";
    std::string range = std::to_string(p.enumFirst) + "–" + std::to_string(p.enumLast);
    const ConstantGroup* g = groupHolding(c, p.enumFirst);
    if (!g) return "resources " + range;
    return link(groupHeading(*g)) + ": " + constantName(c, *g, p.enumFirst) + " … " +
           constantName(c, *g, p.enumLast);
}

void writeMethods(std::ostream& out, const std::vector<zxltest::MethodInfo>& methods) {
    out << "| Method | Id | Parameters | Result |\n|---|---|---|---|\n";
    for (const zxltest::MethodInfo& m : methods) {
        out << "| " << code(utf8(m.name)) << " | " << m.id << " | " << parameters(m) << " | "
            << typeWord(m.returnType) << " |\n";
    }
}

void writeClass(std::ostream& out, const Catalogue& c, const ClassEntry& e) {
    out << "\n## " << utf8(e.info.name) << "\n\nClass id " << e.info.id << ", group " << utf8(e.info.group)
        << ".\n\n### Methods\n\n";
    if (e.methods.empty())
        out << "None.\n";
    else
        writeMethods(out, e.methods);
    out << "\n### Properties\n\n";
    if (e.properties.empty()) {
        out << "None.\n";
        return;
    }
    out << "| Property | Id | Type | Assignable | Constants |\n|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < e.properties.size(); ++i) {
        const zxltest::PropertyInfo& p = e.properties[i];
        out << "| " << code(utf8(p.name)) << " | " << p.id << " | " << typeWord(p.type) << " | "
            << (e.assignable[i] ? "yes" : "no") << " | " << propertyConstants(c, p) << " |\n";
    }
}

// Every "Class.$property" whose constants lie in the group.
std::string usersOf(const Catalogue& c, const ConstantGroup& g) {
    std::string out;
    for (const ClassEntry& e : c.classes) {
        for (const zxltest::PropertyInfo& p : e.properties) {
            if (!(p.flags & kConstantValued) || p.enumFirst < g.firstId || p.enumFirst > g.lastId) continue;
            out += (out.empty() ? "" : ", ") + code(utf8(e.info.name) + "." + utf8(p.name));
        }
    }
    return out;
}

void writeConstants(std::ostream& out, const Catalogue& c) {
    out << "\n## Constants\n\nScripts write each constant with the prefix " << code(c.prefix)
        << "; a property whose values are constants takes the constant or its value.\n\n"
        << "| Group | Resources | Constants | Properties |\n|---|---|---|---|\n";
    for (const ConstantGroup& g : c.groups) {
        out << "| " << link(groupHeading(g)) << " | " << g.firstId << "–" << g.lastId << " | "
            << g.constants.size() << " | " << usersOf(c, g) << " |\n";
    }
    for (const ConstantGroup& g : c.groups) {
        out << "\n### " << groupHeading(g) << "\n\n| Name | Value |\n|---|---|\n";
        for (const Constant& k : g.constants)
            out << "| " << code(c.prefix + k.name) << " | " << k.value << " |\n";
    }
}

}  // namespace

void writeMarkdown(const Catalogue& c, std::ostream& out) {
    out << "# Script reference\n\n"
        << "<!-- Generated by zxl_reference (examples/reference) from the bundle's own listings;\n"
        << "     do not edit. Regenerate with scripts/check_reference.sh --update. -->\n\n"
        << c.componentInfo << ".\n\n"
        << "Every name below is what the host lists for the bundle: classes, methods with their\n"
        << "parameters, properties and constants. Rows, columns and sheets count from 1.\n"
        << "A parameter marked *optional* may be left out; one marked *written back* receives\n"
        << "a value in the caller's variable.\n\n"
        << "## Classes\n\n| Class | Id | Group | Methods | Properties |\n|---|---|---|---|---|\n";
    for (const ClassEntry& e : c.classes) {
        out << "| " << link(utf8(e.info.name)) << " | " << e.info.id << " | " << utf8(e.info.group) << " | "
            << e.methods.size() << " | " << e.properties.size() << " |\n";
    }
    out << "\n## Static methods\n\nCalled without an object.\n\n";
    writeMethods(out, c.staticMethods);
    for (const ClassEntry& e : c.classes) writeClass(out, c, e);
    writeConstants(out, c);
}

}  // namespace reference
