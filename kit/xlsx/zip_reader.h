// Read access to a zip archive held in memory, through libzip, with the
// limits that keep a hostile archive from exhausting memory or time: entry
// count, bytes per part and bytes in total, counted as they are inflated
// (declared sizes can lie).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct zip;

namespace kit::xlsx {

struct ZipLimits {
    std::uint64_t maxEntries = 100000;
    std::uint64_t maxPartBytes = 1ull << 30;   // one part, inflated
    std::uint64_t maxTotalBytes = 2ull << 30;  // all parts read, inflated
    // Spreadsheet XML deflates by ten to fifty times; a part that inflates
    // by more than maxRatio times its compressed size, once past
    // ratioFloorBytes, is a bomb (a 1 MB file must not become 50 million cells).
    std::uint64_t maxRatio = 200;
    std::uint64_t ratioFloorBytes = 16ull << 20;
};

class ZipReader {
public:
    static constexpr std::size_t kChunkBytes = 256 * 1024;  // handed to a sink at once

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // The data must outlive the reader.
    bool open(const unsigned char* data, std::size_t size, std::string& error, ZipLimits limits = {});
    bool has(const std::string& part) const;
    // The archive's own name of the entry a part name finds (names match
    // without regard to case or percent-encoding); empty when there is none.
    std::string entryName(const std::string& part) const;
    // Sink gets the inflated bytes in chunks; it answers false to stop (its own error set).
    using Sink = std::function<bool(const char* data, std::size_t size)>;
    bool stream(const std::string& part, const Sink& sink, std::string& error, std::uint64_t maxBytes = 0);
    // The same, inflating on a second thread a few chunks ahead of the sink,
    // for big parts. The sink must not use this reader.
    bool streamAhead(const std::string& part, const Sink& sink, std::string& error,
                     std::uint64_t maxBytes = 0);
    bool read(const std::string& part, std::string& out, std::string& error, std::uint64_t maxBytes = 0);

    class Inflow;  // one part being inflated (zip_inflow.h)

private:
    long long locate(const std::string& part) const;

    zip* archive_ = nullptr;
    ZipLimits limits_;
    std::uint64_t inflated_ = 0;
};

}  // namespace kit::xlsx
