// Reads a stream out of a compound file without libgsf. Every table and chain
// is checked before it is followed: a damaged file answers false with a reason,
// never loops, never reads outside the image, and never makes a library log
// through the host's GLib handlers.
#include <algorithm>
#include <cstring>

#include "compound_file.h"

namespace kit::xls {
namespace {

const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kEndOfChain = 0xFFFFFFFE, kFreeSector = 0xFFFFFFFF, kMaxRegularSector = 0xFFFFFFFA,
                   kNoEntry = 0xFFFFFFFF;
constexpr size_t kHeaderDifatEntries = 109, kDirEntrySize = 128, kMiniSectorSize = 64;
constexpr uint8_t kStreamEntry = 2;

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

// Entry names compare as the format orders them: ASCII letters without case.
bool sameName(const uint8_t* entry, const char* want) {
    size_t units = std::min<size_t>(le16(entry + 0x40), 64) / 2;
    size_t length = units > 0 ? units - 1 : 0;  // without the terminating zero
    if (length != std::strlen(want)) return false;
    for (size_t k = 0; k < length; ++k) {
        uint16_t c = le16(entry + 2 * k);
        unsigned char w = static_cast<unsigned char>(want[k]);
        auto fold = [](unsigned v) { return v >= 'a' && v <= 'z' ? v - 32 : v; };
        if (fold(c) != fold(w)) return false;
    }
    return true;
}

class CompoundReader {
public:
    CompoundReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool read(const std::vector<const char*>& names, std::vector<uint8_t>& out, std::string& error);
    bool holds(const std::vector<const char*>& names, bool& holds, std::string& error);

private:
    bool fail(std::string& error, const std::string& why) const {
        error = why;
        return false;
    }
    const uint8_t* sector(uint32_t n) const { return data_ + (size_t(n) + 1) * sectorSize_; }
    bool readable(uint32_t n) const { return n < sectorCount_; }
    // Appends take bytes of a stream from at, which may lie in a short last
    // sector: false when they run past the end of the file.
    bool append(const uint8_t* at, size_t take, std::vector<uint8_t>& out, std::string& error) const;
    bool readHeader(std::string& error);
    bool readFat(std::string& error);
    // Header, FAT and the directory's sectors.
    bool readDirectory(std::string& error);
    // Follows a chain through table; every sector once, each below limit.
    bool walk(uint32_t start, const std::vector<uint32_t>& table, size_t limit, std::vector<uint32_t>& out,
              std::string& error) const;
    const uint8_t* entry(uint32_t id) const {
        return sector(directory_[id / entriesPerSector()]) + (id % entriesPerSector()) * kDirEntrySize;
    }
    size_t entriesPerSector() const { return sectorSize_ / kDirEntrySize; }
    // The first stream among the root's children named by names, in their order.
    const uint8_t* findStream(const std::vector<const char*>& names) const;
    bool copyStream(const uint8_t* found, std::vector<uint8_t>& out, std::string& error) const;

    const uint8_t* data_;
    size_t size_;
    size_t sectorSize_ = 512;
    uint32_t sectorCount_ = 0;  // whole sectors, which tables need
    // Sectors with any byte in the file: some writers leave off the padding
    // of a stream's last sector when it ends the file.
    uint32_t dataSectorCount_ = 0;
    unsigned major_ = 3;
    std::vector<uint32_t> fat_;
    size_t fatLimit_ = 0;   // sectors a table's chain may use
    size_t dataLimit_ = 0;  // sectors a stream's chain may use
    std::vector<uint32_t> directory_;
};

bool CompoundReader::walk(uint32_t start, const std::vector<uint32_t>& table, size_t limit,
                          std::vector<uint32_t>& out, std::string& error) const {
    out.clear();
    std::vector<bool> seen(limit, false);
    for (uint32_t s = start; s != kEndOfChain;) {
        if (s >= limit || s >= table.size()) {
            error = s == kFreeSector ? "damaged compound file: sector chain ends in a free sector"
                                     : "damaged compound file: sector chain leaves the file";
            return false;
        }
        if (seen[s]) {
            error = "sector chain loop";
            return false;
        }
        seen[s] = true;
        out.push_back(s);
        s = table[s];
    }
    return true;
}

bool CompoundReader::readHeader(std::string& error) {
    if (size_ < 512 || std::memcmp(data_, kSignature, 8) != 0) return fail(error, "not a compound file");
    unsigned shift = le16(data_ + 0x1E), miniShift = le16(data_ + 0x20);
    major_ = le16(data_ + 0x1A);
    if ((shift != 9 && shift != 12) || miniShift != 6)
        return fail(error, "damaged compound file: unusable sector size");
    sectorSize_ = size_t(1) << shift;
    if (size_ < sectorSize_) return fail(error, "damaged compound file: shorter than its header");
    size_t whole = (size_ - sectorSize_) / sectorSize_;
    bool shortLast = (size_ - sectorSize_) % sectorSize_ != 0;
    sectorCount_ = uint32_t(std::min<size_t>(whole, kMaxRegularSector));
    dataSectorCount_ = uint32_t(std::min<size_t>(whole + shortLast, kMaxRegularSector));
    return true;
}

bool CompoundReader::readFat(std::string& error) {
    // The FAT's own sectors: 109 in the header, the rest in the DIFAT chain.
    uint32_t fatSectors = le32(data_ + 0x2C);
    if (fatSectors > sectorCount_)
        return fail(error, "damaged compound file: more FAT sectors than the file holds");
    std::vector<uint32_t> fatList;
    for (size_t i = 0; i < kHeaderDifatEntries && fatList.size() < fatSectors; ++i)
        fatList.push_back(le32(data_ + 0x4C + 4 * i));
    uint32_t difat = le32(data_ + 0x44);
    std::vector<bool> seenDifat(sectorCount_, false);
    size_t perDifat = sectorSize_ / 4 - 1;
    while (fatList.size() < fatSectors) {
        if (!readable(difat)) return fail(error, "damaged compound file: DIFAT chain leaves the file");
        if (seenDifat[difat]) return fail(error, "sector chain loop");
        seenDifat[difat] = true;
        const uint8_t* d = sector(difat);
        for (size_t i = 0; i < perDifat && fatList.size() < fatSectors; ++i)
            fatList.push_back(le32(d + 4 * i));
        difat = le32(d + 4 * perDifat);
    }
    fat_.clear();
    for (uint32_t f : fatList) {
        if (fat_.size() >= dataSectorCount_) break;  // entries past the file's sectors are never used
        if (!readable(f)) return fail(error, "damaged compound file: FAT sector outside the file");
        const uint8_t* p = sector(f);
        for (size_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(le32(p + 4 * i));
    }
    fatLimit_ = std::min<size_t>(sectorCount_, fat_.size());
    dataLimit_ = std::min<size_t>(dataSectorCount_, fat_.size());
    return true;
}

const uint8_t* CompoundReader::findStream(const std::vector<const char*>& names) const {
    // The root's children form a tree through their left and right siblings;
    // a damaged tree may point back at itself, so each entry is visited once.
    size_t entries = directory_.size() * entriesPerSector();
    std::vector<bool> seen(entries, false);
    std::vector<const uint8_t*> streams;
    std::vector<uint32_t> pending{le32(entry(0) + 0x4C)};
    while (!pending.empty()) {
        uint32_t id = pending.back();
        pending.pop_back();
        if (id == kNoEntry || id >= entries || seen[id]) continue;
        seen[id] = true;
        const uint8_t* e = entry(id);
        if (e[0x42] == kStreamEntry) streams.push_back(e);
        pending.push_back(le32(e + 0x44));
        pending.push_back(le32(e + 0x48));
    }
    for (const char* want : names)
        for (const uint8_t* e : streams)
            if (sameName(e, want)) return e;
    return nullptr;
}

bool CompoundReader::copyStream(const uint8_t* found, std::vector<uint8_t>& out, std::string& error) const {
    uint32_t start = le32(found + 0x74);
    uint64_t length = le32(found + 0x78);
    // Some writers of version 3 files leave the high half of the size
    // uninitialised; the format says to ignore it there.
    if (major_ != 3) length |= uint64_t(le32(found + 0x7C)) << 32;
    if (length > size_) return fail(error, "damaged compound file: workbook stream longer than the file");
    std::vector<uint32_t> chain;
    out.clear();
    if (length >= le32(data_ + 0x38)) {
        if (!walk(start, fat_, dataLimit_, chain, error)) return false;
        if (uint64_t(chain.size()) * sectorSize_ < length)
            return fail(error, "damaged compound file: stream chain shorter than the stream");
        out.reserve(size_t(length));
        for (size_t i = 0; out.size() < length; ++i) {
            size_t take = std::min<size_t>(sectorSize_, size_t(length) - out.size());
            if (!append(sector(chain[i]), take, out, error)) return false;
        }
        return true;
    }
    // A small stream lives in the mini stream, whose sectors the root entry chains.
    std::vector<uint32_t> container, miniFatSectors;
    if (!walk(le32(entry(0) + 0x74), fat_, dataLimit_, container, error)) return false;
    if (!walk(le32(data_ + 0x3C), fat_, fatLimit_, miniFatSectors, error)) return false;
    std::vector<uint32_t> miniFat;
    for (uint32_t m : miniFatSectors) {
        const uint8_t* p = sector(m);
        for (size_t i = 0; i < sectorSize_ / 4; ++i) miniFat.push_back(le32(p + 4 * i));
    }
    size_t perSector = sectorSize_ / kMiniSectorSize;
    size_t miniLimit = std::min(miniFat.size(), container.size() * perSector);
    if (!walk(start, miniFat, miniLimit, chain, error)) return false;
    if (uint64_t(chain.size()) * kMiniSectorSize < length)
        return fail(error, "damaged compound file: stream chain shorter than the stream");
    out.reserve(size_t(length));
    for (size_t i = 0; out.size() < length; ++i) {
        const uint8_t* from =
            sector(container[chain[i] / perSector]) + (chain[i] % perSector) * kMiniSectorSize;
        size_t take = std::min<size_t>(kMiniSectorSize, size_t(length) - out.size());
        if (!append(from, take, out, error)) return false;
    }
    return true;
}

bool CompoundReader::append(const uint8_t* at, size_t take, std::vector<uint8_t>& out,
                            std::string& error) const {
    size_t offset = size_t(at - data_);
    if (offset > size_ || take > size_ - offset)
        return fail(error, "damaged compound file: the workbook stream runs past the end of the file");
    out.insert(out.end(), at, at + take);
    return true;
}

bool CompoundReader::readDirectory(std::string& error) {
    if (!readHeader(error) || !readFat(error)) return false;
    if (!walk(le32(data_ + 0x30), fat_, fatLimit_, directory_, error)) return false;
    if (directory_.empty()) return fail(error, "damaged compound file: no directory");
    return true;
}

bool CompoundReader::holds(const std::vector<const char*>& names, bool& holds, std::string& error) {
    if (!readDirectory(error)) return false;
    holds = findStream(names) != nullptr;
    return true;
}

bool CompoundReader::read(const std::vector<const char*>& names, std::vector<uint8_t>& out,
                          std::string& error) {
    if (!readDirectory(error)) return false;
    const uint8_t* found = findStream(names);
    if (!found) return fail(error, "no workbook stream");
    if (!copyStream(found, out, error)) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

bool readCompoundStream(const uint8_t* data, size_t size, const std::vector<const char*>& names,
                        std::vector<uint8_t>& out, std::string& error) {
    CompoundReader reader(data, size);
    return reader.read(names, out, error);
}

bool holdsCompoundStream(const uint8_t* data, size_t size, const std::vector<const char*>& names, bool& holds,
                         std::string& error) {
    CompoundReader reader(data, size);
    return reader.holds(names, holds, error);
}

}  // namespace kit::xls
