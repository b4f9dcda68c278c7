// Writes a zip archive into memory, one entry at a time, each framed with its
// local header and the central directory closing the archive. Small parts are
// deflated whole with libdeflate; large ones go through the parallel deflater,
// either handed over whole or written in pieces while they are generated. No
// zip64: an archive that would need it is refused.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deflate.h"
#include "parallel_deflate.h"

namespace kit::xlsx {

class ZipWriter {
public:
    // Pieces of a streamed part are handed over once they reach this size.
    static constexpr std::size_t kPieceSize = 256 * 1024;
    // Zlib level of the pieces. The xlsx of a million mixed cells (35.6 MB of
    // sheet XML) is 5.30 MB at level 4, 4.59 MB at 5 and 4.58 MB at 6, which
    // costs 1.8 times the work of 5. (libdeflate cannot deflate a part in
    // pieces; its level 4 gave 4.91 MB.)
    static constexpr int kPieceLevel = 5;
    // Level 5 follows hash chains of 32 and halves them after a match of 8.
    // Chains of 12, halved after a match of 16, deflate that sheet 22% faster
    // and slightly smaller; the sheet of a million distinct strings 34%
    // faster, its shared strings as fast, both slightly smaller
    // (bench_deflate_search).
    static constexpr DeflateSearch kPieceSearch{16, 32, 32, 12};

    // threads: workers for large parts (0: all on the caller's thread).
    ZipWriter(std::vector<unsigned char>& out, int level,
              unsigned threads = ParallelDeflater::defaultThreads());

    // False with a reason when the archive would pass the zip limits.
    bool add(std::string_view name, std::string_view data, std::string& error);

    // A part written in pieces: begin, hand over each piece as it fills (the
    // buffer comes back empty), then end with the rest.
    bool begin(std::string_view name, std::string& error);
    void write(std::string& piece) { parallel_.write(piece); }
    bool end(std::string& rest, std::string& error);

    bool finish(std::string& error);

private:
    struct Entry {
        std::string name;
        std::uint32_t crc, compressedSize, size, offset;
        std::uint16_t method;
    };
    bool startEntry(std::string_view name, std::string& error);
    bool closeEntry(std::uint64_t size, std::uint32_t crc, std::uint16_t method, std::string& error);
    void put16(std::uint32_t v);
    void put32(std::uint32_t v);
    void patch16(std::size_t at, std::uint32_t v);
    void patch32(std::size_t at, std::uint32_t v);

    std::vector<unsigned char>& out_;
    Deflater deflater_;
    ParallelDeflater parallel_;
    std::vector<Entry> entries_;
    std::size_t header_ = 0, dataStart_ = 0;  // of the entry being written
};

}  // namespace kit::xlsx
