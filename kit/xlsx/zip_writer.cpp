#include "zip_writer.h"

#include <algorithm>

namespace kit::xlsx {
namespace {
constexpr std::uint32_t kLocalHeader = 0x04034b50, kCentralHeader = 0x02014b50, kEndRecord = 0x06054b50;
constexpr std::uint16_t kVersion = 20, kUtf8Names = 0x0800, kStored = 0, kDeflated = 8;
constexpr std::uint16_t kDosTime = 0, kDosDate = (1980 - 1980) << 9 | 1 << 5 | 1;  // 1980-01-01
constexpr std::uint64_t kZipMax = 0xFFFFFFFFu;
constexpr std::size_t kMaxEntries = 0xFFFF;
}  // namespace

ZipWriter::ZipWriter(std::vector<unsigned char>& out, int level) : out_(out), deflater_(level) {}

void ZipWriter::put16(std::uint32_t v) {
    out_.push_back(static_cast<unsigned char>(v));
    out_.push_back(static_cast<unsigned char>(v >> 8));
}

void ZipWriter::put32(std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
}

bool ZipWriter::add(std::string_view name, std::string_view data, std::string& error) {
    const char* tooLarge = "the workbook is too large for a zip archive without zip64";
    if (entries_.size() >= kMaxEntries || data.size() > kZipMax) {
        error = tooLarge;
        return false;
    }
    Entry e{std::string(name),
            crc32Of(data.data(), data.size()),
            0,
            static_cast<std::uint32_t>(data.size()),
            static_cast<std::uint32_t>(out_.size()),
            kDeflated};
    const std::size_t header = out_.size();
    put32(kLocalHeader);
    put16(kVersion);
    put16(kUtf8Names);
    put16(0);  // method, sizes and CRC are filled in below
    put16(kDosTime);
    put16(kDosDate);
    put32(0);
    put32(0);
    put32(0);
    put16(static_cast<std::uint32_t>(name.size()));
    put16(0);
    out_.insert(out_.end(), name.begin(), name.end());
    // Deflated straight into the archive: no second buffer of the part's size.
    const std::size_t start = out_.size();
    std::size_t capacity = deflater_.bound(data.size());
    out_.resize(start + std::max(capacity, data.size()));
    std::size_t n =
        capacity ? deflater_.compress(data.data(), data.size(), out_.data() + start, capacity) : 0;
    if (n == 0 || n >= data.size()) {  // tiny or incompressible parts are stored
        e.method = kStored;
        std::copy(data.begin(), data.end(), out_.begin() + static_cast<std::ptrdiff_t>(start));
        n = data.size();
    }
    out_.resize(start + n);
    if (out_.size() > kZipMax) {
        error = tooLarge;
        return false;
    }
    e.compressedSize = static_cast<std::uint32_t>(n);
    auto patch16 = [&](std::size_t at, std::uint32_t v) {
        out_[at] = static_cast<unsigned char>(v);
        out_[at + 1] = static_cast<unsigned char>(v >> 8);
    };
    auto patch32 = [&](std::size_t at, std::uint32_t v) {
        patch16(at, v & 0xFFFF);
        patch16(at + 2, v >> 16);
    };
    patch16(header + 8, e.method);
    patch32(header + 14, e.crc);
    patch32(header + 18, e.compressedSize);
    patch32(header + 22, e.size);
    entries_.push_back(std::move(e));
    return true;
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
    if (out_.size() + 22 > kZipMax) {
        error = "the workbook is too large for a zip archive without zip64";
        return false;
    }
    put32(kEndRecord);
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
