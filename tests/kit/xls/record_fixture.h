// Builds workbook streams record by record, for tests that need records the
// kit itself never writes (shared and array formulas, damaged lengths).
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/xls/compound_file.h"

namespace xls_test {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void putDouble(Bytes& b, double v) {
    uint8_t raw[8];
    std::memcpy(raw, &v, 8);
    b.insert(b.end(), raw, raw + 8);
}
inline void record(Bytes& b, unsigned id, const Bytes& body) {
    put16(b, id);
    put16(b, unsigned(body.size()));
    b.insert(b.end(), body.begin(), body.end());
}
inline Bytes bof(unsigned type) {
    Bytes b;
    put16(b, 0x0600);
    put16(b, type);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    return b;
}
inline Bytes boundSheet(uint32_t offset, const char* name) {
    Bytes b;
    put32(b, offset);
    b.push_back(0);
    b.push_back(0);
    b.push_back(uint8_t(std::strlen(name)));
    b.push_back(0);
    b.insert(b.end(), name, name + std::strlen(name));
    return b;
}

inline std::vector<char> wrap(const Bytes& stream, const char* name = "Workbook") {
    std::vector<uint8_t> out;
    std::string error;
    if (!kit::xls::writeCompoundFile(name, stream, out, error)) return {};
    return std::vector<char>(out.begin(), out.end());
}

// A globals substream with one sheet "S" whose records are `cells`; the SST
// body when given; the sheet's offset forced when sheetOffset is not 0.
inline Bytes workbookWith(const Bytes& sstBody, const Bytes& cells, uint32_t sheetOffset = 0) {
    Bytes globals;
    record(globals, 0x0809, bof(0x0005));
    size_t boundAt = globals.size() + 4;
    record(globals, 0x0085, boundSheet(0, "S"));
    if (!sstBody.empty()) record(globals, 0x00FC, sstBody);
    record(globals, 0x000A, {});
    Bytes stream = globals;
    uint32_t offset = sheetOffset ? sheetOffset : uint32_t(stream.size());
    for (int i = 0; i < 4; ++i) stream[boundAt + i] = uint8_t(offset >> (8 * i));
    record(stream, 0x0809, bof(0x0010));
    stream.insert(stream.end(), cells.begin(), cells.end());
    record(stream, 0x000A, {});
    return stream;
}

// A globals substream naming one sheet per entry of names, each starting at
// its offset into substreams, which follow the globals.
inline Bytes workbookOfSheets(const std::vector<std::string>& names, const std::vector<uint32_t>& offsets,
                              const Bytes& substreams) {
    Bytes globals;
    record(globals, 0x0809, bof(0x0005));
    std::vector<size_t> boundAt;
    for (const std::string& name : names) {
        boundAt.push_back(globals.size() + 4);
        record(globals, 0x0085, boundSheet(0, name.c_str()));
    }
    record(globals, 0x000A, {});
    for (size_t i = 0; i < names.size(); ++i) {
        uint32_t offset = uint32_t(globals.size()) + offsets[i];
        for (int k = 0; k < 4; ++k) globals[boundAt[i] + k] = uint8_t(offset >> (8 * k));
    }
    globals.insert(globals.end(), substreams.begin(), substreams.end());
    return globals;
}

}  // namespace xls_test
