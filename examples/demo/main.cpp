// The demo host: loads the bundle as the Zuvan host does, lists what it offers
// and calls its static method. Usage: zxl_demo [output folder]
#include <iostream>
#include <string>

#include "TestHost.h"

namespace {

std::string narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        zxltest::TestHost host(ZXL_BUNDLE_PATH);
        std::cout << narrow(host.componentInfo()) << "\n\nObject classes:\n";
        for (const zxltest::ClassInfo& c : host.classes()) {
            std::cout << "  " << c.id << "  " << narrow(c.name) << "  (" << narrow(c.group) << ", "
                      << host.methods(c.id).size() << " methods, " << host.properties(c.id).size()
                      << " properties)\n";
        }
        std::cout << "\nStatic methods:\n";
        for (const zxltest::MethodInfo& m : host.staticMethods()) {
            std::cout << "  " << m.id << "  " << narrow(m.name) << "\n";
        }
        std::cout << "\n$libXLVersion: " << narrow(host.callStatic("$libXLVersion").asText()) << "\n";
        if (argc > 1) std::cout << "Output folder: " << argv[1] << "\n";
        return host.errors().empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "zxl_demo: " << e.what() << "\n";
        return 2;
    }
}
