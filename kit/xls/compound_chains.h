// Checks the sector chains of a compound file before libgsf reads it: the
// FAT, the directory, the mini FAT and the chain of the workbook stream must
// stay inside the file and never loop. libgsf does not catch every loop, and
// a loop in the mini FAT would otherwise read one sector over and over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit::xls {

// False with "sector chain loop" or "damaged compound file: ..." for a chain
// that loops or leaves the file; true when they are sound or when no stream
// of the names exists (the caller reports that).
bool checkStreamChains(const uint8_t* data, size_t size, const std::vector<const char*>& names,
                       std::string& error);

}  // namespace kit::xls
