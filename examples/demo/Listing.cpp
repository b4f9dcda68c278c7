/*
 * Prints what a TestHost reports about the loaded component: its info, each static method with the
 * text of its call result, each class with its method and property counts and names, and the
 * constant count with a few sample values. printNames wraps each list of names at 100 characters.
 * Names arrive as wide strings and pass through utf8 before they are written to the stream.
 */
#include "Listing.h"

#include <string>
#include <vector>

#include "Script.h"

namespace demo {

namespace {

// Names after a label, wrapped below it.
void printNames(std::ostream& out, const std::string& label, const std::vector<std::wstring>& names) {
    const std::size_t kWidth = 100;
    std::string indent(4, ' ');
    std::string line = indent + label + ":";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Every name but the last gets a trailing comma.
        std::string word = " " + utf8(names[i]) + (i + 1 < names.size() ? "," : "");
        // When the next word would push the line past the width, the line is flushed and a new one
        // starts seven spaces in; a single overlong word still goes out whole.
        if (line.size() + word.size() > kWidth) {
            out << line << "\n";
            line = indent + "   ";
        }
        line += word;
    }
    // The last line is always written, so an empty list still prints its label.
    out << line << "\n";
}

}  // namespace

void printListing(zxltest::TestHost& host, std::ostream& out) {
    out << "Component: " << utf8(host.componentInfo()) << "\n";
    for (const zxltest::MethodInfo& m : host.staticMethods()) {
        // Each static method is called by its name alone, and only the text form of its result is
        // shown.
        out << "Static method " << utf8(m.name) << ": " << host.callStatic(utf8(m.name)).asUtf8() << "\n";
    }
    out << "\nClasses:\n";
    for (const zxltest::ClassInfo& c : host.classes()) {
        std::vector<zxltest::MethodInfo> methods = host.methods(c.id);
        std::vector<zxltest::PropertyInfo> properties = host.properties(c.id);
        out << "  " << utf8(c.name) << " (" << c.id << ", group " << utf8(c.group) << "): " << methods.size()
            << " methods, " << properties.size() << " properties\n";
        std::vector<std::wstring> names;
        for (const zxltest::MethodInfo& m : methods) names.push_back(m.name);
        printNames(out, "methods", names);
        names.clear();
        for (const zxltest::PropertyInfo& p : properties) names.push_back(p.name);
        printNames(out, "properties", names);
    }

    std::wstring prefix = host.constantPrefix();
    std::vector<zxltest::ConstantInfo> constants = host.constants();
    out << "\nConstants: " << constants.size() << ", named with the prefix \"" << utf8(prefix) << "\"";
    // A few by name, with the values the host read from their texts.
    const char* samples[] = {"kPaperA4", "kColorDarkBlue", "kAlignHCenter", "kNumFormatPercent0_00"};
    std::string sep = "; e.g. ";
    for (const char* name : samples) {
        qlong value = 0;
        // Names the host cannot resolve are skipped. sep turns into ", " after the first hit, so
        // "; e.g. " appears once, and only if at least one sample is found.
        if (!host.constantValue(wide(name), value)) continue;
        out << sep << name << " = " << value;
        sep = ", ";
    }
    out << "\n";
}

}  // namespace demo
