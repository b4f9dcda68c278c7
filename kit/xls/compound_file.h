// The OLE2 compound file that holds a workbook stream, read from and written
// to memory. Reading is the kit's own, checked at every step; libgsf writes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit::xls {

// Reads the first stream found of names (in order) into out. False with a
// reason: "not a compound file", "no workbook stream", a damaged container.
bool readCompoundStream(const uint8_t* data, size_t size, const std::vector<const char*>& names,
                        std::vector<uint8_t>& out, std::string& error);

// Whether the directory holds a stream of one of names. False with a reason
// when the directory cannot be read.
bool holdsCompoundStream(const uint8_t* data, size_t size, const std::vector<const char*>& names, bool& holds,
                         std::string& error);

// The names a workbook stream goes by, in the order they are looked for.
extern const std::vector<const char*> kWorkbookStreamNames;

// A compound file holding one stream called name, made of parts in order.
bool writeCompoundFile(const char* name, const std::vector<const std::vector<uint8_t>*>& parts,
                       std::vector<uint8_t>& out, std::string& error);
inline bool writeCompoundFile(const char* name, const std::vector<uint8_t>& stream, std::vector<uint8_t>& out,
                              std::string& error) {
    return writeCompoundFile(name, std::vector<const std::vector<uint8_t>*>{&stream}, out, error);
}

}  // namespace kit::xls
