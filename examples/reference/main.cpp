// Writes the script reference (Markdown) from what the bundle itself lists:
//
//   zxl_reference [output file]     (default: standard output)
//
// The bundle is the one built beside the program; ZXL_BUNDLE names another.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Catalogue.h"
#include "Markdown.h"

int main(int argc, char** argv) {
    const char* bundle = std::getenv("ZXL_BUNDLE");
    try {
        std::ostringstream text;
        {
            zxltest::TestHost host(bundle && *bundle ? bundle : ZXL_BUNDLE_PATH);
            reference::writeMarkdown(reference::readCatalogue(host), text);
        }
        if (argc < 2) {
            std::cout << text.str();
            return 0;
        }
        std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
        file << text.str();
        file.close();
        if (!file) {
            std::cerr << "zxl_reference: cannot write " << argv[1] << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "zxl_reference: " << e.what() << "\n";
        return 1;
    }
}
