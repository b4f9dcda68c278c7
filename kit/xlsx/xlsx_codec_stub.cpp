// Placeholder until the xlsx codec lands; answers a clear refusal.
#include "../codec.h"

namespace kit::xlsx {

bool read(libxl::Book&, const unsigned char*, std::size_t, const ReadRange&, std::string& error) {
    error = "xlsx files are not supported yet";
    return false;
}

bool readSheetNames(const unsigned char*, std::size_t, std::vector<std::wstring>&, std::string& error) {
    error = "xlsx files are not supported yet";
    return false;
}

bool write(libxl::Book&, std::vector<unsigned char>&, std::string& error) {
    error = "xlsx files are not supported yet";
    return false;
}

}  // namespace kit::xlsx
