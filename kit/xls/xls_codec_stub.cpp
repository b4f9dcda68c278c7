// Placeholder until the xls codec lands; answers a clear refusal.
#include "../codec.h"

namespace kit::xls {

bool read(libxl::Book&, const unsigned char*, std::size_t, const ReadRange&, std::string& error) {
    error = "xls files are not supported yet";
    return false;
}

bool readSheetNames(const unsigned char*, std::size_t, std::vector<std::wstring>&, std::string& error) {
    error = "xls files are not supported yet";
    return false;
}

bool write(libxl::Book&, std::vector<unsigned char>&, std::string& error) {
    error = "xls files are not supported yet";
    return false;
}

}  // namespace kit::xls
