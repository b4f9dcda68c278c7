/*
 * Validates the header, FAT, DIFAT, directory and one named stream's chain of an in-memory
 * compound file before any library reads it. checkStreamChains builds a Chains for the buffer and
 * calls run once. run reads the header, fills fat_ and sectorCount_ (which sector, readable and
 * walk then use), and finds the stream's directory entry. It then walks the stream's chain through
 * the FAT, or through the mini FAT for a stream under the mini-stream cutoff. Every walk rejects a
 * sector number past its limit and any sector reached twice.
 */
#include "compound_chains.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kit::xls {
namespace {

// Chain markers: end of chain, unused sector, and the cap applied to sectorCount_.
constexpr uint32_t kEndOfChain = 0xFFFFFFFE, kFreeSector = 0xFFFFFFFF, kMaxRegularSector = 0xFFFFFFFA;
// The header holds 109 DIFAT entries, a directory entry takes 128 bytes, and a mini sector 64.
constexpr size_t kHeaderDifatEntries = 109, kDirEntrySize = 128, kMiniSectorSize = 64;

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

class Chains {
public:
    Chains(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool run(const std::vector<const char*>& names, std::string& error);

private:
    bool fail(std::string& error, const std::string& why) {
        error = why;
        return false;
    }
    // The header fills the first sectorSize_ bytes, so sector 0 starts one sector in: sector 3 of
    // a 512-byte-sector file begins at byte 2048.
    const uint8_t* sector(uint32_t n) const { return data_ + (size_t(n) + 1) * sectorSize_; }
    bool readable(uint32_t n) const { return n < sectorCount_; }
    // Follows a chain through table; every sector once, each inside the file.
    bool walk(uint32_t start, const std::vector<uint32_t>& table, size_t limit, std::vector<uint32_t>& out,
              std::string& error) const;

    const uint8_t* data_;
    size_t size_;
    size_t sectorSize_ = 512;
    uint32_t sectorCount_ = 0;
    std::vector<uint32_t> fat_;
};

// Follows table[s] from start until the end-of-chain marker, appending each sector to out in
// order. A number at or past limit or the table's size fails, and the free-sector marker gets its
// own message. seen, sized by limit, catches a sector reached twice. A start equal to the end
// marker succeeds with out empty.
bool Chains::walk(uint32_t start, const std::vector<uint32_t>& table, size_t limit,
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

bool Chains::run(const std::vector<const char*>& names, std::string& error) {
    // Under 512 bytes there is no full header to read.
    if (size_ < 512) return true;  // the caller reports it
    // Header fields: sector shift at 0x1E, mini sector shift at 0x20, major version at 0x1A.
    unsigned shift = le16(data_ + 0x1E), miniShift = le16(data_ + 0x20), major = le16(data_ + 0x1A);
    if ((shift != 9 && shift != 12) || miniShift != 6)
        return fail(error, "damaged compound file: unusable sector size");
    sectorSize_ = size_t(1) << shift;
    if (size_ < sectorSize_) return fail(error, "damaged compound file: shorter than its header");
    // Rounds the bytes after the header up to whole sectors. With 512-byte sectors and 2148 bytes,
    // 1636 bytes give 4, and the 100-byte remainder then drops the partial fourth, leaving sectors
    // 0 to 2.
    size_t count = (size_ - sectorSize_ + sectorSize_ - 1) / sectorSize_;
    sectorCount_ = uint32_t(std::min<size_t>(count, kMaxRegularSector));
    // Sectors past the end of a short last sector are not readable.
    if ((size_ - sectorSize_) % sectorSize_ != 0 && sectorCount_ > 0) --sectorCount_;

    // The FAT's own sectors: 109 in the header, the rest in the DIFAT chain.
    uint32_t fatSectors = le32(data_ + 0x2C);
    // A FAT sector is itself a sector of the file, so more of them than sectorCount_ cannot be
    // sound.
    if (fatSectors > sectorCount_)
        return fail(error, "damaged compound file: more FAT sectors than the file holds");
    std::vector<uint32_t> fatList;
    for (size_t i = 0; i < kHeaderDifatEntries && fatList.size() < fatSectors; ++i)
        fatList.push_back(le32(data_ + 0x4C + 4 * i));
    uint32_t difat = le32(data_ + 0x44);
    std::vector<bool> seenDifat(sectorCount_, false);
    // Each DIFAT sector holds sectorSize_/4 - 1 FAT sector numbers (127 for 512-byte sectors), and
    // its last 4 bytes name the next DIFAT sector.
    size_t perDifat = sectorSize_ / 4 - 1;
    while (fatList.size() < fatSectors) {
        // readable is checked before seenDifat is indexed, so an end marker or out-of-file number
        // fails here instead of indexing past the vector.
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
        if (fat_.size() >= sectorCount_) break;  // entries past the file's sectors are never used
        if (!readable(f)) return fail(error, "damaged compound file: FAT sector outside the file");
        const uint8_t* p = sector(f);
        for (size_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(le32(p + 4 * i));
    }
    // Bounds every FAT walk: a sector must both lie in the file and have a FAT entry.
    size_t limit = std::min<size_t>(sectorCount_, fat_.size());

    std::vector<uint32_t> dir;
    if (!walk(le32(data_ + 0x30), fat_, limit, dir, error)) return false;
    size_t perSector = sectorSize_ / kDirEntrySize;
    const uint8_t* found = nullptr;
    // Entries are numbered across the directory chain, perSector to a sector (4 for 512-byte
    // sectors). The scan stops at the first stream entry whose name matches any of names.
    for (size_t i = 0; i < dir.size() * perSector && !found; ++i) {
        const uint8_t* e = sector(dir[i / perSector]) + (i % perSector) * kDirEntrySize;
        if (e[0x42] != 2) continue;  // streams only
        // The byte length at 0x40 includes the terminating null. It is capped at 64 bytes and
        // halved to UTF-16 units, and the loop below skips the last unit.
        size_t len = std::min<size_t>(le16(e + 0x40), 64) / 2;
        std::string name;
        for (size_t k = 0; k + 1 < len; ++k) {
            uint16_t c = le16(e + 2 * k);
            // Non-ASCII units become '?', so only ASCII names can match; both sides are lowered
            // for a case-insensitive compare.
            name += c < 128 ? char(std::tolower(c)) : '?';
        }
        for (const char* want : names) {
            std::string w(want);
            for (char& c : w) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (w == name) found = e;
        }
    }
    if (!found) return true;

    // Start sector at 0x74, size's low half at 0x78 and high half at 0x7C.
    uint32_t start = le32(found + 0x74);
    uint64_t length = le32(found + 0x78);
    uint32_t high = le32(found + 0x7C);
    if (high != 0) {
        // Major version 3 keeps only a 32-bit size, so a nonzero high half is refused.
        if (major == 3) return fail(error, "damaged compound file: stream size beyond 4 GB");
        length |= uint64_t(high) << 32;
    }
    if (length > size_) return fail(error, "damaged compound file: stream longer than the file");
    std::vector<uint32_t> chain;
    // Streams at or above the cutoff stored at 0x38 use regular sectors; smaller ones live in the
    // mini stream.
    if (length >= le32(data_ + 0x38)) {
        if (!walk(start, fat_, limit, chain, error)) return false;
        // The chain must hold the whole stream: 1000 bytes need at least 2 sectors of 512.
        if (uint64_t(chain.size()) * sectorSize_ < length)
            return fail(error, "damaged compound file: stream chain shorter than the stream");
        return true;
    }
    // A small stream lives in the mini stream, whose sectors the root entry chains.
    const uint8_t* root = sector(dir[0]);
    // container is the root entry's chain holding the mini sectors; miniFatSectors is the mini
    // FAT's chain from the header's 0x3C.
    std::vector<uint32_t> container, miniFatSectors;
    if (!walk(le32(root + 0x74), fat_, limit, container, error)) return false;
    if (!walk(le32(data_ + 0x3C), fat_, limit, miniFatSectors, error)) return false;
    std::vector<uint32_t> miniFat;
    for (uint32_t m : miniFatSectors) {
        const uint8_t* p = sector(m);
        for (size_t i = 0; i < sectorSize_ / 4; ++i) miniFat.push_back(le32(p + 4 * i));
    }
    // A mini sector counts only with a mini FAT entry and inside the container. With 512-byte
    // sectors each container sector holds 8, so 3 container sectors allow mini sectors 0 to 23.
    size_t miniLimit = std::min(miniFat.size(), container.size() * (sectorSize_ / kMiniSectorSize));
    if (!walk(start, miniFat, miniLimit, chain, error)) return false;
    // At 64 bytes each, a 200-byte stream needs at least 4 mini sectors.
    if (uint64_t(chain.size()) * kMiniSectorSize < length)
        return fail(error, "damaged compound file: stream chain shorter than the stream");
    return true;
}

}  // namespace

bool checkStreamChains(const uint8_t* data, size_t size, const std::vector<const char*>& names,
                       std::string& error) {
    Chains chains(data, size);
    return chains.run(names, error);
}

}  // namespace kit::xls
