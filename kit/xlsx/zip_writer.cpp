/*
 * Zip entries are written into the caller's byte vector: startEntry writes a local header with
 * method, CRC and sizes zeroed, the entry's data is appended after it, and closeEntry patches
 * those fields in place once known and records the entry. add does all of this for a part given
 * whole; begin, write and end stream a part through the parallel deflater. finish appends the
 * central directory and end record from the recorded entries. An entry must be closed before the
 * next starts, since header_ and dataStart_ track only the entry being written.
 */
#include "zip_writer.h"

#include <algorithm>

namespace kit::xlsx {
namespace {
constexpr std::uint32_t kLocalHeader = 0x04034b50, kCentralHeader = 0x02014b50, kEndRecord = 0x06054b50;
constexpr std::uint16_t kVersion = 20, kUtf8Names = 0x0800, kStored = 0, kDeflated = 8;
constexpr std::uint16_t kDosTime = 0, kDosDate = (1980 - 1980) << 9 | 1 << 5 | 1;  // 1980-01-01
constexpr std::uint64_t kZipMax = 0xFFFFFFFFu;
// The end record stores entry counts in 16 bits, so 65535 entries is the most it can hold.
constexpr std::size_t kMaxEntries = 0xFFFF;
// Parts below this are deflated whole in one call; threads would not pay.
constexpr std::size_t kParallelFrom = 4 * ZipWriter::kPieceSize;
const char* const kTooLarge = "the workbook is too large for a zip archive without zip64";
}  // namespace

// Whole parts below kParallelFrom use deflater_ at the caller's level; larger and streamed parts
// use the piece level and search.
ZipWriter::ZipWriter(std::vector<unsigned char>& out, int level, unsigned threads)
    : out_(out), deflater_(level), parallel_(kPieceLevel, threads, kPieceSearch) {}

// Little-endian, as zip fields are: only the low 16 bits of v are written, low byte first.
void ZipWriter::put16(std::uint32_t v) {
    out_.push_back(static_cast<unsigned char>(v));
    out_.push_back(static_cast<unsigned char>(v >> 8));
}

void ZipWriter::put32(std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
}

void ZipWriter::patch16(std::size_t at, std::uint32_t v) {
    out_[at] = static_cast<unsigned char>(v);
    out_[at + 1] = static_cast<unsigned char>(v >> 8);
}

void ZipWriter::patch32(std::size_t at, std::uint32_t v) {
    patch16(at, v & 0xFFFF);
    patch16(at + 2, v >> 16);
}

bool ZipWriter::startEntry(std::string_view name, std::string& error) {
    // Checked before anything is appended, so a refused entry leaves no partial header behind.
    if (entries_.size() >= kMaxEntries) {
        error = kTooLarge;
        return false;
    }
    header_ = out_.size();
    put32(kLocalHeader);
    put16(kVersion);
    put16(kUtf8Names);
    put16(0);  // method, sizes and CRC are filled in once known
    put16(kDosTime);
    put16(kDosDate);
    put32(0);
    put32(0);
    put32(0);
    put16(static_cast<std::uint32_t>(name.size()));
    put16(0);
    out_.insert(out_.end(), name.begin(), name.end());
    dataStart_ = out_.size();
    entries_.push_back({std::string(name), 0, 0, 0, static_cast<std::uint32_t>(header_), kDeflated});
    return true;
}

bool ZipWriter::closeEntry(std::uint64_t size, std::uint32_t crc, std::uint16_t method, std::string& error) {
    // Local header sizes and the offsets the directory stores are 32-bit, so both the part and the
    // archive so far must fit.
    if (size > kZipMax || out_.size() > kZipMax) {
        error = kTooLarge;
        return false;
    }
    Entry& e = entries_.back();
    e.crc = crc;
    e.size = static_cast<std::uint32_t>(size);
    e.compressedSize = static_cast<std::uint32_t>(out_.size() - dataStart_);
    e.method = method;
    // Field offsets in the local header: signature 4 and version 2 and flags 2 put the method at
    // 8, then time 10, date 12, CRC 14, compressed size 18, size 22.
    patch16(header_ + 8, e.method);
    patch32(header_ + 14, e.crc);
    patch32(header_ + 18, e.compressedSize);
    patch32(header_ + 22, e.size);
    return true;
}

bool ZipWriter::add(std::string_view name, std::string_view data, std::string& error) {
    if (data.size() > kZipMax) {
        error = kTooLarge;
        return false;
    }
    if (!startEntry(name, error)) return false;
    std::uint32_t crc = 0;
    std::size_t n = 0;
    // At 4 × 256 KiB = 1 MiB or more, the parallel deflater appends to out_ itself, so the
    // compressed length is measured from out_'s growth.
    if (data.size() >= kParallelFrom) {
        parallel_.begin(out_);
        parallel_.writeBorrowed(data, kPieceSize);
        if (!parallel_.finish()) {
            error = "out of memory while compressing the workbook";
            return false;
        }
        crc = parallel_.crc();
        n = out_.size() - dataStart_;
    } else {
        crc = crc32Of(data.data(), data.size());
        // Deflated straight into the archive: no second buffer of the part's size.
        std::size_t capacity = deflater_.bound(data.size());
        out_.resize(dataStart_ + std::max(capacity, data.size()));
        // A zero bound skips compression; n stays 0 and the part is stored below.
        n = capacity ? deflater_.compress(data.data(), data.size(), out_.data() + dataStart_, capacity) : 0;
    }
    std::uint16_t method = kDeflated;
    // A zero n also covers a failed compress. For example, a 10-byte part that deflates to 12
    // bytes is stored as its 10 bytes, overwriting the deflated ones.
    if (n == 0 || n >= data.size()) {  // tiny or incompressible parts are stored
        method = kStored;
        out_.resize(dataStart_ + data.size());
        std::copy(data.begin(), data.end(), out_.begin() + static_cast<std::ptrdiff_t>(dataStart_));
        n = data.size();
    }
    // Trims the unused tail of the bound-sized buffer.
    out_.resize(dataStart_ + n);
    return closeEntry(data.size(), crc, method, error);
}

bool ZipWriter::begin(std::string_view name, std::string& error) {
    if (!startEntry(name, error)) return false;
    parallel_.begin(out_);
    return true;
}

bool ZipWriter::end(std::string& rest, std::string& error) {
    parallel_.write(rest);
    if (!parallel_.finish()) {
        error = "out of memory while compressing the workbook";
        return false;
    }
    // Always marked deflated: a streamed part has no stored fallback, and its size is what the
    // deflater took in.
    return closeEntry(parallel_.inputSize(), parallel_.crc(), kDeflated, error);
}

bool ZipWriter::finish(std::string& error) {
    std::size_t directoryStart = out_.size();
    for (const Entry& e : entries_) {
        put32(kCentralHeader);
        put16(kVersion);
        put16(kVersion);
        put16(kUtf8Names);
        put16(e.method);
        put16(kDosTime);
        put16(kDosDate);
        put32(e.crc);
        put32(e.compressedSize);
        put32(e.size);
        put16(static_cast<std::uint32_t>(e.name.size()));
        put16(0);  // extra
        put16(0);  // comment
        put16(0);  // disk
        put16(0);  // internal attributes
        put32(0);  // external attributes
        put32(e.offset);
        out_.insert(out_.end(), e.name.begin(), e.name.end());
    }
    std::size_t directorySize = out_.size() - directoryStart;
    // 22 is the end record's fixed length; the directory is already appended, and its start must
    // still fit 32 bits.
    if (out_.size() + 22 > kZipMax) {
        error = kTooLarge;
        return false;
    }
    put32(kEndRecord);
    // Disk numbers stay zero: the archive is a single disk.
    put16(0);
    put16(0);
    put16(static_cast<std::uint32_t>(entries_.size()));
    put16(static_cast<std::uint32_t>(entries_.size()));
    put32(static_cast<std::uint32_t>(directorySize));
    put32(static_cast<std::uint32_t>(directoryStart));
    put16(0);
    return true;
}

}  // namespace kit::xlsx
